#include "video/screen_text.h"

#include "core/machine.h"

namespace korvane {

std::vector<std::string> ScreenText(Machine& m) { (void)m; return {}; }

}  // namespace korvane
