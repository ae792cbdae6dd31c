#include "ui/clock_audio_sink.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace korvane::ui {

namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A clock step of exactly n sample periods must count n whole samples,
// although n / 22050 seconds is not exact in binary.
constexpr double kRoundingSlack = 1e-6;

}  // namespace

int FreeBuffersFor(long long queuedSamples) {
  const long long held = (std::max(0LL, queuedSamples) + kAudioBufferSize - 1) / kAudioBufferSize;
  return static_cast<int>(std::max(0LL, kAudioBufferCount - held));
}

ClockAudioSink::ClockAudioSink(Clock clock)
    : clock_(clock ? std::move(clock) : Clock(SteadySeconds)), lastTime_(clock_()) {}

void ClockAudioSink::Drain() {
  const double now = clock_();
  const double elapsed = now > lastTime_ ? now - lastTime_ : 0.0;
  lastTime_ = now;
  const double due = pendingSamples_ + elapsed * kAudioSampleRate;
  const double whole = std::floor(due + kRoundingSlack);
  if (whole >= static_cast<double>(queued_)) {
    // Ran dry: like a device in an underrun, the silence it played since is
    // not owed to the next buffers.
    queued_ = 0;
    pendingSamples_ = 0.0;
    return;
  }
  queued_ -= static_cast<long long>(whole);
  pendingSamples_ = due - whole;
}

long long ClockAudioSink::QueuedSamples() {
  Drain();
  return queued_;
}

int ClockAudioSink::FreeBuffers() { return FreeBuffersFor(QueuedSamples()); }

void ClockAudioSink::Queue(const uint8_t* samples) {
  (void)samples;  // nobody listens
  Drain();
  queued_ += kAudioBufferSize;
}

void ClockAudioSink::Clear() {
  Drain();
  queued_ = 0;
}

}  // namespace korvane::ui
