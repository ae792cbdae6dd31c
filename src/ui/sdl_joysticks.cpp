#include "ui/sdl_joysticks.h"

#include <SDL.h>

#include <algorithm>
#include <type_traits>

namespace korvane::ui {

static_assert(std::is_same_v<SDL_JoystickID, int32_t>);

namespace {

constexpr int kCentre = 32768;  // SDL's 0 on the 0..65535 scale

}  // namespace

int AxisToPosition(int sdlValue) { return std::clamp(sdlValue + kCentre, 0, 65535); }

SdlJoysticks::~SdlJoysticks() {
  for (Slot& slot : slots_) Close(slot);
  if (started_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

bool SdlJoysticks::Open() {
  if (started_) return true;
  // The joystick subsystem brings up SDL's events, which would otherwise
  // take SIGINT and SIGTERM from the application.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
  started_ = true;
  FillFreeSlots();
  return true;
}

bool SdlJoysticks::Connected(int pcJoystick) const {
  return pcJoystick >= 1 && pcJoystick <= 2 && slots_[pcJoystick - 1].joystick != nullptr;
}

SdlJoysticks::Slot* SdlJoysticks::SlotOf(int32_t instance) {
  for (Slot& slot : slots_) {
    if (slot.joystick && slot.instance == instance) return &slot;
  }
  return nullptr;
}

int SdlJoysticks::PcJoystickOf(const Slot& slot) const { return static_cast<int>(&slot - slots_.data()) + 1; }

void SdlJoysticks::Close(Slot& slot) {
  if (slot.joystick) SDL_JoystickClose(slot.joystick);
  slot = Slot{};
}

void SdlJoysticks::FillFreeSlots() {
  // SDL also announces the joysticks found at start-up as plugged in, so a
  // device already in a slot is passed over.
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    auto freeSlot = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.joystick; });
    if (freeSlot == slots_.end()) return;
    if (SlotOf(SDL_JoystickGetDeviceInstanceID(index))) continue;
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (!joystick) continue;
    freeSlot->joystick = joystick;
    freeSlot->instance = SDL_JoystickInstanceID(joystick);
    freeSlot->x = AxisToPosition(SDL_JoystickGetAxis(joystick, 0));
    freeSlot->y = AxisToPosition(SDL_JoystickGetAxis(joystick, 1));
  }
}

void SdlJoysticks::Poll(const MoveHandler& moved, const FireHandler& fire) {
  if (!started_) return;
  SDL_Event event;
  // Every event is taken, joystick or not, so that nothing piles up in
  // SDL's queue, which no one else reads.
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_JOYAXISMOTION:
        if (Slot* slot = SlotOf(event.jaxis.which); slot && event.jaxis.axis <= 1) {
          int& axis = event.jaxis.axis == 0 ? slot->x : slot->y;
          const int position = AxisToPosition(event.jaxis.value);
          // A move rebuilds the whole stick row, fire included, so SDL's
          // repeats of an unchanged reading must not reach it.
          if (position == axis) break;
          axis = position;
          if (moved) moved(PcJoystickOf(*slot), slot->x, slot->y);
        }
        break;
      case SDL_JOYBUTTONDOWN:
      case SDL_JOYBUTTONUP:
        if (Slot* slot = SlotOf(event.jbutton.which); slot && fire) {
          fire(PcJoystickOf(*slot), event.type == SDL_JOYBUTTONDOWN);
        }
        break;
      case SDL_JOYDEVICEADDED:
        FillFreeSlots();
        break;
      case SDL_JOYDEVICEREMOVED:
        if (Slot* slot = SlotOf(event.jdevice.which)) Close(*slot);
        // A joystick left without a slot while both were taken moves up.
        FillFreeSlots();
        break;
      default:
        break;
    }
  }
}

}  // namespace korvane::ui
