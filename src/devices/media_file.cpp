#include "devices/media_file.h"

#include "core/host_file.h"
#include "core/machine.h"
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

}  // namespace korvane
