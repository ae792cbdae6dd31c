// Korvane's version is the day it was built.
#pragma once

#include <string>

namespace korvane::ui {

// A date as the compiler writes it, "Jan 23 2014" or "Jan  3 2014", as
// year.month.day with two-digit month and day: "2014.01.23".
std::string VersionFromDate(const char* date);

// This build's version.
std::string VersionString();

}  // namespace korvane::ui
