// Korvane's version: the project's version in CMakeLists.txt, which the
// package, `korvane --version` and the About box share.
#pragma once

#include <string>

namespace korvane::ui {

// This build's version.
std::string VersionString();

}  // namespace korvane::ui
