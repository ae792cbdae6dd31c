/*
 * Copies whole files between disk and a byte vector through binary C stdio, turning each failure
 * into a return value.
 */
#include "files/file_bytes.h"

#include <cstdio>

namespace korvane {

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  // fread returns 0 both at the end and on an error, so ferror, asked before fclose, tells a
  // complete file from a cut one.
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

WriteOutcome WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return WriteOutcome::kCannotCreate;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // A full disk often shows only when the buffers are flushed.
  ok = (std::fclose(file) == 0) && ok;
  return ok ? WriteOutcome::kWritten : WriteOutcome::kWriteFailed;
}

}  // namespace korvane
