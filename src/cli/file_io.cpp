#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "cli/commands.h"
#include "core/host_file.h"
#include "files/paths.h"

namespace korvane::cli {
namespace {

// errno still tells why the open, read or write last failed.
void ReportFileError(const char* what, const std::string& path) {
  std::fprintf(stderr, "korvane-cli: cannot %s %s: %s\n", what, path.c_str(), std::strerror(errno));
}

void ReportReadProblem(const std::string& path, ReadProblem problem) {
  // A folder says so through errno.
  if (problem == ReadProblem::kNotRegularFile && errno != EISDIR) {
    std::fprintf(stderr, "korvane-cli: cannot read %s: not a regular file (a pipe or a device)\n",
                 path.c_str());
  } else {
    ReportFileError("read", path);
  }
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit) {
  // One byte past the limit tells a file that is too long.
  ReadProblem problem = ReadProblem::kNone;
  std::optional<std::vector<uint8_t>> file = ReadHostFile(path, limit + 1, &problem);
  if (!file) {
    ReportReadProblem(path, problem);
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

bool CheckReadable(const std::string& path) {
  ReadProblem problem = ReadProblem::kNone;
  // One byte tells whether the reads work.
  if (ReadHostFile(path, 1, &problem)) return true;
  ReportReadProblem(path, problem);
  return false;
}

// Nothing is created, changed or removed to find out, and a link (a
// dangling one too) is asked about the file it names.
bool CheckWritable(const std::string& path) {
  if (CanWriteHostFile(path)) return true;
  ReportFileError("write", path);
  return false;
}

}  // namespace korvane::cli
