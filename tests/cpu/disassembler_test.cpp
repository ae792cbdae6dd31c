// Listing lines: fixed columns, operand forms, branch targets and the wrap
// at the top of the address space.
#include <gtest/gtest.h>

#include <string>

#include "cpu/disassembler.h"
#include "cpu/flat_memory.h"

namespace korvane {
namespace {

// Pins the exact text and the following address that Disassemble gives for one instruction at a
// time. Each table row is poked into a fresh flat memory, disassembled at its address and compared
// as a whole string. Both address and next are int rather than uint16_t because the returned
// address does not wrap: two bytes at 0xFFFF give 0x10001.
struct LineCase {
  int address;
  std::initializer_list<uint8_t> bytes;
  const char* line;
  int next;
};

// Branch rows print the target, not the offset: 0x20 0xFE at 0xE010 gives 0xE012 - 2 = $e010. The
// target wraps even though next does not, so 0x21 0x01 at 0xFFFF prints $0002. The row at 0xE020
// has a spare byte after a one-byte instruction, which must stay out of the listing.
const LineCase kLineCases[] = {
    // address bytes                line (30 characters)                next
    {0xE000, {0x86, 0x41},         "e000 8641      LDAA  #$41     ", 0xE002},
    {0xE010, {0x20, 0xFE},         "e010 20fe      BRA   $e010    ", 0xE012},
    {0xE020, {0x00, 0x86},         "e020 00        CLB            ", 0xE021},
    {0x1000, {0x62, 0x05},         "1000 6205      NGC   $05,X    ", 0x1002},
    {0x1000, {0x72, 0x12, 0x34},   "1000 721234    NGC   $1234    ", 0x1003},
    {0x1000, {0xCF, 0x12, 0x34},   "1000 cf1234    STX   #$1234   ", 0x1003},
    {0x1000, {0x4E},               "1000 4e        HCF            ", 0x1001},
    {0x1000, {0x3C},               "1000 3c        PSHX           ", 0x1001},
    {0x1000, {0x01},               "1000 01        NOP            ", 0x1001},
    {0x1000, {0xCE, 0xBE, 0xEF},   "1000 cebeef    LDX   #$beef   ", 0x1003},
    {0x1000, {0x83, 0x00, 0x01},   "1000 830001    SUBD  #$0001   ", 0x1003},
    {0x1000, {0x96, 0x12},         "1000 9612      LDAA  /$12     ", 0x1002},
    {0x1000, {0xB6, 0x00, 0x12},   "1000 b60012    LDAA  $0012    ", 0x1003},
    {0x1000, {0xE7, 0x05},         "1000 e705      STAB  $05,X    ", 0x1002},
    {0x1000, {0x9D, 0x80},         "1000 9d80      JSR   /$80     ", 0x1002},
    {0x1000, {0xAD, 0x80},         "1000 ad80      JSR   $80,X    ", 0x1002},
    {0x1000, {0x8D, 0x10},         "1000 8d10      BSR   $1012    ", 0x1002},
    {0x1000, {0x26, 0x7F},         "1000 267f      BNE   $1081    ", 0x1002},
    {0x1000, {0x2F, 0x80},         "1000 2f80      BLE   $0f82    ", 0x1002},
    {0x1000, {0x05},               "1000 05        ASLD           ", 0x1001},
    {0x1000, {0x24, 0x00},         "1000 2400      BCC   $1002    ", 0x1002},
    {0xFFFF, {0x21, 0x01},         "ffff 2101      BRN   $0002    ", 0x10001},
    {0xFFFF, {0x7E, 0x12, 0x34},   "ffff 7e1234    JMP   $1234    ", 0x10002},
};

TEST(DisassemblerTest, Lines) {
  for (const LineCase& t : kLineCases) {
    test::FlatMemory f;
    f.Poke(static_cast<uint16_t>(t.address), t.bytes);
    // Old text must be replaced, not appended to. It is longer than a listing line, so a leftover
    // tail would fail as well.
    std::string line = "left over from the previous call";
    EXPECT_EQ(Disassemble(f.m(), t.address, line), t.next) << t.line;
    EXPECT_EQ(line, t.line);
  }
}

}  // namespace
}  // namespace korvane
