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

// At most `limit` bytes of the file; nullopt when it cannot be opened or
// read (a directory among them: it opens on Linux, only its reads fail).
std::optional<std::vector<uint8_t>> ReadHostFile(const std::string& path,
                                                 size_t limit = std::numeric_limits<size_t>::max());

enum class WriteOutcome { kWritten, kCannotCreate, kWriteFailed, kAlreadyExists };

enum class Overwrite {
  kAllowed,  // the file is replaced; a symbolic link is followed to the file it names
  kRefused,  // only a name that nothing holds yet (not even a dangling link) is written
};

// The bytes go to a temporary file beside the target, are flushed to the
// disk, and only then take the target's name, so a crash, a kill or a full
// disk leaves the old file whole or the new one complete, never a cut one.
// A replaced file keeps its permissions (and its owner, where allowed).
// On any failure the temporary file is removed and the target is untouched.
// kWritten only when every byte reached the disk; kCannotCreate when the
// temporary file cannot be made (no folder, no right to write in it);
// kAlreadyExists only under Overwrite::kRefused. A target that exists and is
// no regular file nor folder (a device, a pipe) is written in place, as a
// rename would replace the device itself.
WriteOutcome WriteHostFile(const std::string& path, const uint8_t* bytes, size_t size,
                           Overwrite overwrite = Overwrite::kAllowed);
inline WriteOutcome WriteHostFile(const std::string& path, const std::vector<uint8_t>& bytes,
                                  Overwrite overwrite = Overwrite::kAllowed) {
  return WriteHostFile(path, bytes.data(), bytes.size(), overwrite);
}

// Creates the file empty when it does not exist; an existing file, even one
// that cannot be read, is never truncated.
void CreateHostFileIfMissing(const std::string& path);

}  // namespace korvane
