/*
 * Works out the folders the program uses from the environment, the working directory and the
 * executable's own location. FindProgramDirectory gathers the inputs from the process and passes
 * them to ChooseProgramDirectory, which reads no environment but does look at the disk. Non-empty
 * folder results end with '/', so a file name can be appended directly. Choosing a directory does
 * not create it; MakeProgramDirectory does.
 */
#include "files/paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

// The data folder seen from the folder of the programs ("../share" for the
// usual layout); the build passes the installed layout's own.
#ifndef KORVANE_DATA_FROM_BIN
#define KORVANE_DATA_FROM_BIN "../share"
#endif

namespace korvane {

namespace {

// An empty string becomes "/", the root, so optional folders are tested for emptiness before they
// get here.
std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsPlainFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The repository's top CMakeLists.txt names the project in its first lines.
bool IsSourceTree(const std::string& dir) {
  const std::string path = dir + "CMakeLists.txt";
  if (!IsPlainFile(path)) return false;
  // O_NONBLOCK keeps the open from waiting for a writer should the path have become a FIFO since
  // the check above.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  char head[512];
  const ssize_t got = read(fd, head, sizeof head);
  close(fd);
  if (got <= 0) return false;
  // read adds no terminating 0, so the length is passed; the project line must lie within these
  // first 512 bytes.
  const std::string text(head, static_cast<size_t>(got));
  return text.find("project(Korvane ") != std::string::npos;
}

std::string UserHome() {
  const char* home = std::getenv("HOME");
  // An unset, empty or relative HOME falls through to the password entry.
  if (home && home[0] == '/') return home;
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

}  // namespace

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
  return WithSlash(buffer);
}

std::string ChooseProgramDirectory(const ProgramDirectoryInputs& inputs) {
  const std::string current = WithSlash(inputs.currentDirectory);
  if (!inputs.home.empty()) {
    // A relative home counts from the current directory: "data" under "/work/" gives
    // "/work/data/".
    return WithSlash(inputs.home.front() == '/' ? inputs.home : current + inputs.home);
  }
  if (IsPlainFile(current + "korvane.ini") || IsSourceTree(current)) return current;
  if (!inputs.xdgDataHome.empty() && inputs.xdgDataHome.front() == '/') {
    return WithSlash(inputs.xdgDataHome) + "korvane/";
  }
  if (!inputs.userHome.empty() && inputs.userHome.front() == '/') {
    return WithSlash(inputs.userHome) + ".local/share/korvane/";
  }
  return current;
}

std::string FindProgramDirectory(const std::string& home) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  return ChooseProgramDirectory({home, CurrentDirectoryWithSlash(), xdg ? xdg : "", UserHome()});
}

bool MakeProgramDirectory(const std::string& directory) {
  if (IsFolder(directory)) return true;
  // Each missing folder on the way, the last one with the usual mode.
  std::string path = WithSlash(directory);
  // Starting at 1 skips the root's slash: "/a/b/" yields "/a", then "/a/b", whose slash at 4 is
  // the last of 5 characters.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    const bool last = slash + 1 == path.size();
    // The result of mkdir is not needed, since another process may create the folder first; the
    // final IsFolder decides.
    if (!IsFolder(part)) mkdir(part.c_str(), last ? 0777 : 0700);
  }
  return IsFolder(directory);
}

std::string SystemRomDirectory() {
  char self[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "";
  const std::filesystem::path program(std::string(self, static_cast<size_t>(length)));
  // With the default layout, /usr/bin/../share/korvane/rom is folded by text alone into
  // /usr/share/korvane/rom.
  const std::filesystem::path folder = program.parent_path() / KORVANE_DATA_FROM_BIN / "korvane" / "rom";
  return WithSlash(folder.lexically_normal().string());
}

}  // namespace korvane
