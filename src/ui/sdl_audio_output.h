// The sound card, through SDL: the buffers FillAudioBuffer makes go into
// SDL's queue, and the device's appetite for them sets the emulation's pace.
#pragma once

#include <cstdint>
#include <string>

#include "core/audio.h"

namespace korvane::ui {

class SdlAudioOutput : public AudioSink {
 public:
  SdlAudioOutput() = default;
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // Opens the default output device for 22,050 Hz unsigned 8-bit mono and
  // starts it. SDL's SDL_AUDIODRIVER variable chooses the driver as usual.
  // On failure `error` holds SDL's reason and nothing is left open.
  bool Open(std::string& error);
  bool IsOpen() const { return device_ != 0; }

  // Buffers not waiting in SDL's queue: a partly played buffer still counts
  // as queued, as it would on a device that hands back whole buffers.
  // 0 while closed, so a closed output never lets the emulation run; use a
  // ClockAudioSink instead.
  int FreeBuffers() override;
  // Does nothing while closed.
  void Queue(const uint8_t* samples) override;
  void Clear() override;

 private:
  bool subsystemStarted_ = false;
  uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 while closed
};

}  // namespace korvane::ui
