// The cell cache must never change a pixel: each sequence below is played on
// two machines, one drawing normally and one that forgets its cache before
// every row (so every cell is written out), and after every frame their
// pictures must be identical.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "video/ef9345.h"
#include "video/mc6847.h"
#include "video_fixture.h"

namespace korvane::test {
namespace {

using Change = std::function<void(Machine&)>;
using BeforeRow = std::function<void(Machine&, int)>;

// A change applied to both machines, then one frame drawn on each.
struct Step {
  Change change;
  BeforeRow beforeRow = nullptr;  // e.g. a latch written between two rows
};

struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

void DrawFrame(Machine& m, bool forgetEachRow, const BeforeRow& beforeRow) {
  bool ef9345 = m.memory.ef9345Video;
  for (int row = 0; row < (ef9345 ? 31 : 26); ++row) {
    if (beforeRow) beforeRow(m, row);
    if (forgetEachRow) InvalidateFrameCache(m);
    if (ef9345) DrawEf9345Row(m, row);
    else DrawMc6847Row(m, row);
  }
}

// Both chips draw with the same index palette, so only the cache's own
// bookkeeping (not a palette change) can make it redraw after a switch.
void BecomeMc10(Machine& m) {
  SetUpVideo(m, kMc10);
  UseIndexPalette(m);
}

void FillMc6847Ram(Machine& m, int seed) {
  for (int i = 0; i < 6144; ++i) m.memory.ram[0x4000 + i] = static_cast<uint8_t>(i * 7 + seed);
}

void BecomeAlice32(Machine& m) {
  SetUpVideo(m, kAlice32);
  UseIndexPalette(m);
}

// A full page: characters from every slot, colours, doubling and the
// cursor, shown from memory row 8.
void FillEf9345Page(Machine& m, uint8_t tgs, uint8_t pat, int seed) {
  Ef9345State& s = m.ef9345;
  for (int i = 0; i < 16384; ++i) s.memory[i] = static_cast<uint8_t>(i * 5 + seed);
  s.registers[kTgs] = tgs;
  s.registers[kPat] = pat;
  s.registers[kRor] = 8;
  s.registers[kMat] = 0x42;
  s.registers[kDor] = 0x35;
  s.registers[kR6] = 10;
  s.registers[kR7] = 3;
  Ef9345DisplaySetup(m);
}

void SetRegister(Machine& m, int reg, uint8_t value) {
  m.ef9345.registers[reg] = value;
  Ef9345DisplaySetup(m);
}

const Change kMc10Text = [](Machine& m) {
  BecomeMc10(m);
  FillMc6847Ram(m, 0);
  m.memory.videoModeLatch = 0x00;
};
const Change kAlice32Forty = [](Machine& m) {
  BecomeAlice32(m);
  FillEf9345Page(m, 0x00, 0x07, 0);
};
const Change kNothing = [](Machine&) {};

// Text above row 10, RG6 graphics below, or the other way round.
BeforeRow SplitLatch(uint8_t upper, uint8_t lower) {
  return [=](Machine& m, int row) { m.memory.videoModeLatch = row < 10 ? upper : lower; };
}

const Sequence kSequences[] = {
    {"SteadyThenOneByte",
     {{kMc10Text}, {kNothing}, {[](Machine& m) { m.memory.ram[0x4000 + 40] ^= 0xC1; }}, {kNothing}}},
    {"SplitScreenLatchMoves",
     {{kMc10Text, SplitLatch(0x00, 0x3C)},
      {kNothing, SplitLatch(0x3C, 0x00)},
      {kNothing, SplitLatch(0x40, 0x60)},
      {kNothing, SplitLatch(0x00, 0x3C)}}},
    {"FortyAndEightyColumns",
     {{kAlice32Forty},
      {[](Machine& m) { SetRegister(m, kTgs, 0xC0); }},  // mode 3
      {[](Machine& m) { SetRegister(m, kTgs, 0x00); }},
      {[](Machine& m) { SetRegister(m, kTgs, 0xC0); }},
      {[](Machine& m) { SetRegister(m, kPat, 0x87); }}}},  // mode 4
    {"MachineChangesBetweenChips",
     {{kMc10Text},
      {kAlice32Forty},
      {[](Machine& m) {
         BecomeMc10(m);  // the RAM still holds the first frame's text
         m.memory.videoModeLatch = 0x00;
       }},
      {[](Machine& m) {
         BecomeAlice32(m);
         FillEf9345Page(m, 0xC0, 0x07, 0);  // 80 columns over the MC6847 picture
       }},
      {[](Machine& m) {
         BecomeMc10(m);
         m.memory.videoModeLatch = 0x3C;
       }}}},
    {"PaletteOverwrittenLikeASnapshot",
     {{[](Machine& m) {
        SetUpVideo(m, kAlice32);
        FillEf9345Page(m, 0x00, 0x07, 3);
      }},
      {[](Machine& m) {
        for (int i = 0; i < 16; ++i) m.palette[i] = 0x00102030u * static_cast<uint32_t>(i + 1);
      }},
      {[](Machine& m) { m.palette[15] = 0x00ABCDEF; }},
      {[](Machine& m) {
        SetUpVideo(m, kMc10);  // BuildPalette: the MC6847 colours
        FillMc6847Ram(m, 1);
      }},
      {[](Machine& m) { m.palette[1] = 0x00FEDCBA; }}}},
    {"DirectPixelWritesThenInvalidate",
     {{kAlice32Forty},
      {[](Machine& m) {
        std::fill(m.frame.pixels.begin(), m.frame.pixels.end(), 0x00123456u);
        InvalidateFrameCache(m);
      }},
      {kMc10Text},
      {[](Machine& m) {
        m.frame.Line(40)[130] = 0x00FFFFFF;
        InvalidateFrameCache(m);
      }}}},
    {"MarginAndShownRowsChange",
     {{kAlice32Forty},
      {[](Machine& m) { SetRegister(m, kMat, 0x05); }},
      {[](Machine& m) { SetRegister(m, kPat, 0x02); }},
      {[](Machine& m) { SetRegister(m, kPat, 0x07); }},
      {[](Machine& m) { m.scheduler.blinkPhase ^= 1; }},
      {[](Machine& m) { SetRegister(m, kRor, 12); }}}},
};

class FrameCacheTest : public ::testing::TestWithParam<Sequence> {};

TEST_P(FrameCacheTest, CachedPictureEqualsAFullRedraw) {
  Machine cached;
  Machine reference;
  int frame = 0;
  for (const Step& step : GetParam().steps) {
    step.change(cached);
    step.change(reference);
    // A frame that leaves the changed flag clear must show the picture
    // before it: the desktop then neither copies nor repaints it.
    const std::vector<uint32_t> before = cached.frame.pixels;
    cached.frame.changed = false;
    DrawFrame(cached, false, step.beforeRow);
    DrawFrame(reference, true, step.beforeRow);
    if (!cached.frame.changed) {
      ASSERT_TRUE(cached.frame.pixels == before) << "frame " << frame << " left unmarked";
    }
    for (int y = 0; y < kFrameHeight; ++y)
      for (int x = 0; x < kFrameWidth; ++x)
        ASSERT_EQ(cached.frame.Line(y)[x], reference.frame.Line(y)[x])
            << "frame " << frame << " pixel " << x << "," << y;
    ++frame;
  }
}

// The same picture drawn again stores nothing, so it leaves the flag clear;
// forgetting the cache (as every direct store must) sets it.
TEST(FrameCacheChangedTest, OnlyStoresMarkTheFrame) {
  for (const Change& setUp : {kAlice32Forty, kMc10Text}) {
    Machine m;
    setUp(m);
    DrawFrame(m, false, nullptr);
    EXPECT_TRUE(m.frame.changed);
    m.frame.changed = false;
    DrawFrame(m, false, nullptr);
    EXPECT_FALSE(m.frame.changed);
    InvalidateFrameCache(m);
    EXPECT_TRUE(m.frame.changed);
  }
}

// The reference above forgets its cache the same way, so this checks on its
// own that forgetting makes the next frame cover pixels stored directly (an
// EF9345 frame writes every pixel of the picture).
TEST(FrameCacheForgetTest, NextFrameCoversDirectWrites) {
  Machine m;
  kAlice32Forty(m);
  DrawFrame(m, false, nullptr);
  std::fill(m.frame.pixels.begin(), m.frame.pixels.end(), 0x00123456u);
  InvalidateFrameCache(m);
  DrawFrame(m, false, nullptr);
  EXPECT_EQ(std::count(m.frame.pixels.begin(), m.frame.pixels.end(), 0x00123456u), 0);
}

INSTANTIATE_TEST_SUITE_P(Sequences, FrameCacheTest, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvane::test
