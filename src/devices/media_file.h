// What the tape unit and the disk drives share about their image files.
#pragma once

#include <string>

#include "core/host.h"

namespace korvane {

struct Machine;

// Asks the host for an image file, starting in `directory`. On confirmation
// the choice is split into `directory` and `fileName`, and a file that does
// not exist yet is created empty, so that a new name gives an empty medium.
bool ChooseMediumFile(Machine& m, FileKind kind, std::string& directory, std::string& fileName);

}  // namespace korvane
