// Whole-file reads and writes shared by the tape and the disk drives, which
// keep their media in memory and touch the host file only to load and to
// write back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

// Reads at most `limit` bytes of the file into `bytes`. False when the path
// cannot be opened for reading or names a directory.
bool ReadMediaFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit);

// Creates the file empty when it does not exist; an existing file is never
// truncated.
void CreateMediaFileIfMissing(const std::string& path);

// Creates or truncates the file and writes all of `bytes`. True only when
// every byte reached the file and it closed cleanly.
bool WriteMediaFile(const std::string& path, const uint8_t* bytes, size_t size);

}  // namespace korvane
