#include "files/paths.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>

namespace korvane {

SplitPath SplitChosenPath(const std::string& path, const std::string& programDirectory) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {programDirectory + "/", ""};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

bool EndsWithIgnoringCase(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char wanted, char c) { return std::tolower(static_cast<unsigned char>(c)) == wanted; });
}

std::string CurrentDirectoryWithSlash() {
  char buffer[PATH_MAX];
  if (!getcwd(buffer, sizeof buffer)) return "./";
  std::string dir(buffer);
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace korvane
