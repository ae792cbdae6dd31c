// Up to two PC joysticks, through SDL, in the form the library's joystick
// rows take them: a position on two 0..65535 axes and one fire button.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

struct _SDL_Joystick;

namespace korvane::ui {

// SDL's axis reading (-32768..32767) on the 0..65535 scale of JoystickMove,
// whose centre dead zone is 27768..37767.
int AxisToPosition(int sdlValue);

class SdlJoysticks {
 public:
  // pcJoystick is 1 or 2; x and y on the 0..65535 scale.
  using MoveHandler = std::function<void(int pcJoystick, int x, int y)>;
  // Every button acts as fire.
  using FireHandler = std::function<void(int pcJoystick, bool pressed)>;

  SdlJoysticks() = default;
  ~SdlJoysticks();
  SdlJoysticks(const SdlJoysticks&) = delete;
  SdlJoysticks& operator=(const SdlJoysticks&) = delete;

  // Starts SDL's joystick support and opens the joysticks present, the
  // first as PC joystick 1 and the next as PC joystick 2. Returns false when
  // SDL cannot watch joysticks at all; Poll then does nothing.
  bool Open();

  // Takes SDL's pending events on the calling thread (the emulation's) and
  // hands each joystick change to the handlers at once: a move of axis 0 or
  // 1 reports both axes, a press or release of any button reports fire.
  // A joystick plugged in takes the first free slot; one pulled out is
  // first centred with its buttons released (SDL does that as it goes), then
  // frees its slot for the next. A reading that leaves the position as it
  // was reports nothing, since a move releases fire in the stick's row.
  void Poll(const MoveHandler& moved, const FireHandler& fire);

  // Whether PC joystick 1 or 2 has a joystick behind it.
  bool Connected(int pcJoystick) const;

 private:
  struct Slot {
    _SDL_Joystick* joystick = nullptr;
    int32_t instance = -1;  // SDL_JoystickID
    int x = 32768;
    int y = 32768;
  };

  // Opens joysticks not yet open while a slot is free.
  void FillFreeSlots();
  Slot* SlotOf(int32_t instance);
  int PcJoystickOf(const Slot& slot) const;
  void Close(Slot& slot);

  bool started_ = false;
  std::array<Slot, 2> slots_{};
};

}  // namespace korvane::ui
