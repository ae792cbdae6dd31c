/*
 * Checks how the emulated machines decode addresses, by writing to chosen places and reading them
 * back through the same memory calls on freshly reset machines. The fixture first writes patterned
 * ROM files, and each test then builds its machines with Reset from a type number and, where it
 * matters, the optional RAM switch. Two tests walk tables of expected bytes, one compares the
 * page-table path with the slow path on twin machines, and the others follow single registers and
 * latches through a few writes. Order matters: ROM files must be in place, or removed, before
 * Reset, and control registers and the column strobe must be written before the read that depends
 * on them.
 */
#include <array>
#include <tuple>

#include "core_fixture.h"

namespace korvane::test {
namespace {

// Every ROM file present with a pattern that differs per image and per
// offset, so a read proves which image and which byte it came from.
class MemoryMapTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The loop index doubles as the image's id, so the file written here and the pattern inside it
    // belong to the same entry of kRomFiles.
    for (int id = 0; id < kRomCount; ++id) WriteFile("rom/" + std::string(kRomFiles[id].fileName), Pattern(id));
  }
  // Mixing in the high byte of the offset keeps mirrored halves apart. For id 0, offset 0x0123
  // gives 0x01 ^ 0x23 = 0x22 while 0x2123 gives 0x21 ^ 0x23 = 0x02, so a read from the wrong 8 KB
  // half fails.
  static std::vector<uint8_t> Pattern(int id) {
    std::vector<uint8_t> image(kRomFiles[id].size);
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>((i >> 8) ^ i ^ (id * 0x35));
    return image;
  }
};

// Chooses the check a row gets: kRam must take two different writes, while kFixed and kImage must
// read a known byte and ignore a write.
enum class Expect { kRam, kFixed, kImage };

// One address on one configuration. The type and optionalRam go straight to Reset, and value has
// no meaning for kRam rows.
struct MapCase {
  int type;
  bool optionalRam;
  uint16_t address;
  Expect expect;
  int value;  // kFixed: the byte read; kImage: the offset inside `image`
  // The default is no valid image index; it is harmless only because kFixed and kRam rows never
  // look at it, so a kImage row must name its image.
  RomId image = kRomCount;
};

// Boundary rows come in pairs, the last address of a region and the first one past it. Where the
// keyboard answers with nothing pressed, the byte is the address's low byte with bits 0..5 set:
// 0xA0C5 gives 0xC5 | 0x3F = 0xFF, and 0x9080 gives 0xBF.
const MapCase kMapCases[] = {
    // The optional RAM, and the disk extension that hides it.
    {0, false, 0x1000, Expect::kFixed, 0x00},
    {0, true, 0x1000, Expect::kRam, 0},
    {0, true, 0x2FFF, Expect::kRam, 0},
    {0, true, 0x0FFF, Expect::kFixed, 0xFF},
    {8, false, 0x1000, Expect::kImage, 0x1000, kRomMc10DiskExtension},
    {8, true, 0x1000, Expect::kImage, 0x1000, kRomMc10DiskExtension},
    {8, false, 0x2000, Expect::kRam, 0},
    {0, false, 0x0050, Expect::kRam, 0},
    {9, false, 0x0050, Expect::kImage, 0x0050, kRomAlice4KDiskExtension},
    {10, false, 0x0100, Expect::kImage, 0x0100, kRomAliceDisk},
    // RamTop of each size.
    {0, false, 0x4FFF, Expect::kRam, 0},
    {0, false, 0x5000, Expect::kFixed, 0x00},
    {4, false, 0x8FFF, Expect::kRam, 0},
    {4, false, 0x9000, Expect::kFixed, 0x3F},
    {3, false, 0xAFFF, Expect::kRam, 0},
    {3, false, 0xB110, Expect::kFixed, 0x10},
    // The window below the I/O page on the disk configurations.
    {11, false, 0xB110, Expect::kRam, 0},
    {11, false, 0xB100, Expect::kFixed, 0x00},
    {11, false, 0xB10F, Expect::kFixed, 0x0F},
    {11, false, 0xB120, Expect::kFixed, 0x20},
    {11, false, 0xB12F, Expect::kFixed, 0x2F},
    {11, false, 0xB180, Expect::kFixed, 0x80},
    {11, false, 0xBBF0, Expect::kRam, 0},
    {11, false, 0xBC50, Expect::kFixed, 0x50},
    {11, false, 0xBC10, Expect::kRam, 0},
    {11, false, 0xBDE0, Expect::kRam, 0},
    {11, false, 0xBE10, Expect::kFixed, 0x10},
    // Unmapped space reads the address's low byte; on the MC6847 machines
    // without drives the keyboard rows (bits 0..5) answer across the I/O area.
    {0, false, 0x8000, Expect::kFixed, 0x3F},
    {0, false, 0xA0C5, Expect::kFixed, 0xFF},
    {0, false, 0xBF45, Expect::kFixed, 0x7F},
    {4, false, 0x9080, Expect::kFixed, 0xBF},
    {8, false, 0xBF22, Expect::kFixed, 0x22},
    // The I/O page.
    {11, false, 0xBF7F, Expect::kFixed, 0x7F},
    {2, false, 0xBFA0, Expect::kFixed, 0xBF},
    {0, false, 0xBF30, Expect::kFixed, 0x3F},
    {2, false, 0xBF30, Expect::kFixed, 0x3F},
    // ROM placement, the MC6847 machines' mirror and the Alice 32 assembler.
    {0, false, 0xC123, Expect::kImage, 0x0123, kRomMc10Basic},
    {0, false, 0xE123, Expect::kImage, 0x0123, kRomMc10Basic},
    {1, false, 0xD000, Expect::kImage, 0x1000, kRomAliceBasic},
    {2, false, 0xC123, Expect::kImage, 0x0123, kRomAlice32},
    {3, false, 0xE123, Expect::kImage, 0x2123, kRomAlice32},
    {8, false, 0xC123, Expect::kImage, 0x0123, kRomMc10Basic},
    {8, false, 0xE123, Expect::kImage, 0x0123, kRomMc10DiskBasic},
    {11, false, 0xC123, Expect::kImage, 0x0123, kRomAlice32},
    {11, false, 0xE123, Expect::kImage, 0x2123, kRomAliceDisk},
    // On-chip registers.
    {0, false, 0x0001, Expect::kFixed, 0xFF},
    {0, false, 0x000D, Expect::kFixed, 0xF1},
    {0, false, 0x0011, Expect::kFixed, 0x20},
    {0, false, 0x0013, Expect::kFixed, 0xFF},
    {0, false, 0x0004, Expect::kRam, 0},
    {0, false, 0x0010, Expect::kRam, 0},
    {0, false, 0x001F, Expect::kRam, 0},
    {8, false, 0x0004, Expect::kImage, 0x0004, kRomMc10DiskExtension},
    {10, false, 0x000F, Expect::kImage, 0x000F, kRomAliceDisk},
    {8, false, 0x0010, Expect::kRam, 0},
    {8, false, 0x0080, Expect::kRam, 0},
};

TEST_F(MemoryMapTest, DecodesEachConfiguration) {
  for (const MapCase& c : kMapCases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " optional " << c.optionalRam << " address 0x"
                                      << std::hex << c.address);
    // A new machine for each row keeps the writes of one row, some of which hit on-chip registers,
    // from changing what the next one reads.
    auto m = Reset(c.type, c.optionalRam);
    switch (c.expect) {
      case Expect::kRam:
        // The two values are complements, so every bit is seen both set and clear, and a location
        // with a fixed byte cannot pass both rounds.
        for (uint8_t v : {0x5A, 0xA5}) {
          WriteMemory(*m, c.address, v);
          EXPECT_EQ(ReadMemory(*m, c.address), v);
        }
        break;
      case Expect::kFixed:
      case Expect::kImage: {
        const uint8_t expected =
            c.expect == Expect::kFixed ? c.value : m->roms.images[c.image][static_cast<size_t>(c.value)];
        EXPECT_EQ(ReadMemory(*m, c.address), expected);
        // The complement differs from the expected byte in every bit, so even one bit that got
        // stored would show in the second read.
        WriteMemory(*m, c.address, static_cast<uint8_t>(~expected));
        EXPECT_EQ(ReadMemory(*m, c.address), expected) << "the write must be dropped";
        break;
      }
    }
  }
}

// The page tables are a shortcut: whatever they map must read and write
// exactly as the byte-by-byte decoding does, on every configuration.
TEST_F(MemoryMapTest, PageTablesAgreeWithFullDecoding) {
  // Leaves out the timer registers at 0x08 to 0x0C and the EF9345 registers at 0xBF20 to 0xBF2F,
  // where an access does more than move a byte.
  auto sideEffects = [](uint32_t a) { return (a >= 0x08 && a <= 0x0C) || (a >= 0xBF20 && a <= 0xBF2F); };
  for (int type = 0; type < kMachineTypeCount; ++type) {
    for (bool optionalRam : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "type " << type << " optional " << optionalRam);
      // Two machines of the same configuration get the same sequence of accesses, one through the
      // page tables and one without them, so any difference in state comes from the path taken.
      auto fast = Reset(type, optionalRam);
      auto slow = Reset(type, optionalRam);
      int mismatches = 0;
      // The counter is 32 bits wide because a 16-bit one would wrap from 0xFFFF to 0 and the loop
      // would never end.
      for (uint32_t a = 0; a < 0x10000; ++a) {
        if (sideEffects(a)) continue;
        const uint16_t address = static_cast<uint16_t>(a);
        if (ReadMemory(*fast, address) != ReadMemorySlow(*slow, address)) ++mismatches;
        // As 13 is odd, the 256 addresses of a page get 256 different values. The sweep also
        // writes control registers: 0x0014 receives 20 * 13 + 7 = 267, cut to 0x0B, which has bits
        // 6, 5 and 2 clear. On type 8 that closes the zero page RAM, so 0x0090 is then compared
        // with the gate shut.
        const uint8_t value = static_cast<uint8_t>(a * 13 + 7);
        WriteMemory(*fast, address, value);
        WriteMemorySlow(*slow, address, value);
      }
      EXPECT_EQ(mismatches, 0);
      // Each address is read before its own write, so this comparison is what shows where the
      // writes landed. Comparing inside EXPECT_TRUE keeps a failure from printing the contents.
      EXPECT_TRUE(fast->memory.ram == slow->memory.ram);
      EXPECT_TRUE(fast->roms.images == slow->roms.images) << "a write reached a ROM image";
    }
  }
}

// Korvane BASIC standing in for a missing disk BASIC ROM is 16 KB and shows
// from 0xC000, over the main ROM's mirror (here the user's), with the
// cassette call patched where the machine's own ROM has it.
TEST_F(MemoryMapTest, BuiltInDiskBasicCoversTheMainRomMirror) {
  for (const auto& [type, image] : {std::pair{8, kRomMc10DiskBasic}, std::pair{9, kRomAlice4KDiskBasic}}) {
    SCOPED_TRACE(::testing::Message() << "type " << type);
    // Must come before Reset, which picks the built-in image only when it finds no usable file.
    std::filesystem::remove(dir_ + "rom/" + kRomFiles[image].fileName);
    auto m = Reset(type);
    ASSERT_FALSE(m->roms.fromUser[image]);
    // An ASSERT, because the reads below index the image at 0x2123, which would lie past the end
    // of an 8 KB one.
    ASSERT_EQ(m->roms.images[image].size(), 0x4000u);
    EXPECT_TRUE(m->roms.fromUser[BaseModelOf(type) == kMc10 ? kRomMc10Basic : kRomAliceBasic]);
    EXPECT_EQ(ReadMemory(*m, 0xC123), m->roms.images[image][0x0123]);
    // 0xE123 - 0xC000 = 0x2123: the second half of the 16 KB image shows here, not a repeat of its
    // first half.
    EXPECT_EQ(ReadMemory(*m, 0xE123), m->roms.images[image][0x2123]);
    EXPECT_EQ(ReadMemory(*m, 0xFEC6), 0x4D);
    EXPECT_EQ(ReadMemory(*m, 0xFEC7), 0x01);
    for (uint32_t a = 0xC000; a < 0x10000; ++a) {
      const uint16_t address = static_cast<uint16_t>(a);
      // Nothing is written in this loop, so one machine can serve both paths; the ASSERT stops at
      // the first address that differs.
      ASSERT_EQ(ReadMemory(*m, address), ReadMemorySlow(*m, address)) << std::hex << a;
    }
  }
}

// One keyboard and port 2 situation: what is pressed and written, then the two bytes a program
// should read.
struct PortCase {
  const char* name;
  int type;
  // The column strobe is active low: 0xFE selects column 0 and 0xFB column 2, while 0xFF selects
  // none.
  uint8_t port1;
  int pressedCode;        // row * 8 + column, -1 for none
  uint8_t stick;          // the first joystick's row, 0 bits active
  uint8_t ddr2, latch2;   // port 2's direction and output latch
  uint8_t keyboardPort;   // read at 0xBFFF
  // Bits 5..7 read 010 in every row of the table. With all pins as outputs the latch supplies only
  // bits 0..4: 0xA5 & 0x1F = 0x05, plus 0x40, gives 0x45.
  uint8_t port2;
};

// PEEK(49151) and PEEK(3) as programs see them.
TEST_F(MemoryMapTest, KeyboardAndPort2ReadWhatTheBoardWires) {
  // A pressed key pulls its row's bit low if its column is strobed: row 2, column 0 with port 1 at
  // 0xFE turns 0xFF into 0xFB. On port 2, BREAK and SHIFT clear bit 1 (78 to 76), left clears bit
  // 3 (70), right bit 2 (74), and fire both of them (66).
  const PortCase cases[] = {
      // name                                   type port1 key     stick ddr2  latch keyboard port2
      {"idle",                                  0, 0x00, -1,      0xFF, 0x00, 0x00, 0xFF, 78},
      {"a key in the strobed column",           0, 0xFE, 2 * 8,   0xFF, 0x00, 0x00, 0xFB, 78},
      {"a key in another column",               0, 0xFD, 2 * 8,   0xFF, 0x00, 0x00, 0xFF, 78},
      {"G in the last column",                  0, 0x7F, 0 * 8 + 7, 0xFF, 0x00, 0x00, 0xFE, 78},
      {"BREAK only on port 2",                  0, 0xFB, 6 * 8 + 2, 0xFF, 0x00, 0x00, 0xFF, 76},
      {"SHIFT only on port 2",                  1, 0x7F, 6 * 8 + 7, 0xFF, 0x00, 0x00, 0xFF, 76},
      {"row 6 with its column not strobed",     0, 0xFF, 6 * 8 + 2, 0xFF, 0x00, 0x00, 0xFF, 78},
      {"serial joystick left",                  0, 0xFF, -1,      0xFB, 0x00, 0x00, 0xFF, 70},
      {"serial joystick right",                 0, 0xFF, -1,      0xF7, 0x00, 0x00, 0xFF, 74},
      {"serial joystick fire",                  0, 0xFF, -1,      0xEF, 0x00, 0x00, 0xFF, 66},
      {"P20 an output: its latch reads back",   0, 0xFF, -1,      0xFF, 0x01, 0x01, 0xFF, 79},
      {"every pin an output",                   0, 0xFF, -1,      0xFF, 0xFF, 0xA5, 0xFF, 0x45},
      {"the Alice 32 keeps rows 6 and 7",       2, 0xFB, 6 * 8 + 2, 0xFF, 0x00, 0x00, 0xBF, 76},
  };
  for (const PortCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Reset(c.type);
    // Key rows are active low, so pressing clears a bit: code 6 * 8 + 2 = 50 clears bit 2 of row
    // 6, leaving 0xFB if the row was idle.
    if (c.pressedCode >= 0) m->keys.rows[c.pressedCode / 8] &= static_cast<uint8_t>(~(1 << (c.pressedCode % 8)));
    m->keys.rows[10] = c.stick;
    WriteMemory(*m, 0x0002, c.port1);
    WriteMemory(*m, 0x0001, c.ddr2);
    WriteMemory(*m, 0x0003, c.latch2);
    EXPECT_EQ(ReadMemory(*m, 0xBFFF), c.keyboardPort);
    EXPECT_EQ(ReadMemory(*m, 0x0003), c.port2);
  }
  auto m = Reset(0);
  // 0xE0 clears bits 0..4, one for each joystick input, and the same five bits read low at 0xBF34,
  // leaving 0x20.
  m->keys.rows[10] = 0xE0;  // joystick 1 with every input active
  EXPECT_EQ(ReadMemory(*m, 0xBF34), 0x20);
}

// The keyboard rows answer, and the video latch takes writes, all over the
// I/O area of the MC6847 machines without drives.
TEST_F(MemoryMapTest, KeyboardAndLatchAcrossTheIoArea) {
  // The third field says whether the keyboard and latch respond at that address. The rows that
  // must not respond are RAM just below the type 4 I/O area, a machine with drives, and an EF9345
  // machine.
  for (const auto& [type, address, answers] : {std::tuple{0, 0x8000, true}, std::tuple{0, 0xA5C3, true},
                                                 std::tuple{4, 0x9001, true}, std::tuple{4, 0x8FFF, false},
                                                 std::tuple{8, 0xBF10, false}, std::tuple{2, 0x9000, false}}) {
    SCOPED_TRACE(::testing::Message() << "type " << type << " address " << std::hex << address);
    auto m = Reset(type);
    m->keys.rows[0] = 0xFD;  // A: row 0, column 1
    WriteMemory(*m, 0x0002, 0xFD);
    const uint16_t at = static_cast<uint16_t>(address);
    if (answers) {
      // Row 0 answers on bit 0, so 0x3F becomes 0x3E, and bits 6 and 7 come from the address:
      // 0xA5C3 reads 0xFE, 0x9001 reads 0x3E.
      EXPECT_EQ(ReadMemory(*m, at), 0x3E | (address & 0xC0));
    }
    WriteMemory(*m, at, 0x64);  // CSS, text, GM2; sound bit clear
    // Compares two truths, so where nothing should answer the test also fails if the latch did
    // take 0x64.
    EXPECT_EQ(m->memory.videoModeLatch == 0x64, answers && type != 2);
    EXPECT_EQ(m->memory.soundLevel == 1, answers);
  }
}

// Sound follows bit 7 inverted: 0x00 gives level 1 and 0xFF gives level 0. The mode latch keeps
// only bits 2..6 of the byte, so 0xFF is stored as 0x7C.
TEST_F(MemoryMapTest, SoundAndModeLatchWrites) {
  auto mc10 = Reset(0);
  WriteMemory(*mc10, 0xBFFF, 0x00);
  EXPECT_EQ(mc10->memory.soundLevel, 1);
  WriteMemory(*mc10, 0xBFFF, 0xFF);
  EXPECT_EQ(mc10->memory.soundLevel, 0);
  EXPECT_EQ(mc10->memory.videoModeLatch, 0x7C);

  auto alice = Reset(2);
  // Set directly to a value that neither write below would produce, so a write that reached the
  // latch would be noticed.
  alice->memory.videoModeLatch = 0x24;
  WriteMemory(*alice, 0xBFFF, 0x80);
  EXPECT_EQ(alice->memory.soundLevel, 0);
  WriteMemory(*alice, 0xBFFF, 0x7C);
  EXPECT_EQ(alice->memory.soundLevel, 1);
  EXPECT_EQ(alice->memory.videoModeLatch, 0x24) << "no mode latch on the EF9345 machines";
}

TEST_F(MemoryMapTest, RamControlGatesTheDiskZeroPage) {
  auto m = Reset(8);
  // Taken from the image itself, as this is the byte that must show at 0x0090 once the RAM there
  // is closed.
  const uint8_t romByte = m->roms.images[kRomMc10DiskExtension][0x90];
  WriteMemory(*m, 0x0090, 0x33);
  EXPECT_EQ(ReadMemory(*m, 0x0090), 0x33) << "open after a hard reset (0x0014 = 0xFF)";

  WriteMemory(*m, 0x0014, 0x9B);  // none of bits 6, 5, 2
  EXPECT_EQ(ReadMemory(*m, 0x0090), romByte);
  // Written while the ROM shows; the loop below reopens the RAM and must still find 0x33, not
  // 0x44.
  WriteMemory(*m, 0x0090, 0x44);
  // Each value has just one of the three bits set, which proves that any one of them alone opens
  // the RAM.
  for (uint8_t open : {0x04, 0x20, 0x40}) {
    WriteMemory(*m, 0x0014, open);
    EXPECT_EQ(ReadMemory(*m, 0x0090), 0x33) << "the write while closed went nowhere";
  }

  auto plain = Reset(0);
  WriteMemory(*plain, 0x0014, 0x00);
  WriteMemory(*plain, 0x0090, 0x55);
  EXPECT_EQ(ReadMemory(*plain, 0x0090), 0x55) << "no gate without disks";
}

TEST_F(MemoryMapTest, OptionalRamFittedAndRemovedWithoutRestart) {
  auto m = Reset(0);
  // Without the extension this write is dropped and the read gives the address's low byte, 0x00.
  WriteMemory(*m, 0x1800, 0x42);
  EXPECT_EQ(ReadMemory(*m, 0x1800), 0x00);

  SetOptionalRam(*m, true);
  EXPECT_TRUE(m->settings.optionalRam);
  // Page entries are indexed by the high byte of the address, so 0x1800 is page 0x18; a non-null
  // pointer shows that the tables were rebuilt without a reset.
  EXPECT_NE(m->memory.readPage[0x18], nullptr) << "fitted RAM takes the fast path";
  WriteMemory(*m, 0x1800, 0x42);
  EXPECT_EQ(ReadMemory(*m, 0x1800), 0x42);

  SetOptionalRam(*m, false);
  EXPECT_FALSE(m->settings.optionalRam);
  EXPECT_EQ(ReadMemory(*m, 0x1800), 0x00);
  // Uses a new value, 0x43, so that finding 0x42 after refitting proves both that the old byte
  // survived and that this write was dropped.
  WriteMemory(*m, 0x1800, 0x43);
  SetOptionalRam(*m, true);
  EXPECT_EQ(ReadMemory(*m, 0x1800), 0x42) << "the extension keeps its bytes while removed";

  auto disk = Reset(8);
  const uint8_t romByte = disk->roms.images[kRomMc10DiskExtension][0x1000];
  SetOptionalRam(*disk, true);
  EXPECT_EQ(ReadMemory(*disk, 0x1000), romByte) << "the disk extension still shows there";
}

// The low three address bits choose the register, so 0xBF25 and 0xBF2D both reach register 5.
// Reading register 0, at 0xBF20 or 0xBF28, gives the status byte instead of the stored register.
TEST_F(MemoryMapTest, Ef9345RegistersOnlyOnEf9345Machines) {
  auto alice = Reset(2);
  WriteMemory(*alice, 0xBF23, 0x5A);
  EXPECT_EQ(alice->ef9345.registers[3], 0x5A);
  alice->ef9345.registers[5] = 0x77;
  alice->ef9345.status = 0x84;
  EXPECT_EQ(DebuggerReadByte(*alice, 0xBF25), 0x77);
  EXPECT_EQ(DebuggerReadByte(*alice, 0xBF2D), 0x77);
  EXPECT_EQ(DebuggerReadByte(*alice, 0xBF20), 0x84);
  EXPECT_EQ(DebuggerReadByte(*alice, 0xBF28), 0x84);
  EXPECT_EQ(DebuggerReadByte(*alice, 0xBF45), 0x45);

  auto mc10 = Reset(0);
  WriteMemory(*mc10, 0xBF23, 0x5A);
  EXPECT_EQ(mc10->ef9345.registers[3], 0x00);
  EXPECT_EQ(DebuggerReadByte(*mc10, 0xBF23), 0x3F) << "the keyboard rows there";
}

}  // namespace
}  // namespace korvane::test
