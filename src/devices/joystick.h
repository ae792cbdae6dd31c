// PC joysticks driving the two joystick rows of the key matrix.
#pragma once

namespace korvane {

struct Machine;

// pcJoystick is 1 or 2; x and y are 0..65535 with the centre dead zone
// 27768..37767.
void JoystickMove(Machine& m, int pcJoystick, int x, int y);
void JoystickButton(Machine& m, int pcJoystick, bool pressed);

}  // namespace korvane
