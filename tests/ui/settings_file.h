// korvane.ini as a first run leaves it (every default, no media, no
// folder), on another configuration if asked: a program started over it
// shows no About box waiting for a click.
#pragma once

#include "core/machine.h"
#include "core/machine_table.h"
#include "files/settings.h"
#include "support/temp_directory.h"

namespace korvane::test {

inline void WriteDefaultSettings(const TempDirectory& directory, int machineType = kDefaultMachineType) {
  Machine defaults;
  SetDefaultSettings(defaults);
  defaults.settings.machineType = machineType;
  defaults.tape.directory.clear();
  for (DiskDrive& disk : defaults.disks) disk.directory.clear();
  directory.WriteFile("korvane.ini", EncodeSettings(defaults, ViewSettings{}));
}

}  // namespace korvane::test
