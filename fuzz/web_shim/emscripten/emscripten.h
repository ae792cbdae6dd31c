// What the page's module needs of emscripten's header when it is built for
// the host instead (the web file entry's fuzz target): its exported
// functions are plain C functions there.
#pragma once
#define EMSCRIPTEN_KEEPALIVE
