/*
 * Builds a bitmap of the current frame in memory and writes it out in one call. The quick variant
 * first searches for an unused numbered name, and an empty path stands for failure at either step.
 */
#include "video/screenshot.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/host_file.h"
#include "core/machine.h"

namespace korvane {
namespace {

// Low byte first, as the bitmap format requires: through Put32, 0x11223344 goes out as 44 33 22
// 11.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

bool WriteScreenshot(Machine& m, const std::string& path) {
  // Any width but 2 counts as 3. kFrameWidth must divide evenly by both, or the pixel loop would
  // emit more pixels per line than the header declares.
  int dotWidth = m.ef9345.dotWidth == 2 ? 2 : 3;
  uint32_t width = kFrameWidth / dotWidth;
  // Four-byte pixels keep each line a multiple of four bytes, so no padding is needed.
  uint32_t pixelBytes = 4 * width * kFrameHeight;

  std::vector<uint8_t> out;
  out.reserve(54 + pixelBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + pixelBytes);  // file size
  Put32(out, 0);                // two reserved words
  Put32(out, 54);               // pixel data offset
  Put32(out, 40);               // information header size
  Put32(out, width);
  Put32(out, kFrameHeight);     // positive: bottom line first
  Put16(out, 1);                // planes
  Put16(out, 32);               // bits per pixel
  for (int field = 0; field < 6; ++field) Put32(out, 0);  // compression .. important colours

  // One pixel per dot: the first FrameBuffer pixel of each dot.
  for (int y = kFrameHeight - 1; y >= 0; --y) {
    const uint32_t* line = m.frame.Line(y);
    for (int x = 0; x < kFrameWidth; x += dotWidth) Put32(out, line[x]);
  }

  return WriteHostFile(path, out) == WriteOutcome::kWritten;
}

std::string NextNumberedFile(const std::string& directory, const std::string& extension) {
  std::string prefix = directory;
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::string suffix = extension;
  if (!suffix.empty() && suffix.front() != '.') suffix.insert(suffix.begin(), '.');
  for (int n = 1; n <= 99; ++n) {
    // Two digits and the terminating null: going past 99 needs a larger buffer.
    char number[3];
    std::snprintf(number, sizeof number, "%02d", n);
    std::string candidate = prefix + "korvane" + number + suffix;
    // With an error code, exists() reports failure without throwing; a name that cannot be checked
    // is passed over.
    std::error_code error;
    if (!std::filesystem::exists(candidate, error) && !error) return candidate;
  }
  return "";
}

std::string QuickScreenshot(Machine& m) {
  PauseHold hold(m);
  std::string path = NextNumberedFile(m.programDirectory, ".bmp");
  if (!path.empty() && !WriteScreenshot(m, path)) path.clear();
  return path;
}

}  // namespace korvane
