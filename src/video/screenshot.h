// The screen saved as a 32-bit bottom-up bitmap, one pixel per dot.
#pragma once

#include <string>

namespace korvane {

struct Machine;

// Returns false when the file could not be written.
bool WriteScreenshot(Machine& m, const std::string& path);

// The first free "korvaneNN.ext" (NN = 01..99) in `directory`, or "" when
// all 99 exist. Shared with the quick snapshots. `extension` may be given
// with or without its dot (".bmp" or "bmp"); a '/' is added after a
// directory that lacks one.
std::string NextNumberedFile(const std::string& directory, const std::string& extension);

// F12: the screen saved as the next free korvaneNN.bmp of the program
// directory, with the processor paused meanwhile. Returns the path written,
// or "" when all 99 numbers are taken or the file could not be written (the
// desktop tells the two apart with NextNumberedFile).
std::string QuickScreenshot(Machine& m);

}  // namespace korvane
