// A long run outside the default suite (`make soak`): every configuration
// for 10^10 emulated cycles in all, the built-in monitor loading, listing
// and saving a tape, printing, and on the disk configurations writing and
// reading sectors, round after round. The process's resident memory must
// not grow once the first round has warmed everything up, and each piece
// of work must have reached its file. KORVANE_SOAK_CYCLES sets a shorter
// run: the default suite's, which keeps the work itself from going unseen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "core/machine.h"
#include "core/machine_table.h"
#include "devices/disk.h"
#include "devices/keyboard_simulation.h"
#include "devices/printer.h"
#include "devices/tape.h"
#include "files/listing.h"
#include "files/tape_blocks.h"
#include "support/recording_host.h"
#include "support/scratch_machine.h"
#include "support/temp_directory.h"

namespace korvane::test {
namespace {

constexpr uint64_t kTotalCycles = 10'000'000'000ull;
constexpr int kRounds = 12;

// AddressSanitizer keeps freed memory aside for a while to catch late uses:
// there the resident size grows with what was freed, and says nothing.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasured = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryMeasured = false;
#else
constexpr bool kMemoryMeasured = true;
#endif
#else
constexpr bool kMemoryMeasured = true;
#endif

uint64_t TotalCycles() {
  const char* given = std::getenv("KORVANE_SOAK_CYCLES");
  return given ? std::strtoull(given, nullptr, 10) : kTotalCycles;
}

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    long value = 0;
    if (key == "VmRSS:" && status >> value) return value;
    status.ignore(256, '\n');
  }
  return 0;
}

void TypeAll(Machine& m, const std::string& text) {
  StartTypingText(m, text);
  for (size_t step = 0; step < text.size() + 2 && m.keyboardSimulation.state != SimulationState::kIdle; ++step)
    TypeNextChunk(m);
  if (m.keyboardSimulation.state != SimulationState::kIdle) StopKeyboardSimulation(m);
}

void Run(Machine& m, uint64_t cycles) {
  const int step = CyclesPerSample(m);
  for (uint64_t done = 0; done < cycles; done += step) RunCycles(m, step);
}

// The tape the rounds load: a listing converted by Korvane itself.
void WriteTape(const TempDirectory& directory) {
  directory.WriteFile("soak.k7", ConvertListing("10 PRINT \"SOAK\"\r20 GOTO 10\r", "").image);
}

struct Figures {
  long warmKilobytes = 0;
  long lastKilobytes = 0;
  uint64_t cycles = 0;
};

Figures SoakOne(int machineType, uint64_t cycles) {
  TempDirectory directory("korvane-soak");
  WriteTape(directory);
  directory.WriteFile("0.fd", std::vector<uint8_t>(kDiskImageSize, 0xE5));
  directory.WriteFile("1.fd", std::vector<uint8_t>(kDiskImageSize, 0xE5));
  auto machine = std::make_unique<Machine>();
  Machine& m = *machine;
  RecordingHost host;
  m.host = &host;
  KeepFilesIn(m, directory.Directory());
  m.settings.machineType = machineType;
  m.settings.frequencyKhz = kMachineTable[machineType].frequencyKhz;
  m.tape.fileName = "soak.k7";
  if (HasDiskDrives(machineType)) {
    m.disks[0].fileName = "0.fd";
    m.disks[1].fileName = "1.fd";
  }
  HardReset(m);
  m.tape.writeProtect = false;
  m.disks[0].writeProtect = m.disks[1].writeProtect = false;
  // The MC-10 and Alice 4K, with or without disks, start in Korvane BASIC:
  // the rounds run in the monitor it enters.
  if (!UsesEf9345(machineType)) TypeAll(m, "EXEC 49152\r");

  Figures figures;
  for (int round = 0; round < kRounds; ++round) {
    SetTapePosition(m, 0);
    TypeAll(m, "L\rB\rP SOAK ROUND\r");
    SetTapePosition(m, 0);
    TypeAll(m, "W SOAK\r");
    if (HasDiskDrives(machineType)) TypeAll(m, "M 4300 DE AD BE EF\rX 0 05 0 01 4300\rR 1 05 0 01 4300\r");
    Run(m, cycles / kRounds);
    figures.cycles += cycles / kRounds;
    if (round == 0) figures.warmKilobytes = ResidentKilobytes();
  }
  figures.lastKilobytes = ResidentKilobytes();
  FlushTape(m);
  FlushDisk(m, 0);
  FlushDisk(m, 1);
  ClosePrinter(m);
  // Every round's work reached its file: the printed lines, the tape the
  // monitor saved, the sector written to the first disk.
  const std::vector<uint8_t> printed = directory.ReadFile("korvane-printer.txt");
  EXPECT_GE(std::count(printed.begin(), printed.end(), '\n'), kRounds) << "configuration " << machineType;
  const std::vector<uint8_t> tape = directory.ReadFile("soak.k7");
  const std::vector<std::string> files = TapeFileList(tape.data(), static_cast<int>(tape.size()));
  EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const std::string& f) { return f.find("SOAK") != f.npos; }))
      << "configuration " << machineType;
  if (HasDiskDrives(machineType)) {
    const std::vector<uint8_t> disk = directory.ReadFile("0.fd");
    const uint8_t written[] = {0xDE, 0xAD, 0xBE, 0xEF};
    EXPECT_NE(std::search(disk.begin(), disk.end(), std::begin(written), std::end(written)), disk.end())
        << "configuration " << machineType;
  }
  return figures;
}

TEST(SoakTest, EveryConfigurationRunsLongWithoutGrowing) {
  int configurations = 0;
  for (int type = 0; type < kMachineTypeCount; ++type) configurations += IsValidMachineType(type);
  long warm = 0;
  uint64_t cycles = 0;
  for (int type = 0; type < kMachineTypeCount; ++type) {
    if (!IsValidMachineType(type)) continue;
    const Figures figures = SoakOne(type, TotalCycles() / configurations);
    std::printf("configuration %2d: %llu cycles, resident %ld kB after the first round, %ld kB at the end\n", type,
                static_cast<unsigned long long>(figures.cycles), figures.warmKilobytes, figures.lastKilobytes);
    // A few pages may come and go; a leak of anything per round would not.
    if (kMemoryMeasured) {
      EXPECT_LT(figures.lastKilobytes - figures.warmKilobytes, 2048) << "configuration " << type;
    }
    if (warm == 0) warm = figures.warmKilobytes;
    cycles += figures.cycles;
  }
  std::printf("in all: %llu cycles; resident %ld kB after the first configuration's first round, %ld kB at the end\n",
              static_cast<unsigned long long>(cycles), warm, ResidentKilobytes());
  if (kMemoryMeasured) {
    EXPECT_LT(ResidentKilobytes() - warm, 4096);
  }
}

}  // namespace
}  // namespace korvane::test
