// The two help texts shown by the help window, one line per list entry.
#pragma once

namespace korvane::ui {

// The help in the given language (korvane::kEnglish reads English, anything
// else French), UTF-8, every line ended by a line feed.
const char* HelpText(int language);

}  // namespace korvane::ui
