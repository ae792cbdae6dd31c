#include "ui/sdl_audio_output.h"

#include <SDL.h>

#include <type_traits>

#include "ui/clock_audio_sink.h"

namespace korvane::ui {

static_assert(std::is_same_v<SDL_AudioDeviceID, uint32_t>);

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::Open(std::string& error) {
  if (device_ != 0) return true;
  // Ctrl+C and SIGTERM belong to the application; left to itself SDL would
  // turn them into an SDL_QUIT event nobody reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!subsystemStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    subsystemStarted_ = true;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kAudioSampleRate;
  wanted.format = AUDIO_U8;
  wanted.channels = 1;
  wanted.samples = kAudioBufferSize;
  wanted.callback = nullptr;  // queue mode: SDL's thread only drains the queue
  // No allowed changes: SDL converts to whatever the device really plays, so
  // the queue always holds our own format and its size counts our samples.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

int SdlAudioOutput::FreeBuffers() {
  if (device_ == 0) return 0;
  // One byte per sample in the queue's format.
  return FreeBuffersFor(SDL_GetQueuedAudioSize(device_));
}

void SdlAudioOutput::Queue(const uint8_t* samples) {
  if (device_ == 0) return;
  // A failure here only loses one buffer of sound; the next one tries again.
  SDL_QueueAudio(device_, samples, kAudioBufferSize);
}

void SdlAudioOutput::Clear() {
  if (device_ != 0) SDL_ClearQueuedAudio(device_);
}

}  // namespace korvane::ui
