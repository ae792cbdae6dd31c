// What the page's module needs of emscripten's header when it is built for
// the host instead (the web file entry's fuzz target): its exported
// functions are plain C functions there, and its clock the host's.
#pragma once

#include <chrono>

#define EMSCRIPTEN_KEEPALIVE

// Milliseconds, as emscripten's own: only differences between two calls
// mean anything.
inline double emscripten_get_now() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
