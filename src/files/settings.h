// The user's choices and korvane.ini, the small binary file that keeps them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

struct Machine;

// The ranges a value read from korvane.ini or a snapshot must fall in; one
// outside keeps the default.
constexpr int kLowestZoom = 1;  // percent
constexpr int kHighestZoom = 999;
constexpr int kLowestVolume = 0;
constexpr int kHighestVolume = 9;

struct Settings {
  int language = 0;  // 0 French, 1 English
  int machineType = 11;
  bool optionalRam = false;
  int joystickAssignment = 0;  // the stick PC joystick 1 drives
  bool stopOnInvalidOpcode = false;
  int frequencyKhz = 1000;
  int volume = 4;
  // A PC key types the machine key that gives its character, not the
  // machine key in its place: PRINT "HELLO" comes out as typed on any PC
  // keyboard. Keys with no character still go by place, and games that
  // poll the matrix see the keys by place too. A stored setting keeps its
  // value; new settings start with it on.
  bool typeByCharacter = true;
  uint16_t breakpointAddress = 0x0000;
  uint16_t patchAddress = 0xF000;
};

// How a front end shows the machine's picture. None of it is the machine's:
// the front end owns it and hands it to the settings and snapshot code,
// which keep it beside the machine's own choices (korvane.ini the zoom and
// the whole multiples, a snapshot the zoom and full screen).
struct ViewSettings {
  int zoomWidth = 200;  // percent of the 336 pixels across
  int zoomHeight = 200;  // percent of the 270 lines down
  bool integerScaling = false;  // the picture grows by whole multiples only
  bool fullScreen = false;
};

// Settings defaults, plus the write protections and the tape's presence,
// which live in the units themselves.
void SetDefaultSettings(Machine& m);

// Reads korvane.ini from the program directory into the machine and the
// view (whose full screen the file does not keep). Returns false when the
// file is missing, short or foreign (the defaults then stay; the desktop
// shows its About box).
bool LoadSettings(Machine& m, ViewSettings& view);
// Writes korvane.ini; with the settings read-only (see HoldSettings) it
// writes nothing and counts as done.
bool SaveSettings(Machine& m, const ViewSettings& view);

// korvane.ini and korvane.key belong to one running Korvane at a time: the
// first in a program directory holds them until it ends. A second finds
// them held, is told so once, and runs with them read-only: it reads them
// and never writes them. False then.
bool HoldSettings(Machine& m);

// The 16 fixed bytes and three 0-terminated paths, as written to the file.
std::vector<uint8_t> EncodeSettings(const Machine& m, const ViewSettings& view);

}  // namespace korvane
