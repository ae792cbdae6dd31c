#include "video/fonts.h"

namespace korvane {

std::vector<uint8_t> BuiltInMc6847Font() { return std::vector<uint8_t>(kMc6847FontSize, 0); }
std::vector<uint8_t> BuiltInEf9345Charset() { return std::vector<uint8_t>(kEf9345CharsetSize, 0); }

}  // namespace korvane
