// Splitting a chosen path into a unit's directory and file name.
#pragma once

#include <string>

namespace korvane {

struct SplitPath {
  std::string directory;  // up to and including the last '/'
  std::string fileName;
};

// Without any '/', the directory is the program directory followed by one
// more '/' and the file name is empty.
SplitPath SplitChosenPath(const std::string& path, const std::string& programDirectory);

// True when `text` ends with `end`, given in lower case, in any case:
// images made on Windows often carry upper-case names.
bool EndsWithIgnoringCase(const std::string& text, const std::string& end);

// The current directory with '/' appended.
std::string CurrentDirectoryWithSlash();

}  // namespace korvane
