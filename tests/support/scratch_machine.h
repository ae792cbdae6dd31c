// Keeps every file a Machine opens inside a test's scratch directory, so a
// test never reads a user's ROM images or key map from the current folder
// and never writes into the repository.
#pragma once

#include <string>

#include "core/machine.h"

namespace korvane::test {

// `directory` ends with '/'; the ROM images are looked for in its
// `romFolder` (a folder that does not exist means the built-in ones).
inline void KeepFilesIn(Machine& m, const std::string& directory, const std::string& romFolder = "rom/") {
  m.programDirectory = directory;
  m.romDirectory = directory + romFolder;
  m.keyMapPath = directory + "korvane.key";
  m.tape.directory = directory;
  for (DiskDrive& disk : m.disks) disk.directory = directory;
}

}  // namespace korvane::test
