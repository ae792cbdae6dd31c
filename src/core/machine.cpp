/*
 * Builds a machine that works before any front end is attached, and closes its printer file at the
 * end.
 */
#include "core/machine.h"

#include "files/paths.h"

namespace korvane {

// Rows go in fours, one per base model: row 4 is row 0 with 16K more (0x4FFF + 0x4000 = 0x8FFF).
// The unoffered row 7 keeps the disk rows at 8 to 11.
const MachineConfig kMachineTable[kMachineTypeCount] = {
    // label                ramTop  kHz   offered
    {"MC10",                0x4FFF, 895,  true},
    {"Alice4K",             0x4FFF, 895,  true},
    {"Alice32",             0x4FFF, 1000, true},
    {"Alice90",             0xAFFF, 1000, true},
    {"MC10+16K",            0x8FFF, 895,  true},
    {"Alice4K+16K",         0x8FFF, 895,  true},
    {"Alice32+16K",         0x8FFF, 1000, true},
    {"",                    0,      1000, false},
    {"MC10+32K+Disk",       0xBEFF, 895,  true},
    {"Alice4K+32K+Disk",    0xBEFF, 895,  true},
    {"Alice32+32K+Disk",    0xBEFF, 1000, true},
    {"Alice90+Disk",        0xBEFF, 1000, true},
};

// The fallback host stays owned here, so SetHost(nullptr) can return to it.
Machine::Machine() : defaultHost_(std::make_unique<Host>()) {
  host = defaultHost_.get();
  programDirectory = CurrentDirectoryWithSlash();
  romDirectory = programDirectory + "rom/";
  tape.directory = programDirectory;
  disks[0].directory = programDirectory;
  disks[1].directory = programDirectory;
  keyMap = DefaultKeyMap();
}

// The host may already be gone: no warning can be shown from here.
Machine::~Machine() {
  // fclose writes out buffered text but must not be given null.
  if (printer.file) std::fclose(printer.file);
}

}  // namespace korvane
