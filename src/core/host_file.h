// Whole host files, read and written in one go. Korvane keeps media,
// settings, snapshots and screenshots in memory and touches their files only
// to load them and to write them back, always whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// Why a file was not read, for whoever names it to the user.
enum class ReadProblem {
  kNone,
  kCannotOpen,      // missing, or no right to read it; errno tells
  kNotRegularFile,  // a folder, a FIFO, a device or a socket
  kReadFailed,      // opened, then a read failed; errno tells
};

// Opens a regular file for reading, following symbolic links. The open
// itself never waits (a FIFO without a writer would block it forever, a
// device could start something), and anything but a regular file is closed
// again unread: kNotRegularFile. Returns the descriptor, blocking again for
// the reads, or -1 with `problem` (when given) saying why. The one place
// that decides what Korvane agrees to read; whoever reads a file opens it
// here.
int OpenHostFileForReading(const std::string& path, ReadProblem* problem = nullptr);

// At most `limit` bytes of a regular file (opened as above); nullopt when
// it cannot be opened, is no regular file or a read fails.
std::optional<std::vector<uint8_t>> ReadHostFile(const std::string& path,
                                                 size_t limit = std::numeric_limits<size_t>::max(),
                                                 ReadProblem* problem = nullptr);

// True for a file its owner marked read-only (no write permission for
// anyone) or that this process may not write (another owner's, a read-only
// file system). False for a name that holds nothing yet. Links are followed.
// errno tells which: EACCES, or EROFS for a read-only file system.
bool IsReadOnlyHostFile(const std::string& path);

// The file a name led to at one moment: where its links ended, and that
// file's device and inode. A medium keeps the one it was loaded from, so
// that its changes go back to that file, and only while it is still there:
// a file renamed over it, deleted and made again or reached through a link
// pointed elsewhere since is someone else's.
struct HostFileIdentity {
  std::string path;  // the links resolved; empty: none taken
  bool exists = false;
  uint64_t device = 0;
  uint64_t inode = 0;
};

// What `path` leads to now. A loop of links gives an empty identity.
HostFileIdentity IdentifyHostFile(const std::string& path);

// What `identity.path` holds now against what it held when identified.
enum class FileSince {
  kSame,      // the very file (or, as then, nothing)
  kGone,      // nothing now, where a file was: a new one may go there
  kReplaced,  // another file, a link, or something where nothing was
};
FileSince CompareWithHostFile(const HostFileIdentity& identity);

// Opens the file for appending, creating it when missing, as the printer's
// output: like every read, the open never waits (a FIFO without a reader)
// and anything but a regular file is closed again (errno EINVAL, EISDIR).
// The descriptor, blocking again, or -1.
int OpenHostFileForAppending(const std::string& path);

// Whether WriteHostFile could write `path`, found without creating,
// changing or removing anything: the file (through its links, a dangling
// link's missing target included) is writable, or the folder that would
// hold it exists and may be written into. errno tells why not.
bool CanWriteHostFile(const std::string& path);

// Removes the temporary files that WriteHostFile left beside `path` in
// processes that no longer run (killed during a write): their names hold
// the process id. Those of running processes are left alone.
void RemoveStaleTemporaries(const std::string& path);

enum class WriteOutcome {
  kWritten,
  kCannotCreate,   // no folder, no right to write in it, or no file at all can go there
  kWriteFailed,    // errno tells (a full disk, a size limit)
  kAlreadyExists,  // only under Overwrite::kRefused
  kReadOnly,       // the existing file is read-only (see IsReadOnlyHostFile): left as it is
};

enum class Overwrite {
  kAllowed,  // the file is replaced; a symbolic link is followed to the file it names
  kRefused,  // only a name that nothing holds yet (not even a dangling link) is written
};

// An advisory lock (flock) that two Korvanes take on a file either may
// write: the second finds it held and leaves the file alone. It lasts as
// long as the object, or until Release; a process that dies lets go of it.
// The lock is on the file, not on its name: a write that replaces the file
// (WriteHostFile) hands it over to the new file before the old one goes.
enum class LockOutcome {
  kHeld,           // this object holds it now
  kHeldElsewhere,  // another open of the file holds it: another Korvane
  kUnavailable,    // no such file, no regular file or folder, or no locks there
};

class HostFileLock {
 public:
  HostFileLock() = default;
  ~HostFileLock() { Release(); }
  HostFileLock(HostFileLock&& other) noexcept;
  HostFileLock& operator=(HostFileLock&& other) noexcept;
  HostFileLock(const HostFileLock&) = delete;
  HostFileLock& operator=(const HostFileLock&) = delete;

  // Locks the file or folder the path names now, links followed, without
  // waiting. One already held on this path is kept; one on another path, or
  // on a file the path no longer leads to, is released first.
  LockOutcome Take(const std::string& path);
  void Release();
  // The lock is on the open descriptor: it holds `path` only while the name
  // still leads to the file locked, not to one put in its place.
  bool Holds(const std::string& path) const;

 private:
  friend WriteOutcome WriteHostFile(const std::string& path, const uint8_t* bytes, size_t size,
                                    Overwrite overwrite, HostFileLock* lock);
  int fd_ = -1;
  std::string path_;
};

// The bytes go to a temporary file beside the target, are flushed to the
// disk, and only then take the target's name, so a crash, a kill or a full
// disk leaves the old file whole or the new one complete, never a cut one.
// A replaced file keeps its permissions (and its owner, where allowed); a
// read-only one is not replaced (kReadOnly). A file with other hard links
// is not replaced either, as that would part it from its other names: the
// bytes go to the temporary file first, flushed, and are then copied over
// the file in place, so a crash during the copy still leaves them whole in
// the temporary file.
// On any failure the temporary file is removed and the target is untouched.
// kWritten only when every byte reached the disk. A target that exists and
// is no regular file nor folder (a device, a pipe) is written in place, as a
// rename would replace the device itself; a pipe nobody reads is refused
// (kCannotCreate) rather than waited for.
// With a `lock`, the file written is held by it afterwards: the temporary
// file is locked before it takes the name, and only then is the replaced
// file let go, so no other Korvane can find the name unlocked in between.
// A failed write leaves the lock as it was.
WriteOutcome WriteHostFile(const std::string& path, const uint8_t* bytes, size_t size,
                           Overwrite overwrite = Overwrite::kAllowed, HostFileLock* lock = nullptr);
inline WriteOutcome WriteHostFile(const std::string& path, const std::vector<uint8_t>& bytes,
                                  Overwrite overwrite = Overwrite::kAllowed, HostFileLock* lock = nullptr) {
  return WriteHostFile(path, bytes.data(), bytes.size(), overwrite, lock);
}

// A file written piece by piece (a recording of unknown length), with the
// same guarantees as WriteHostFile: the pieces go to a temporary file beside
// the target, which takes the target's name only on Commit. Destroyed
// without a Commit, it removes the temporary file and the target stays as
// it was. A device or a pipe is written into directly, as WriteHostFile
// does; WriteAt cannot go back in a pipe, and is then skipped.
class HostFileWriter {
 public:
  // Check ok() before writing: false when the temporary file cannot be made
  // or the target is read-only.
  explicit HostFileWriter(const std::string& path);
  ~HostFileWriter();
  HostFileWriter(const HostFileWriter&) = delete;
  HostFileWriter& operator=(const HostFileWriter&) = delete;

  bool ok() const { return fd_ >= 0 && !failed_; }
  bool Write(const uint8_t* bytes, size_t size);
  // Rewrites bytes already written (a header that tells the final size).
  bool WriteAt(uint64_t offset, const uint8_t* bytes, size_t size);
  WriteOutcome Commit();

 private:
  bool Fail();

  std::string target_;
  std::string temporary_;  // empty when writing into a device or a pipe
  int fd_ = -1;
  bool failed_ = false;
  int error_ = 0;  // errno of the first failure, told again by Commit
  WriteOutcome refusal_ = WriteOutcome::kCannotCreate;
};

// Creates the file empty when it does not exist; an existing file, even one
// that cannot be read, is never truncated.
void CreateHostFileIfMissing(const std::string& path);

}  // namespace korvane
