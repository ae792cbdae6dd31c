#include "files/paths.h"

#include <unistd.h>

#include <climits>

namespace korvane {

SplitPath SplitChosenPath(const std::string& path, const std::string& programDirectory) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {programDirectory + "/", ""};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string CurrentDirectoryWithSlash() {
  char buffer[PATH_MAX];
  if (!getcwd(buffer, sizeof buffer)) return "./";
  std::string dir(buffer);
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace korvane
