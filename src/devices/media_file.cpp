#include "devices/media_file.h"

#include <filesystem>
#include <system_error>

#include "core/host_file.h"
#include "core/machine.h"
#include "core/warnings.h"
#include "files/paths.h"

namespace korvane {

bool ChooseMediumFile(Machine& m, FileKind kind, std::string& directory, std::string& fileName) {
  std::string chosen = directory;
  if (!m.host->ChooseFile(kind, chosen)) return false;
  SplitPath split = SplitChosenPath(chosen, m.programDirectory);
  directory = split.directory;
  fileName = split.fileName;
  if (!fileName.empty()) CreateHostFileIfMissing(directory + fileName);
  return true;
}

bool IsAcceptableMediumFile(Machine& m, const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return true;
  PostWarningAbout(m, kMessageNotARegularFile, path);
  return false;
}

}  // namespace korvane
