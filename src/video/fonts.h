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

// The MC6847's colours as the chip puts them out, indexed by the palette
// entry its renderer draws with: the luminance Y in volts (0.72 is black,
// lower is brighter) and the two colour differences, phiA on the R - Y axis
// and phiB on the B - Y axis, about their colourless 1.5 V.
struct Mc6847Level {
  double y, phiA, phiB;
};

inline constexpr Mc6847Level kMc6847Levels[] = {
    {0.72, 1.5, 1.5},  // 0 black
    {0.54, 1.0, 1.0},  // 1 green
    {0.42, 1.5, 1.0},  // 2 yellow
    {0.65, 1.5, 2.0},  // 3 blue
    {0.65, 2.0, 1.5},  // 4 red
    {0.42, 1.5, 1.5},  // 5 buff
    {0.54, 1.0, 1.5},  // 6 cyan
    {0.54, 2.0, 2.0},  // 7 magenta
    {0.54, 2.0, 1.0},  // 8 orange
    {0.72, 1.0, 1.0},  // 9 dark green: text paper, CSS clear
    {0.72, 2.0, 1.0},  // 10 dark orange: text paper, CSS set, black's luminance
};

namespace mc6847_colour {

// Round half to even, as the values of this table were first worked out.
constexpr uint32_t ToByte(double v) {
  v = v < 0 ? 0 : v > 1 ? 255 : v * 255;
  const uint32_t whole = static_cast<uint32_t>(v);
  const double fraction = v - whole;
  if (fraction > 0.5 || (fraction == 0.5 && (whole & 1))) return whole + 1;
  return whole;
}

}  // namespace mc6847_colour

// 0x00RRGGBB of a level: Y' = (0.72 - Y) / 0.30 from black to the brightest
// white, each colour difference 0.6 x its offset from 1.5 V (the gain of the
// MC1372 modulator that follows the chip; a board's own gain is not known,
// so saturation is approximate), green from Rec. 601's weights.
constexpr uint32_t Mc6847Rgb(const Mc6847Level& level) {
  const double luma = (0.72 - level.y) / 0.30;
  const double rMinusY = 0.6 * (level.phiA - 1.5);
  const double bMinusY = 0.6 * (level.phiB - 1.5);
  const double r = luma + rMinusY;
  const double b = luma + bMinusY;
  const double g = luma - 0.509 * rMinusY - 0.194 * bMinusY;
  return mc6847_colour::ToByte(r) << 16 | mc6847_colour::ToByte(g) << 8 | mc6847_colour::ToByte(b);
}

}  // namespace korvane
