// The one-bit sound turned into 8-bit PCM, and the pace it sets: emulated
// time advances only while an audio buffer is being filled, and a buffer is
// filled only when the output has handed one back.
#pragma once

#include <array>
#include <cstdint>

namespace korvane {

struct Machine;

constexpr int kAudioSampleRate = 22050;
constexpr int kAudioBufferCount = 8;
constexpr int kAudioBufferSize = 512;  // samples, one byte each
constexpr uint8_t kAudioSilence = 0x80;
// While paused, the frame is presented again once every this many buffers.
constexpr int kPausedRefreshPeriod = 11;

// Where the filled buffers go: a sound device, or a stand-in that drains
// them at the sample rate by the host clock.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  // Buffers the output does not hold at the moment, 0..kAudioBufferCount.
  virtual int FreeBuffers() = 0;
  // One buffer of kAudioBufferSize unsigned 8-bit mono samples.
  virtual void Queue(const uint8_t* samples) = 0;
  // Drops what is queued and not yet played (fast-forward mutes at once).
  virtual void Clear() {}
};

struct AudioState {
  std::array<uint8_t, kAudioBufferCount * kAudioBufferSize> buffers{};
  int nextBuffer = 0;
  // Counts paused buffers down to the next presentation; never reset when
  // the pause ends, so separate pauses share one count.
  int pausedRefreshCountdown = 0;
};

// (128 + 15 x level x volume) modulo 256: volume 0 is silent, volume 9 wraps
// past 255 to 7.
constexpr uint8_t SampleValue(int soundLevel, int volume) {
  return static_cast<uint8_t>((128 + 15 * soundLevel * volume) & 0xFF);
}

// Fills and queues one buffer when the sink has one free: 512 sample periods
// of emulation, or silence while paused. Returns true when it queued one.
bool FillAudioBuffer(Machine& m, AudioSink& sink);

}  // namespace korvane
