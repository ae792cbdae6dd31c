// Whole-file reads and writes for the small formats of this folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// nullopt when the file cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);

enum class WriteOutcome { kWritten, kCannotCreate, kWriteFailed };

// Creates or truncates `path`.
WriteOutcome WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace korvane
