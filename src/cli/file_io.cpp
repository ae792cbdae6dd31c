#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/commands.h"
#include "core/host_file.h"
#include "files/paths.h"

namespace korvane::cli {
namespace {

// errno still tells why the open, read or write last failed.
void ReportFileError(const char* what, const std::string& path) {
  std::fprintf(stderr, "korvane-cli: cannot %s %s: %s\n", what, path.c_str(), std::strerror(errno));
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit) {
  // One byte past the limit tells a file that is too long.
  std::optional<std::vector<uint8_t>> file = ReadHostFile(path, limit + 1);
  if (!file) {
    ReportFileError("read", path);
    return false;
  }
  if (file->size() > limit) {
    std::fprintf(stderr, "korvane-cli: %s is larger than %zu MB\n", path.c_str(), limit >> 20);
    return false;
  }
  bytes = std::move(*file);
  return true;
}

bool WriteWholeFile(const std::string& path, const uint8_t* bytes, size_t size) {
  if (WriteHostFile(path, bytes, size) == WriteOutcome::kWritten) return true;
  ReportFileError("write", path);
  return false;
}

// One byte tells: a device that never ends (/dev/zero) must not be read
// whole just to see that it can be read.
bool CheckReadable(const std::string& path) {
  if (ReadHostFile(path, 1)) return true;
  ReportFileError("read", path);
  return false;
}

bool CheckWritable(const std::string& path) {
  std::error_code error;
  const bool existed = std::filesystem::exists(path, error);
  // Appending changes nothing in a file that is there already.
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (!file) {
    ReportFileError("write", path);
    return false;
  }
  std::fclose(file);
  if (!existed) std::filesystem::remove(path, error);
  return true;
}

void PlaceMedium(const std::string& path, const std::string& programDirectory, MediumFile& medium) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  const SplitPath split = SplitChosenPath(error ? path : absolute.string(), programDirectory);
  medium.directory = split.directory;
  medium.fileName = split.fileName;
  medium.nameOrigin = NameOrigin::kUser;
}

}  // namespace korvane::cli
