// Warnings that name a file. Host::PostWarning carries only a MessageTable
// row; what the row's text names is kept here, per row, for whoever shows
// the warning, now (the headless runner) or a little later (the desktop).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/messages.h"

namespace korvane {

struct Machine;

struct WarningSubject {
  std::string name;
  std::optional<int64_t> number;
  std::optional<std::string> detail;  // the row's second %s
};

// Remembers what the row's text names, then posts the warning.
void PostWarningAbout(Machine& m, int row, const std::string& name,
                      std::optional<int64_t> number = std::nullopt,
                      std::optional<std::string> detail = std::nullopt);

// Remembers what the question's row names, then asks the host; false when
// the user (or a host that cannot ask) says no.
bool AskAbout(Machine& m, int row, const std::string& name);

// The row's text in `language`, filled with what the latest PostWarningAbout
// of that row named: a file, a size or a listing's line number.
std::string WarningMessage(const Machine& m, int row, int language);

}  // namespace korvane
