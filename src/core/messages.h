// Every text the user sees, in French and English.
#pragma once

namespace korvane {

constexpr int kMessageRowCount = 180;

enum Language : int { kFrench = 0, kEnglish = 1 };

// Row 0..179 in the given language; an unused row gives "".
const char* MessageText(int row, int language);

}  // namespace korvane
