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

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::optional<std::vector<uint8_t>> file = ReadHostFile(path);
  if (!file) {
    ReportFileError("read", path);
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

bool CheckReadable(const std::string& path) {
  std::vector<uint8_t> ignored;
  return ReadWholeFile(path, ignored);
}

void PlaceMedium(const std::string& path, const std::string& programDirectory, std::string& directory,
                 std::string& fileName) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  const SplitPath split = SplitChosenPath(error ? path : absolute.string(), programDirectory);
  directory = split.directory;
  fileName = split.fileName;
}

}  // namespace korvane::cli
