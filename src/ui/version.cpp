/*
 * Wraps KORVANE_VERSION in a function, returning a std::string each caller owns.
 */
#include "ui/version.h"

#include "korvane_version.h"

namespace korvane::ui {

std::string VersionString() { return KORVANE_VERSION; }

}  // namespace korvane::ui
