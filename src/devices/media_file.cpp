#include "devices/media_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace korvane {

bool ReadMediaFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit) {
  std::error_code error;
  // fopen accepts a directory on Linux and only the reads fail; an empty file
  // name leaves just the directory in the path.
  if (std::filesystem::is_directory(path, error)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  bytes.clear();
  uint8_t chunk[65536];
  while (bytes.size() < limit) {
    size_t want = std::min(sizeof chunk, limit - bytes.size());
    size_t got = std::fread(chunk, 1, want, file);
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (got < want) break;
  }
  std::fclose(file);
  return true;
}

void CreateMediaFileIfMissing(const std::string& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error) || error) return;
  if (std::FILE* file = std::fopen(path.c_str(), "ab")) std::fclose(file);
}

bool WriteMediaFile(const std::string& path, const uint8_t* bytes, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = size == 0 || std::fwrite(bytes, 1, size, file) == size;
  bool closed = std::fclose(file) == 0;
  return written && closed;
}

}  // namespace korvane
