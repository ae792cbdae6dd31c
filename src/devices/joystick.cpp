#include "devices/joystick.h"

#include "core/machine.h"

namespace korvane {

void JoystickMove(Machine& m, int pcJoystick, int x, int y) { (void)m; (void)pcJoystick; (void)x; (void)y; }
void JoystickButton(Machine& m, int pcJoystick, bool pressed) { (void)m; (void)pcJoystick; (void)pressed; }

}  // namespace korvane
