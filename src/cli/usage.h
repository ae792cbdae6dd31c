// What `korvane-cli --help` and `korvane-cli COMMAND --help` print.
#pragma once

#include <cstdio>
#include <string>

namespace korvane::cli {

// Every command's usage line and the notes they share.
void PrintUsage(std::FILE* out);

// One command's usage and what each of its options does; false for a name
// that is no command.
bool PrintCommandHelp(const std::string& command, std::FILE* out);

}  // namespace korvane::cli
