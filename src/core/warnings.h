// Warnings that name a file: the row and what its text names travel
// together to the host (see Warning in core/host.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/host.h"
#include "core/messages.h"

namespace korvane {

struct Machine;

// Posts the warning of `row` naming `name` (and a number, a second text).
void PostWarningAbout(Machine& m, int row, const std::string& name,
                      std::optional<int64_t> number = std::nullopt,
                      std::optional<std::string> detail = std::nullopt);

// Asks the host the question of `row` about `name`; false when the user
// (or a host that cannot ask) says no.
bool AskAbout(Machine& m, int row, const std::string& name);

// The warning's text in `language`, filled with what it names: a file, a
// size or a listing's line number.
std::string WarningMessage(const Warning& warning, int language);

}  // namespace korvane
