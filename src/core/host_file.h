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

enum class WriteOutcome { kWritten, kCannotCreate, kWriteFailed };

// Creates or truncates the file. kWritten only when every byte reached it
// and it closed cleanly: a full disk often shows only when it is flushed.
WriteOutcome WriteHostFile(const std::string& path, const uint8_t* bytes, size_t size);
inline WriteOutcome WriteHostFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  return WriteHostFile(path, bytes.data(), bytes.size());
}

// Creates the file empty when it does not exist; an existing file, even one
// that cannot be read, is never truncated.
void CreateHostFileIfMissing(const std::string& path);

}  // namespace korvane
