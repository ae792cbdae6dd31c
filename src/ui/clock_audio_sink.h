// The stand-in for a sound device that would not open: a virtual queue that
// empties at the sample rate by the host's clock, so the emulation keeps its
// real-time pace in silence.
#pragma once

#include <cstdint>
#include <functional>

#include "core/audio.h"

namespace korvane::ui {

// The free-buffer rule of every sink here: kAudioBufferCount less the
// buffers that `queuedSamples` still fills, a partly played one included,
// and never below 0.
int FreeBuffersFor(long long queuedSamples);

class ClockAudioSink : public AudioSink {
 public:
  // Seconds on a clock that never goes back; only differences are used.
  using Clock = std::function<double()>;

  // Without a clock, std::chrono::steady_clock.
  explicit ClockAudioSink(Clock clock = {});

  int FreeBuffers() override;
  void Queue(const uint8_t* samples) override;
  void Clear() override;

  // Samples still waiting to be "played", after the time passed until now.
  long long QueuedSamples();

 private:
  void Drain();

  Clock clock_;
  double lastTime_;
  long long queued_ = 0;
  // The part of a sample period that has passed but not yet used up a whole
  // sample; carried over, so short polls do not slow the rate.
  double pendingSamples_ = 0.0;
};

}  // namespace korvane::ui
