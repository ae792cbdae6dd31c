#include "core/messages.h"

namespace korvane {

const char* MessageText(int row, int language) { (void)row; (void)language; return ""; }

}  // namespace korvane
