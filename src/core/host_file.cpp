#include "core/host_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace korvane {

std::optional<std::vector<uint8_t>> ReadHostFile(const std::string& path, size_t limit) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  while (bytes.size() < limit) {
    const size_t want = std::min(sizeof chunk, limit - bytes.size());
    const size_t got = std::fread(chunk, 1, want, file);
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (got < want) break;
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

WriteOutcome WriteHostFile(const std::string& path, const uint8_t* bytes, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return WriteOutcome::kCannotCreate;
  const bool written = size == 0 || std::fwrite(bytes, 1, size, file) == size;
  const bool closed = std::fclose(file) == 0;
  return written && closed ? WriteOutcome::kWritten : WriteOutcome::kWriteFailed;
}

void CreateHostFileIfMissing(const std::string& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error) || error) return;
  if (std::FILE* file = std::fopen(path.c_str(), "ab")) std::fclose(file);
}

}  // namespace korvane
