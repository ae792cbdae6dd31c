#include "core/audio.h"

#include <algorithm>
#include <vector>

#include "core_fixture.h"

namespace korvane::test {
namespace {

constexpr uint16_t kRamProgram = 0x4300;

// A sound device as FillAudioBuffer sees it: eight free buffers at first,
// one fewer per queued buffer until the test hands some back.
class FakeSink : public AudioSink {
 public:
  int FreeBuffers() override { return free; }
  void Queue(const uint8_t* samples) override {
    --free;
    addresses.push_back(samples);
    queued.emplace_back(samples, samples + kAudioBufferSize);
  }
  void HandBack(int buffers) { free += buffers; }

  int free = kAudioBufferCount;
  std::vector<const uint8_t*> addresses;
  std::vector<std::vector<uint8_t>> queued;
};

class AudioTest : public CoreTest {
 protected:
  // An MC-10 looping on BRA * in RAM (3 cycles, interrupts masked since the
  // reset), so the only sound is what the test sets.
  std::unique_ptr<Machine> Looping(int frequencyKhz = 0, std::vector<uint8_t> program = kBranchToSelf) {
    auto m = Reset(0, false, frequencyKhz);
    Place(*m, kRamProgram, program);
    m->cpu.pc = kRamProgram;
    return m;
  }

  static bool AllSamplesAre(const std::vector<uint8_t>& buffer, uint8_t value) {
    return std::all_of(buffer.begin(), buffer.end(), [value](uint8_t s) { return s == value; });
  }

  FakeSink sink;
};

TEST_F(AudioTest, NothingRunsWhileEveryBufferIsQueued) {
  auto m = Looping();
  for (int i = 0; i < kAudioBufferCount; ++i) ASSERT_TRUE(FillAudioBuffer(*m, sink));
  ASSERT_EQ(sink.FreeBuffers(), 0);
  const uint64_t cycles = m->scheduler.totalCycles;
  const int next = m->audio.nextBuffer;

  for (int tick = 0; tick < 5; ++tick) EXPECT_FALSE(FillAudioBuffer(*m, sink));
  EXPECT_EQ(m->scheduler.totalCycles, cycles) << "emulated time waits for the device";
  EXPECT_EQ(sink.queued.size(), static_cast<size_t>(kAudioBufferCount));
  EXPECT_EQ(m->audio.nextBuffer, next);

  sink.HandBack(1);
  EXPECT_TRUE(FillAudioBuffer(*m, sink));
  EXPECT_GT(m->scheduler.totalCycles, cycles);
  EXPECT_FALSE(FillAudioBuffer(*m, sink)) << "one buffer back, one buffer filled";
}

// Each sample period runs its cycles in whole instructions, so a buffer runs
// at least 512 periods and, with a 3-cycle loop, at most 2 cycles more each.
TEST_F(AudioTest, OneBufferRunsFiveHundredTwelveSamplePeriods) {
  struct Case {
    int frequencyKhz;
    int cyclesPerSample;  // frequency x 1000 / 22050, rounded down
  };
  for (const Case c : {Case{890, 40}, Case{1000, 45}, Case{100, 4}, Case{9999, 453}}) {
    SCOPED_TRACE(c.frequencyKhz);
    auto m = Looping(c.frequencyKhz);
    ASSERT_TRUE(FillAudioBuffer(*m, sink));
    const uint64_t cycles = m->scheduler.totalCycles;
    EXPECT_GE(cycles, 512u * c.cyclesPerSample);
    EXPECT_LE(cycles, 512u * (c.cyclesPerSample + 2));
  }
}

TEST_F(AudioTest, SamplesScaleTheSoundLevelByTheVolume) {
  struct Case {
    int volume;
    int level;
    uint8_t sample;
  };
  const Case cases[] = {
      {0, 0, 128}, {0, 1, 128},  // volume 0 is silent
      {4, 0, 128}, {4, 1, 188},  // the default volume
      {9, 0, 128}, {9, 1, 7},    // 128 + 135 wraps past 255
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "volume " << c.volume << ", level " << c.level);
    EXPECT_EQ(SampleValue(c.level, c.volume), c.sample);
    auto m = Looping();
    m->settings.volume = c.volume;
    m->memory.soundLevel = static_cast<uint8_t>(c.level);
    FakeSink fresh;
    ASSERT_TRUE(FillAudioBuffer(*m, fresh));
    EXPECT_TRUE(AllSamplesAre(fresh.queued[0], c.sample));
  }
}

TEST_F(AudioTest, ASampleTakesTheLevelAtTheEndOfItsPeriod) {
  // Sound on (bit 7 clear) within the first sample period, then silence
  // from the program.
  auto m = Looping(890, {0x86, 0x00,         // LDAA #$00
                         0xB7, 0xBF, 0xFF,   // STAA $BFFF
                         0x20, 0xFE});       // BRA *
  ASSERT_TRUE(FillAudioBuffer(*m, sink));
  EXPECT_EQ(sink.queued[0][0], 188) << "the write inside period 0 is heard in sample 0";
  EXPECT_TRUE(AllSamplesAre(sink.queued[0], 188));
}

TEST_F(AudioTest, PausedBuffersAreSilentAndRunNothing) {
  auto m = Looping();
  m->memory.soundLevel = 1;
  SetPaused(*m, true);
  const uint64_t cycles = m->scheduler.totalCycles;
  ASSERT_TRUE(FillAudioBuffer(*m, sink));
  EXPECT_TRUE(AllSamplesAre(sink.queued[0], kAudioSilence));
  EXPECT_EQ(m->scheduler.totalCycles, cycles);
  EXPECT_EQ(m->cpu.pc, kRamProgram);
}

// The frame is shown at the first paused buffer after start-up and then at
// every eleventh, counting on across the pauses; running buffers in between
// do not move the count.
TEST_F(AudioTest, PausedRefreshCountsAcrossPauses) {
  auto m = Looping();
  std::vector<int> presentedAt;  // paused buffer numbers, from 1
  int pausedBuffers = 0;
  auto fillPaused = [&](int buffers) {
    SetPaused(*m, true);
    for (int i = 0; i < buffers; ++i) {
      const int before = host.framesPresented;
      sink.HandBack(1);
      ASSERT_TRUE(FillAudioBuffer(*m, sink));
      ++pausedBuffers;
      if (host.framesPresented != before) presentedAt.push_back(pausedBuffers);
    }
  };
  auto fillRunning = [&](int buffers) {
    SetPaused(*m, false);
    for (int i = 0; i < buffers; ++i) {
      sink.HandBack(1);
      ASSERT_TRUE(FillAudioBuffer(*m, sink));
    }
  };

  fillPaused(7);
  fillRunning(3);
  fillPaused(5);  // buffers 8..12
  fillRunning(1);
  fillPaused(12);  // buffers 13..24
  EXPECT_EQ(presentedAt, (std::vector<int>{1, 12, 23}));
}

TEST_F(AudioTest, TheRingOfBuffersWraps) {
  auto m = Looping();
  const int fills = kAudioBufferCount + 2;
  for (int i = 0; i < fills; ++i) {
    sink.HandBack(1);
    ASSERT_TRUE(FillAudioBuffer(*m, sink));
  }
  for (int i = 0; i < fills; ++i) {
    EXPECT_EQ(sink.addresses[i], m->audio.buffers.data() + (i % kAudioBufferCount) * kAudioBufferSize)
        << "fill " << i;
  }
  EXPECT_EQ(m->audio.nextBuffer, 2);
}

}  // namespace
}  // namespace korvane::test
