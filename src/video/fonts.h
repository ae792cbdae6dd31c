// Korvane's own character generators, drawn as readable glyph sources under
// rom/fonts and turned into bytes at build time.
#pragma once

#include <cstdint>
#include <vector>

namespace korvane {

constexpr int kMc6847FontSize = 448;     // 64 glyphs x 7 rows
constexpr int kEf9345CharsetSize = 8192;  // 4 sets x 2048 bytes

std::vector<uint8_t> BuiltInMc6847Font();
std::vector<uint8_t> BuiltInEf9345Charset();

}  // namespace korvane
