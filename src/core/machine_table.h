// The twelve machine configurations.
#pragma once

#include <cstdint>

namespace korvane {

enum BaseModel : int { kMc10 = 0, kAlice4K = 1, kAlice32 = 2, kAlice90 = 3 };

struct MachineConfig {
  const char* label;     // settings label
  int ramTop;            // highest RAM address above 0x4FFF, 0 for none
  int frequencyKhz;      // processor frequency set when the user picks it
  bool offered;          // 7 is never offered
};

constexpr int kMachineTypeCount = 12;
constexpr int kDefaultMachineType = 11;

// Indexed by MachineType.
extern const MachineConfig kMachineTable[kMachineTypeCount];

constexpr int BaseModelOf(int machineType) { return machineType & 3; }
constexpr bool UsesEf9345(int machineType) { return BaseModelOf(machineType) >= 2; }
constexpr bool HasDiskDrives(int machineType) { return machineType >= 8; }
constexpr bool IsValidMachineType(int machineType) {
  return machineType >= 0 && machineType < kMachineTypeCount && machineType != 7;
}

}  // namespace korvane
