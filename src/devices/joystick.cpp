#include "devices/joystick.h"

#include "core/machine.h"

namespace korvane {

namespace {

constexpr int kStick0Row = 8;
constexpr int kStick1Row = 10;

// Axis readings at or below kLowEdge point up or left, above kHighEdge down
// or right; the band between is the resting centre.
constexpr int kLowEdge = 27767;
constexpr int kHighEdge = 37767;

constexpr uint8_t kUp = 0x01;
constexpr uint8_t kDown = 0x02;
constexpr uint8_t kLeft = 0x04;
constexpr uint8_t kRight = 0x08;
constexpr uint8_t kFire = 0x10;

// The setting lets a single PC joystick play stick 1; the second PC joystick
// always plays stick 1.
uint8_t& TargetRow(Machine& m, int pcJoystick) {
  bool firstToStick0 = pcJoystick == 1 && m.settings.joystickAssignment == 0;
  return m.keys.rows[firstToStick0 ? kStick0Row : kStick1Row];
}

}  // namespace

void JoystickMove(Machine& m, int pcJoystick, int x, int y) {
  // The position alone decides the row: fire and any keypad bits on it are
  // released too, until their next event.
  uint8_t row = 0xFF;
  if (y <= kLowEdge)
    row &= static_cast<uint8_t>(~kUp);
  else if (y > kHighEdge)
    row &= static_cast<uint8_t>(~kDown);
  if (x <= kLowEdge)
    row &= static_cast<uint8_t>(~kLeft);
  else if (x > kHighEdge)
    row &= static_cast<uint8_t>(~kRight);
  TargetRow(m, pcJoystick) = row;
}

void JoystickButton(Machine& m, int pcJoystick, bool pressed) {
  uint8_t& row = TargetRow(m, pcJoystick);
  row |= kFire;
  if (pressed) row &= static_cast<uint8_t>(~kFire);
}

}  // namespace korvane
