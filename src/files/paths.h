// Splitting a chosen path into a unit's directory and file name, and where
// Korvane keeps its own files.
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

// What decides the program directory, the home of korvane.ini, korvane.key,
// rom/, the quick snapshots and screenshots and the printer file.
struct ProgramDirectoryInputs {
  std::string home;              // --home DIR; empty when not given
  std::string currentDirectory;  // ending with '/'
  std::string xdgDataHome;       // $XDG_DATA_HOME, possibly empty
  std::string userHome;          // $HOME, or the password entry's home
};

// In this order: --home; the current directory when it holds korvane.ini or
// is Korvane's source tree, so a folder used before and `make run` keep
// their files where they are; $XDG_DATA_HOME/korvane (an unset, empty or
// relative XDG_DATA_HOME counts as ~/.local/share); the current directory
// when there is no home at all. The result ends with '/'.
std::string ChooseProgramDirectory(const ProgramDirectoryInputs& inputs);

// ChooseProgramDirectory with this process's environment and current
// directory; `home` is the --home option (empty when not given).
std::string FindProgramDirectory(const std::string& home);

// Creates the directory and its missing parents (new parents private to
// the user, as XDG wants for its folders). False when it still is no folder.
bool MakeProgramDirectory(const std::string& directory);

// The ROM folder of an installed Korvane, shared by every user:
// share/korvane/rom/ beside the bin/ folder that holds the running program.
// Ends with '/'; empty when the program's own path is unknown.
std::string SystemRomDirectory();

}  // namespace korvane
