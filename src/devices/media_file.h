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

// False, with a warning naming it, for a folder or a device given as an
// image file: a folder has no bytes and a device such as /dev/zero never
// ends. A path that does not exist passes; reading it fails soon enough.
bool IsAcceptableMediumFile(Machine& m, const std::string& path);

}  // namespace korvane
