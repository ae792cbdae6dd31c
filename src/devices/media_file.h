// What the tape unit and the disk drives share about their image files: the
// file's folder and name, the write protection, the modified flag, and the
// one write-back path both take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/host_file.h"

namespace korvane {

struct Machine;

enum class MediumKind { kTape, kDisk };

// Where a medium's file name came from decides where its image may go.
enum class NameOrigin {
  // A file dialog, a drop, the command line or korvane.ini: the user's own
  // choice, written back as chosen, through a symbolic link to its file.
  kUser,
  // A restored snapshot, which may come from anyone: only a regular file
  // with an image extension of the medium's kind, or a new one.
  kSnapshot,
  // The .k7 named after a converted listing: only a file that is not there
  // yet, so that no tape of that name is overwritten.
  kListing,
};

struct MediumFile {
  std::string directory;  // ends with '/'
  std::string fileName;   // empty: no medium named
  bool writeProtect = true;
  bool modified = false;
  NameOrigin nameOrigin = NameOrigin::kUser;
  // Named by a restored snapshot and not allowed to write to its file: kept
  // write-protected, and listed as such in the status bar.
  bool heldFromSnapshot = false;
  // errno of the latest write-back that failed or was refused, 0 once one
  // succeeds: why the changes are still only in memory. EWOULDBLOCK: the
  // file is another Korvane's; ESTALE: another file has taken its place.
  int writeError = 0;
  // The file the image was read from (its links resolved once, then), or
  // the one last written: write-back goes there, and only while the name
  // still holds that very file. Empty: the name's file, whatever it is.
  HostFileIdentity loadedFile;
  // Held on the file while it may be written back, so that a second
  // Korvane loads it write-protected instead of writing over this one's
  // changes (see HoldMediumFile).
  HostFileLock lock;
};

inline std::string MediumPath(const MediumFile& medium) { return medium.directory + medium.fileName; }

// Changes that exist only in memory, right after a write-back failed or was
// refused: the medium must not be reloaded or forgotten over them.
inline bool HasUnsavedChanges(const MediumFile& medium) { return medium.modified && !medium.fileName.empty(); }

// Writes a modified medium's image to its file by the rules of its name's
// origin and clears `modified`; a listing's .k7, once written, is the user's
// file from then on. A write that fails or is refused leaves `modified` set,
// the file as it was, `writeError` saying why and, when `warn`, a warning
// naming the file; so does a file another Korvane holds. The file written
// is held by the medium afterwards. A medium whose file was replaced since
// it was loaded (see MediumFile::loadedFile) is not written over the file
// there now: ESTALE, the changes kept.
void WriteBackMedium(Machine& m, MediumKind kind, MediumFile& medium, const uint8_t* bytes, size_t size,
                     bool warn = true);

// True when a snapshot may name `path` for a medium of `kind`: a regular
// file (no link, device or folder) with one of the kind's image extensions,
// or such a name that nothing holds yet, in a folder that exists.
bool SnapshotMayWrite(MediumKind kind, const std::string& path);

// Names the medium's file as the user gave it (a file dialog, a drop, the
// command line): the path is split into folder and file name, the name is
// the user's, and a file that does not exist yet is created empty, so that
// a new name gives an empty medium.
void NameMediumFile(Machine& m, MediumFile& medium, const std::string& path);

// The medium's file is the user's from now on (see Machine::userMediaFiles).
void RememberUserFile(Machine& m, const MediumFile& medium);
bool IsUserFile(const Machine& m, const MediumFile& medium);

// A restored snapshot's media: a file the user chose, or allows when asked
// (once per file, the question naming its full path), is written back as the
// user's; any other is kept in memory write-protected and never written,
// and nothing the file says counts as a change until the machine makes one.
void TrustSnapshotMedia(Machine& m);

// A medium whose file is read-only is write-protected, with a warning
// naming it when it was not protected already; the file stays as it is.
// Temporary files an interrupted write-back left beside it are removed.
// The file, just read, is the medium's loaded file (MediumFile::loadedFile)
// and is then held (HoldMediumFile).
void PrepareMediumFile(Machine& m, MediumFile& medium);

// The lock follows the medium's file: a writable medium holds its file,
// one without a file holds nothing. A file another Korvane holds makes
// the medium write-protected, with a warning naming it; a file that is no
// longer the one loaded is not held. Called whenever the file or the write
// protection may have changed.
void HoldMediumFile(Machine& m, MediumFile& medium);

// False, with a warning naming it, for a folder, a pipe or a device given
// as an image file: a folder has no bytes, a pipe may never be written to
// and a device such as /dev/zero never ends. A path that does not exist
// passes; reading it fails soon enough.
bool IsAcceptableMediumFile(Machine& m, const std::string& path);

}  // namespace korvane
