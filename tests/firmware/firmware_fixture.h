// Scaffolding of the firmware tests: a machine of a chosen configuration
// booted into the built-in monitor (never a user's ROM; where Korvane BASIC
// starts, the monitor is entered from it), a scratch folder for tapes,
// disks and the printer file, and ways to talk to the monitor as the
// keyboard simulation or a user at the key matrix would.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/machine.h"
#include "devices/keyboard.h"
#include "devices/keyboard_simulation.h"
#include "support/recording_host.h"
#include "support/scratch_machine.h"
#include "support/temp_directory.h"
#include "video/screen_text.h"

namespace korvane::test {

class FirmwareTest : public ::testing::Test, protected TempDirectory {
 protected:
  FirmwareTest() : TempDirectory("korvane-firmware") {}
  // The printer file is open inside the scratch directory until closed.
  void TearDown() override {
    if (m) ClosePrinter(*m);
  }

  void Boot(int type, bool optionalRam = false) {
    m = std::make_unique<Machine>();
    m->host = &host;
    host.machine = m.get();
    KeepFilesIn(*m, dir_, "no-rom/");  // the built-in images only
    m->settings.machineType = type;
    m->settings.optionalRam = optionalRam;
    m->settings.frequencyKhz = kMachineTable[type].frequencyKhz;
    HardReset(*m);
    if (BootsIntoBasic(type)) EnterMonitorFromBasic();
    RunUntilPrompt();
  }

  // Boots into Korvane BASIC (the MC-10 and Alice 4K, with or without
  // disks) and waits for its first OK.
  void BootBasic(int type, bool optionalRam = false) {
    m = std::make_unique<Machine>();
    m->host = &host;
    KeepFilesIn(*m, dir_, "no-rom/");
    m->settings.machineType = type;
    m->settings.optionalRam = optionalRam;
    m->settings.frequencyKhz = kMachineTable[type].frequencyKhz;
    HardReset(*m);
    RunUntilOk();
  }

  // Runs until BASIC waits for a line after its OK; false when it never does.
  bool RunUntilOk(long cycleLimit = 200'000'000) {
    for (long run = 0; run < cycleLimit; run += 100'000) {
      RunCycles(*m, 100'000);
      if (LastLine() == "OK") return true;
    }
    return false;
  }

  // Types `lines` (ENTER after each) into BASIC and returns the screen's
  // lines, trailing blank ones left out, once it is back at OK.
  std::vector<std::string> Basic(const std::string& lines) {
    StartTypingText(*m, lines);
    while (m->keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(*m);
    EXPECT_TRUE(RunUntilOk()) << "no OK after " << lines;
    std::vector<std::string> screen = ScreenLines();
    while (!screen.empty() && screen.back().empty()) screen.pop_back();
    return screen;
  }

  // The MC-10 and Alice 4K start in Korvane BASIC, with or without disks.
  static bool BootsIntoBasic(int type) { return !UsesEf9345(type); }

  // Waits for BASIC's OK and types the EXEC its banner names.
  void EnterMonitorFromBasic() {
    for (long run = 0; run < 40'000'000 && LastLine() != "OK"; run += 100'000) RunCycles(*m, 100'000);
    StartTypingText(*m, "EXEC 49152\r");
    while (m->keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(*m);
  }

  // Runs until the monitor waits at an empty prompt; false when it never does.
  bool RunUntilPrompt(long cycleLimit = 40'000'000) {
    for (long run = 0; run < cycleLimit; run += 100'000) {
      RunCycles(*m, 100'000);
      if (LastLine() == ">") return true;
    }
    return false;
  }

  // The screen's lines without trailing blanks, and the last one not blank.
  std::vector<std::string> ScreenLines() {
    std::vector<std::string> lines = ScreenText(*m);
    for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
    return lines;
  }
  std::string LastLine() {
    std::vector<std::string> lines = ScreenLines();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
      if (!it->empty()) return *it;
    return "";
  }

  // Types `command` and ENTER through the keyboard simulation, lets the
  // command run, and returns what it printed: the lines between the echoed
  // command (or the top of the screen, when it has scrolled away) and the
  // next prompt.
  std::vector<std::string> Command(const std::string& command) {
    StartTypingText(*m, command + "\r");
    while (m->keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(*m);
    EXPECT_TRUE(RunUntilPrompt()) << "no prompt after " << command;
    std::vector<std::string> lines = ScreenLines();
    std::string echoed = ">" + command;  // the monitor echoes in upper case
    for (char& c : echoed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size_t start = m->memory.ef9345Video ? 1 : 0;  // below the service row
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == echoed) start = i + 1;
    std::vector<std::string> printed;
    for (size_t i = start; i < lines.size() && lines[i] != ">"; ++i) printed.push_back(lines[i]);
    return printed;
  }

  // Presses and releases machine keys (code = row * 8 + column) as a user
  // would, each long enough for the monitor's scan to see it.
  void PressKey(int code, bool shifted = false) {
    if (shifted) SetMachineKey(*m, kShiftKey, true);
    SetMachineKey(*m, code, true);
    RunCycles(*m, 200'000);
    SetMachineKey(*m, code, false);
    if (shifted) SetMachineKey(*m, kShiftKey, false);
    RunCycles(*m, 200'000);
  }

  // A blank writable tape in a file of the scratch folder.
  void InsertBlankTape(const std::string& name) {
    std::ofstream(Path(name), std::ios::binary).flush();
    m->tape.directory = dir_;
    m->tape.fileName = name;
    m->tape.nameOrigin = NameOrigin::kUser;  // after a listing, too
    m->tape.writeProtect = false;
    ASSERT_TRUE(LoadTape(*m));
  }

  // A disk image present in `drive` (its file need not exist: the traps
  // only look at the name and the image in memory).
  void InsertDisk(int drive, bool writeProtect, uint8_t fill = 0) {
    DiskDrive& disk = m->disks[drive];
    disk.fileName = "drive" + std::to_string(drive) + ".fd";
    disk.writeProtect = writeProtect;
    disk.image.assign(kDiskImageSize, fill);
  }

  uint8_t Peek(uint16_t address) { return ReadMemory(*m, address); }
  void Poke(uint16_t address, uint8_t value) { WriteMemory(*m, address, value); }

  static constexpr int kShiftKey = 55;
  static constexpr int kEnterKey = 30;
  static constexpr int kBreakKey = 50;
  static constexpr int kLeftKey = 51;

  RecordingHost host;
  std::unique_ptr<Machine> m;

 private:
  const std::string dir_ = Directory();
};

}  // namespace korvane::test
