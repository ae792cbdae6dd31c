/*
 * Fills one slot of a ring of sound buffers per call, running the machine sample by sample, or
 * writing silence while it is paused.
 */
#include "core/audio.h"

#include <algorithm>

#include "core/machine.h"

namespace korvane {

bool FillAudioBuffer(Machine& m, AudioSink& sink) {
  if (sink.FreeBuffers() <= 0) return false;
  AudioState& audio = m.audio;
  uint8_t* buffer = audio.buffers.data() + audio.nextBuffer * kAudioBufferSize;
  if (IsPaused(m)) {
    std::fill(buffer, buffer + kAudioBufferSize, kAudioSilence);
    // From 0, the first paused buffer gives -1 and presents; the count then restarts at 10, so the
    // eleventh buffer after that presents again.
    if (--audio.pausedRefreshCountdown < 0) {
      m.host->PresentFrame();
      audio.pausedRefreshCountdown = kPausedRefreshPeriod - 1;
    }
  } else {
    const int volume = m.settings.volume;
    for (int i = 0; i < kAudioBufferSize; ++i) {
      RunSample(m);
      // The sample takes the level at the end of its period.
      buffer[i] = SampleValue(m.memory.soundLevel, volume);
    }
  }
  sink.Queue(buffer);
  audio.nextBuffer = (audio.nextBuffer + 1) % kAudioBufferCount;
  return true;
}

}  // namespace korvane
