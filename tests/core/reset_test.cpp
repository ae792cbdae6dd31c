/*
 * Checks what a hard reset leaves behind: RAM contents, patched ROM images, processor registers,
 * the machine type in force and the host's notifications. Most tests build a machine with the
 * fixture's Reset(type) and inspect its state directly. Some then call HardReset again to see that
 * a second pass gives a consistent result, or ProcessorReset to contrast a soft reset. The ROM
 * tests write their files before the reset, because images are looked up during it. The last two
 * tests execute code from the installed images.
 */
#include "core/builtin_firmware.h"
#include "core_fixture.h"
#include "video/fonts.h"

namespace korvane::test {
namespace {

// Type 7 is a gap in the numbering; a later test expects it to be replaced by the default type.
constexpr int kOfferedTypes[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11};

using ResetTest = CoreTest;

TEST_F(ResetTest, InitialisesRam) {
  // One RAM address with the value expected there for each video chip; only 0x4001, 0x41FF and
  // 0xBFFF differ between the two.
  struct Byte {
    uint16_t address;
    uint8_t mc6847;
    uint8_t ef9345;
  };
  const Byte bytes[] = {
      {0x0000, 0x00, 0x00}, {0x000D, 0xF1, 0xF1}, {0x000E, 0xDE, 0xDE}, {0x0010, 0xFF, 0xFF},
      {0x0011, 0x20, 0x20}, {0x0012, 0x00, 0x00}, {0x0014, 0xFF, 0xFF}, {0x001F, 0xFF, 0xFF},
      {0x0020, 0x20, 0x20}, {0x3000, 0xFF, 0xFF}, {0x3001, 0x00, 0x00}, {0x3080, 0xFF, 0xFF},
      {0x3180, 0xFF, 0xFF}, {0x31FF, 0x00, 0x00}, {0x3201, 0x01, 0x01}, {0x4001, 0x00, 0x01},
      {0x41FF, 0x00, 0xFF}, {0x4201, 0x01, 0x01}, {0x5A5A, 0x5A, 0x5A}, {0xBFFF, 0x00, 0xFF},
  };
  // Types 0 and 8 check the MC6847 column, 2 and 11 the EF9345 one.
  for (int type : {0, 2, 8, 11}) {
    auto m = Reset(type);
    for (const Byte& b : bytes) {
      EXPECT_EQ(m->memory.ram[b.address], UsesEf9345(type) ? b.ef9345 : b.mc6847)
          << "type " << type << " address " << std::hex << b.address;
    }
  }
}

TEST_F(ResetTest, PatchesTheCassetteCallInBothBasics) {
  for (int type : kOfferedTypes) {
    auto m = Reset(type);
    EXPECT_EQ(ReadMemory(*m, 0xFEC6), 0x4D) << "type " << type;
    EXPECT_EQ(ReadMemory(*m, 0xFEC7), 0x01) << "type " << type;
    // A copy, not a reference, so the second reset cannot change both sides of the comparison.
    const auto images = m->roms.images;
    HardReset(*m);
    EXPECT_TRUE(images == m->roms.images) << "the patch is the same at every reset";
  }
  auto m = Reset(8);  // the main ROM is patched even where disk BASIC hides it
  const std::vector<uint8_t>& basic = m->roms.images[kRomMc10Basic];  // 8 or 16 KB, ending at 0xFFFF
  // 0xFEC6 lies 0x13A bytes before the end of the address space, so counting back from the image's
  // end gives index 0x1EC6 in 8 KB and 0x3EC6 in 16 KB.
  EXPECT_EQ(basic[basic.size() - (0x10000 - 0xFEC6)], 0x4D);
  auto alice = Reset(11);
  EXPECT_EQ(alice->roms.images[kRomAlice32][0x3EC6], 0x4D);
  EXPECT_EQ(alice->roms.images[kRomAliceDisk][0x3EC7], 0x01);
}

TEST_F(ResetTest, StartingPointOfEachConfiguration) {
  for (int type : kOfferedTypes) {
    SCOPED_TRACE(::testing::Message() << "type " << type);
    auto m = Reset(type);
    const uint16_t romVector = ReadWord(*m, 0xFFFE);
    const bool diskBoot = type == 8 || type == 9;
    EXPECT_EQ(m->cpu.pc, diskBoot ? 0x007C : romVector);
    EXPECT_EQ(m->cpu.cc, 0xD0);
    if (HasDiskDrives(type)) {
      EXPECT_EQ(m->cpu.sp, 0xBD1F);
    }
    // Must follow the checks above: for types 8 and 9 it moves PC from 0x007C to the ROM vector.
    ProcessorReset(*m);
    EXPECT_EQ(m->cpu.pc, romVector) << "a soft reset takes the ROM's own vector";
  }
}

TEST_F(ResetTest, UnknownMachineTypesBecomeTheDefault) {
  for (int type : {7, 12, -1, 1000}) {
    Machine m;
    m.romDirectory = Path("rom/");
    m.keyMapPath = Path("korvane.key");
    m.settings.machineType = type;
    HardReset(m);
    EXPECT_EQ(m.settings.machineType, kDefaultMachineType);
    EXPECT_EQ(m.memory.machineType, kDefaultMachineType);
    EXPECT_EQ(m.memory.ramTop, 0xBEFF);
  }
}

TEST_F(ResetTest, PausesAroundTheResetAndReportsTheNewMachine) {
  // The fixture's host records every call, so earlier entries would spoil the exact sequence
  // expected below.
  host.pauseCalls.clear();
  host.machineChanges = 0;
  auto m = Reset(0);
  EXPECT_EQ(host.pauseCalls, (std::vector<bool>{true, false}));
  EXPECT_GE(host.machineChanges, 1);
  SetPaused(*m, true);
  HardReset(*m);
  EXPECT_TRUE(IsPaused(*m)) << "a paused machine stays paused";
  // The reset's own hold is released, separately from the pause the user asked for.
  EXPECT_EQ(m->pause.holds, 0);
}

TEST_F(ResetTest, RomFilesOfTheWrongSizeAreNotUsed) {
  WriteFile("rom/mc10.rom", std::vector<uint8_t>(100, 0xAA));
  WriteFile("rom/alice32.rom", std::vector<uint8_t>(8192, 0xAA));  // right size for another image
  WriteFile("rom/mc6847-font.bin", std::vector<uint8_t>(449, 0xAA));
  // The only file here of an accepted size: it adds no warning, and it is loaded although type 0
  // draws with the MC6847.
  WriteFile("rom/ef9345-charset.rom", std::vector<uint8_t>(kEf9345CharsetSize, 0x5A));
  auto m = Reset(0);
  ASSERT_EQ(m->roms.warnings.size(), 3u);
  EXPECT_NE(m->roms.warnings[0].find("mc10.rom"), std::string::npos);
  EXPECT_NE(m->roms.warnings[0].find("8192"), std::string::npos);
  EXPECT_NE(m->roms.warnings[1].find("alice32.rom"), std::string::npos);
  EXPECT_NE(m->roms.warnings[1].find("16384"), std::string::npos);
  EXPECT_NE(m->roms.warnings[2].find("mc6847-font.bin"), std::string::npos);

  EXPECT_FALSE(m->roms.fromUser[kRomMc10Basic]);
  EXPECT_EQ(m->roms.images[kRomAlice32], BuiltInFirmware(kRomAlice32));
  EXPECT_EQ(m->roms.mc6847Font, BuiltInMc6847Font());
  EXPECT_EQ(m->roms.ef9345Charset, std::vector<uint8_t>(kEf9345CharsetSize, 0x5A));

  // Correcting one of the three rejected files leaves two warnings.
  WriteFile("rom/mc10.rom", std::vector<uint8_t>(8192, 0xAA));
  HardReset(*m);
  EXPECT_EQ(m->roms.warnings.size(), 2u) << "looked up again at every hard reset";
  EXPECT_EQ(ReadMemory(*m, 0xE000), 0xAA);
}

// A user's BASIC image placed in the ROM folder is what the machine runs.
TEST_F(ResetTest, UserImageRuns) {
  const std::vector<Code> program = {{0xE000,
                                      {
                                          0x86, 0x2A,        // LDAA #$2A
                                          0xB7, 0x43, 0x00,  // STAA $4300
                                          0xCE, 0x12, 0x34,  // LDX #$1234
                                          0xFF, 0x43, 0x01,  // STX $4301
                                          0x20, 0xFE,        // BRA *
                                      }}};
  WriteFile("rom/alice.rom", HighImage(program, 0xE000));
  auto m = Reset(1);
  ASSERT_TRUE(m->roms.fromUser[kRomAliceBasic]);
  RunCycles(*m, 1000);
  EXPECT_EQ(m->memory.ram[0x4300], 0x2A);
  EXPECT_EQ(m->memory.ram[0x4301], 0x12);
  EXPECT_EQ(m->memory.ram[0x4302], 0x34);
  // The four instructions before the branch take 2 + 3 + 3 + 3 = 11 bytes, so BRA * sits at
  // 0xE00B.
  EXPECT_EQ(m->cpu.pc, 0xE00B);
}

TEST_F(ResetTest, BuiltInFirmwareRunsOnEveryConfiguration) {
  for (int type : kOfferedTypes) {
    host.warnings.clear();
    auto m = Reset(type);
    // Without this an undefined opcode only ends the RunCycles call, no warning is recorded and
    // the loop below would not notice it.
    m->settings.stopOnInvalidOpcode = true;
    const int budget = CyclesPerSample(*m);
    while (m->scheduler.totalCycles < 10'000'000 && host.warnings.empty()) RunCycles(*m, budget);
    EXPECT_TRUE(host.warnings.empty()) << "type " << type << " met an undefined opcode at "
                                       << std::hex << m->lastIllegal.address;
  }
}

}  // namespace
}  // namespace korvane::test
