#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/commands.h"

namespace korvane::cli {
namespace {

void ReportFileError(const char* what, const std::string& path) {
  std::fprintf(stderr, "korvane-cli: cannot %s %s: %s\n", what, path.c_str(), std::strerror(errno));
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    ReportFileError("read", path);
    return false;
  }
  bytes.clear();
  uint8_t buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    ReportFileError("read", path);
    return false;
  }
  return true;
}

bool WriteWholeFile(const std::string& path, const uint8_t* bytes, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    ReportFileError("write", path);
    return false;
  }
  const bool written = std::fwrite(bytes, 1, size, file) == size;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    ReportFileError("write", path);
    return false;
  }
  return true;
}

bool CheckReadable(const std::string& path) {
  std::vector<uint8_t> ignored;
  return ReadWholeFile(path, ignored);
}

}  // namespace korvane::cli
