// Results and condition codes of the arithmetic, logic and shift groups,
// the branch conditions, and the addressing forms.
#include <gtest/gtest.h>

#include <vector>

#include "cpu/flat_memory.h"

namespace korvane {
namespace {

// Runs short machine-code snippets in a fresh FlatMemory and compares registers, memory, PC and
// condition codes with values worked out by hand. The table-driven tests share one pattern: poke
// the code, usually at 0x1000, set the CPU state, call ExecuteInstruction once per instruction,
// then check what changed. The last two tests run several instructions on one machine, so there
// each step starts from the memory and flags the one before it left behind. The one-letter names
// keep the expected flag sets short enough to fit in the tables.
constexpr uint8_t C = kFlagC, V = kFlagV, Z = kFlagZ, N = kFlagN, I = kFlagI, H = kFlagH;
// The register and memory rows start with both bits set, so an operation that rebuilds cc from the
// flags alone shows up as a mismatch. TAP is the exception, as it loads the whole byte: its row
// goes from 0xFF to 0x00.
constexpr uint8_t kTop = 0xC0;  // bits 6 and 7: no flag operation may touch them

// The first group of values is loaded before the run and the want group is compared after it.
// There is no column for SP, which starts at 0x3000 in each row. The code must run straight
// through, because the test expects PC to end just past its last byte.
struct RegisterCase {
  const char* name;
  std::vector<uint8_t> code;  // run instruction by instruction from 0x1000
  int instructions;
  uint8_t a, b;
  uint16_t x;
  uint8_t cc;
  uint8_t wantA, wantB;
  uint16_t wantX;
  uint8_t wantCc;
};

// Starting flags are often the opposite of the expected ones, so that a flag left alone can be
// told from one written. Shifts and rotates set V to N xor C: RORA of 0x00 with C set gives 0x80,
// so N = 1, C = 0 and V = 1. DAA corrects the sum before it: 0x45 + 0x38 = 0x7D, whose low digit
// is above 9, so 6 is added to reach 0x83. NEGB then NGCA negates D, with C as the borrow: 0x0001
// becomes 0xFFFF, while 0x0100 has no borrow and becomes 0xFF00.
const RegisterCase kRegisterCases[] = {
    // name                 code                      n  A     B     X       CC             A     B     X       CC
    {"ADDA overflow to 0",  {0x8B, 0x80},             1, 0x80, 0,    0,      kTop,          0x00, 0,    0,      kTop | C | V | Z},
    {"ADDA half carry",     {0x8B, 0x08},             1, 0x08, 0,    0,      kTop,          0x10, 0,    0,      kTop | H},
    {"ADCA adds carry",     {0x89, 0x00},             1, 0x0F, 0,    0,      kTop | C,      0x10, 0,    0,      kTop | H},
    {"ABA",                 {0x1B},                   1, 0x08, 0x08, 0,      kTop,          0x10, 0x08, 0,      kTop | H},
    {"SUBA borrow",         {0x80, 0x01},             1, 0x00, 0,    0,      kTop,          0xFF, 0,    0,      kTop | N | C},
    {"SUBA overflow",       {0x80, 0x01},             1, 0x80, 0,    0,      kTop,          0x7F, 0,    0,      kTop | V},
    {"SBCA subtracts C",    {0x82, 0x00},             1, 0x00, 0,    0,      kTop | C,      0xFF, 0,    0,      kTop | N | C},
    {"CMPA keeps A and H",  {0x81, 0x41},             1, 0x41, 0,    0,      kTop | H | C,  0x41, 0,    0,      kTop | H | Z},
    {"SBA",                 {0x10},                   1, 0x10, 0x20, 0,      kTop,          0xF0, 0x20, 0,      kTop | N | C},
    {"CBA",                 {0x11},                   1, 0x20, 0x10, 0,      kTop | N,      0x20, 0x10, 0,      kTop},
    {"ADDD into sign",      {0xC3, 0x00, 0x01},       1, 0x7F, 0xFF, 0,      kTop,          0x80, 0x00, 0,      kTop | N | V},
    {"ADDD carry out",      {0xC3, 0x00, 0x01},       1, 0xFF, 0xFF, 0,      kTop,          0x00, 0x00, 0,      kTop | Z | C},
    {"SUBD borrow",         {0x83, 0x00, 0x01},       1, 0x00, 0x00, 0,      kTop,          0xFF, 0xFF, 0,      kTop | N | C},
    {"CPX overflow",        {0x8C, 0x80, 0x00},       1, 0,    0,    0x0000, kTop,          0,    0,    0x0000, kTop | N | V | C},
    {"CPX equal",           {0x8C, 0x12, 0x34},       1, 0,    0,    0x1234, kTop | N,      0,    0,    0x1234, kTop | Z},
    {"ANDA keeps C",        {0x84, 0x0F},             1, 0xF3, 0,    0,      kTop | V | C,  0x03, 0,    0,      kTop | C},
    {"BITA keeps A",        {0x85, 0x80},             1, 0x80, 0,    0,      kTop,          0x80, 0,    0,      kTop | N},
    {"EORA to zero",        {0x88, 0x5A},             1, 0x5A, 0,    0,      kTop,          0x00, 0,    0,      kTop | Z},
    {"ORAB",                {0xCA, 0x80},             1, 0,    0x01, 0,      kTop,          0,    0x81, 0,      kTop | N},
    {"LDAA zero clears V",  {0x86, 0x00},             1, 0x55, 0,    0,      kTop | V | C,  0x00, 0,    0,      kTop | Z | C},
    {"LDD",                 {0xCC, 0x80, 0x01},       1, 0,    0,    0,      kTop | V,      0x80, 0x01, 0,      kTop | N},
    {"TAB",                 {0x16},                   1, 0x80, 0x00, 0,      kTop | V,      0x80, 0x80, 0,      kTop | N},
    {"TSTA clears V and C",   {0x4D},                   1, 0x80, 0,    0,      kTop | V | C,  0x80, 0,    0,      kTop | N},
    {"CLRB",                {0x5F},                   1, 0,    0x77, 0,      kTop | N | V | C, 0,  0,    0,      kTop | Z},
    {"COMA",                {0x43},                   1, 0x0F, 0,    0,      kTop,          0xF0, 0,    0,      kTop | N | C},
    {"NEGA of 0x80",        {0x40},                   1, 0x80, 0,    0,      kTop,          0x80, 0,    0,      kTop | N | V | C},
    {"NEGA of 0",           {0x40},                   1, 0x00, 0,    0,      kTop | C,      0x00, 0,    0,      kTop | Z},
    {"INCA into sign",      {0x4C},                   1, 0x7F, 0,    0,      kTop | C,      0x80, 0,    0,      kTop | N | V | C},
    {"DECA out of sign",    {0x4A},                   1, 0x80, 0,    0,      kTop,          0x7F, 0,    0,      kTop | V},
    {"RORA carry in",       {0x46},                   1, 0x00, 0,    0,      kTop | C,      0x80, 0,    0,      kTop | N | V},
    {"ASRA keeps sign",     {0x47},                   1, 0x81, 0,    0,      kTop,          0xC0, 0,    0,      kTop | N | C},
    {"LSRA last bit",       {0x44},                   1, 0x01, 0,    0,      kTop,          0x00, 0,    0,      kTop | Z | V | C},
    {"ASLA top bit",        {0x48},                   1, 0x80, 0,    0,      kTop,          0x00, 0,    0,      kTop | Z | V | C},
    {"ROLA carry in",       {0x49},                   1, 0x40, 0,    0,      kTop | C,      0x81, 0,    0,      kTop | N | V},
    {"LSRD",                {0x04},                   1, 0x00, 0x01, 0,      kTop | N,      0x00, 0x00, 0,      kTop | Z | V | C},
    {"ASLD",                {0x05},                   1, 0x40, 0x00, 0,      kTop,          0x80, 0x00, 0,      kTop | N | V},
    {"DEX keeps N, clears Z", {0x09},                 1, 0,    0,    0x0000, kTop | N | Z,  0,    0,    0xFFFF, kTop | N},
    // MUL: C is bit 7 of B, the rounding bit of the fraction in A; N, Z, V, H and I keep their values.
    {"MUL 80 x 02, B clear",  {0x3D},                 1, 0x80, 0x02, 0,      kTop | C,      0x01, 0x00, 0,      kTop},
    {"MUL FF x FF, B below 80", {0x3D},               1, 0xFF, 0xFF, 0,      kTop | N | Z | V, 0xFE, 0x01, 0,    kTop | N | Z | V},
    {"MUL 0C x 0D rounds up", {0x3D},                 1, 0x0C, 0x0D, 0,      kTop | N,      0x00, 0x9C, 0,      kTop | N | C},
    {"MUL zero keeps Z",      {0x3D},                 1, 0x00, 0x55, 0,      kTop | N,      0x00, 0x00, 0,      kTop | N},
    {"MUL then ADCA #0 rounds", {0x3D, 0x89, 0x00},   2, 0x0C, 0x0D, 0,      kTop,          0x01, 0x9C, 0,      kTop},
    {"DAA after 45+38",     {0x8B, 0x38, 0x19},       2, 0x45, 0,    0,      kTop,          0x83, 0,    0,      kTop | N | V},
    {"DAA after 99+61",     {0x8B, 0x61, 0x19},       2, 0x99, 0,    0,      kTop,          0x60, 0,    0,      kTop | C | V},
    {"DAA after 58+47",     {0x8B, 0x47, 0x19},       2, 0x58, 0,    0,      kTop,          0x05, 0,    0,      kTop | C | V},
    {"TAP then TPA",        {0x06, 0x07},             2, 0x00, 0,    0,      0xFF,          0x00, 0,    0,      0x00},
    {"TPA reads all bits",  {0x07},                   1, 0x00, 0,    0,      0xD5,          0xD5, 0,    0,      0xD5},
    {"INX wraps",           {0x08},                   1, 0,    0,    0xFFFF, kTop | N,      0,    0,    0x0000, kTop | N | Z},
    {"DEX",                 {0x09},                   1, 0,    0,    0x0001, kTop,          0,    0,    0x0000, kTop | Z},
    {"ABX wraps",           {0x3A},                   1, 0,    0x20, 0xFFF0, kTop | Z,      0,    0x20, 0x0010, kTop | Z},
    {"flag setters",        {0x0D, 0x0B, 0x0F, 0x0C}, 4, 0,    0,    0,      kTop,          0,    0,    0,      kTop | V | I},
    // The undocumented opcodes.
    {"CLB touches no flag", {0x00},                   1, 0x12, 0x34, 0,      kTop | N | C,  0x12, 0x00, 0,      kTop | N | C},
    {"SEXA with C",         {0x02},                   1, 0x12, 0,    0,      kTop | C,      0xFF, 0,    0,      kTop | C},
    {"SEXA without C",      {0x02},                   1, 0x12, 0,    0,      kTop | N,      0x00, 0,    0,      kTop | N},
    {"SETA",                {0x03},                   1, 0x00, 0,    0,      kTop | Z,      0xFF, 0,    0,      kTop | Z},
    {"SCBA borrows C",      {0x12},                   1, 0x10, 0x0F, 0,      kTop | C,      0x00, 0x0F, 0,      kTop | Z},
    {"S1BA",                {0x13},                   1, 0x00, 0x00, 0,      kTop,          0xFF, 0x00, 0,      kTop | N | C},
    {"TCAB keeps C",        {0x14},                   1, 0x80, 0x00, 0,      kTop | C,      0x80, 0x7F, 0,      kTop | V | C},
    {"TCAB at 1C",          {0x1C},                   1, 0x01, 0x55, 0,      kTop,          0x01, 0x00, 0,      kTop | Z},
    {"TCBA",                {0x15},                   1, 0x55, 0x00, 0,      kTop,          0xFF, 0x00, 0,      kTop | N},
    {"1D of B = 0 clears C", {0x1D},                  1, 0x55, 0x00, 0,      kTop | C,      0xFF, 0x00, 0,      kTop | N},
    {"1D of B > 0 sets C",  {0x1D},                   1, 0x55, 0x05, 0,      kTop,          0x04, 0x05, 0,      kTop | C},
    {"ABA at 18 keeps H, C", {0x18},                  1, 0x7F, 0x01, 0,      kTop | H | C,  0x80, 0x01, 0,      kTop | H | N | V | C},
    {"ABA at 1A sets no H", {0x1A},                   1, 0x08, 0x08, 0,      kTop,          0x10, 0x08, 0,      kTop},
    {"TAB at 1E keeps C",   {0x1E},                   1, 0x00, 0x55, 0,      kTop | V | C,  0x00, 0x00, 0,      kTop | Z | C},
    {"TBAC sets C",         {0x1F},                   1, 0x00, 0x80, 0,      kTop | V,      0x80, 0x80, 0,      kTop | N | C},
    {"NGTA: NEG's flags",   {0x41},                   1, 0x80, 0,    0,      kTop,          0x80, 0,    0,      kTop | N | V | C},
    {"NGTB of 0",           {0x51},                   1, 0,    0x00, 0,      kTop | C,      0,    0x00, 0,      kTop | Z},
    {"NGCA without C",      {0x42},                   1, 0x01, 0,    0,      kTop,          0xFF, 0,    0,      kTop | N | C},
    {"NGCA with C",         {0x42},                   1, 0x01, 0,    0,      kTop | C,      0xFE, 0,    0,      kTop | N | C},
    {"NGCB of 0 with C",    {0x52},                   1, 0,    0x00, 0,      kTop | C,      0,    0xFF, 0,      kTop | N | C},
    {"NGCB of 0 without C", {0x52},                   1, 0,    0x00, 0,      kTop,          0,    0x00, 0,      kTop | Z},
    {"NEGB, NGCA negate D", {0x50, 0x42},             2, 0x00, 0x01, 0,      kTop,          0xFF, 0xFF, 0,      kTop | N | C},
    {"NEGB, NGCA of 0100",  {0x50, 0x42},             2, 0x01, 0x00, 0,      kTop,          0xFF, 0x00, 0,      kTop | N | C},
    {"LSRA at 45",          {0x45},                   1, 0x01, 0,    0,      kTop,          0x00, 0,    0,      kTop | Z | V | C},
    {"DCA out of sign",     {0x4B},                   1, 0x80, 0,    0,      kTop,          0x7F, 0,    0,      kTop | V | C},
    {"DCB of 0 clears C",   {0x5B},                   1, 0,    0x00, 0,      kTop | C,      0,    0xFF, 0,      kTop | N},
    {"87 loads FF into A",  {0x87, 0x55},             1, 0x12, 0,    0,      kTop | Z | V | C, 0xFF, 0,  0,      kTop | N | C},
    {"C7 loads FF into B",  {0xC7, 0x55},             1, 0,    0x12, 0,      kTop,          0,    0xFF, 0,      kTop | N},
    {"8F tests S",          {0x8F, 0x01, 0x02},       1, 0,    0,    0,      kTop | N | V,  0,    0,    0,      kTop},
    {"CD tests D",          {0xCD, 0x01, 0x02},       1, 0,    0,    0,      kTop | V,      0,    0,    0,      kTop | Z},
    {"CF tests X",          {0xCF, 0x01, 0x02},       1, 0,    0,    0x8000, kTop,          0,    0,    0x8000, kTop | N},
};

// The undocumented read-modify-write opcodes on memory, indexed (X =
// 0x2000, offset 5) and extended (0x2005).
struct MemoryCase {
  const char* name;
  std::vector<uint8_t> code;
  // Here before and after are the byte at 0x2005, while cc and wantCc are the flags on either side
  // of the single instruction.
  uint8_t cc, before, after, wantCc;
};

// Both forms must reach the same byte, take the same six cycles and write the result back to where
// it was read.
TEST(InstructionTest, UndocumentedMemoryForms) {
  // NGC computes 0 - byte - C, so 0x01 gives 0xFF with C clear and 0xFE with C set. In the DC rows
  // C tells whether the byte was nonzero before the decrement: 0x00 becomes 0xFF with C clear, and
  // 0x01 becomes 0x00 with C set.
  const MemoryCase cases[] = {
      {"NGC indexed, C clear",  {0x62, 0x05},       kTop,     0x01, 0xFF, kTop | N | C},
      {"NGC extended, C set",   {0x72, 0x20, 0x05}, kTop | C, 0x01, 0xFE, kTop | N | C},
      {"NGC extended, 0 and C", {0x72, 0x20, 0x05}, kTop | C, 0x00, 0xFF, kTop | N | C},
      {"NGT indexed",           {0x61, 0x05},       kTop,     0x80, 0x80, kTop | N | V | C},
      {"NGT extended",          {0x71, 0x20, 0x05}, kTop | C, 0x00, 0x00, kTop | Z},
      {"LSR indexed at 65",     {0x65, 0x05},       kTop,     0x03, 0x01, kTop | V | C},
      {"LSR extended at 75",    {0x75, 0x20, 0x05}, kTop,     0x80, 0x40, kTop},
      {"DC indexed",            {0x6B, 0x05},       kTop,     0x00, 0xFF, kTop | N},
      {"DC extended",           {0x7B, 0x20, 0x05}, kTop,     0x01, 0x00, kTop | Z | C},
  };
  for (const MemoryCase& t : cases) {
    SCOPED_TRACE(t.name);
    test::FlatMemory f;
    // Poke takes an initializer_list, which cannot be made from a vector, so the code goes in one
    // byte at a time.
    for (size_t i = 0; i < t.code.size(); ++i) f.Poke(static_cast<uint16_t>(0x1000 + i), {t.code[i]});
    f.Poke(0x2005, {t.before});
    // The order is A, B, X, SP, PC, CC. X = 0x2000 serves the indexed rows, whose offset byte 0x05
    // leads to 0x2005; the extended rows carry the address in their code and ignore X.
    f.cpu() = CpuState{0, 0, 0x2000, 0x3000, 0x1000, t.cc};
    EXPECT_EQ(ExecuteInstruction(f.m()), 6);
    EXPECT_EQ(f.Peek(0x2005), t.after);
    EXPECT_EQ(f.cpu().cc, t.wantCc);
    // Two bytes for the indexed form and three for the extended one, so a wrong operand length
    // shows up here even if the result happens to be right.
    EXPECT_EQ(f.cpu().pc, 0x1000 + t.code.size());
  }
}

// Checks A, B, X and all eight bits of cc after every row, including the registers an instruction
// should leave alone. For example, CBA must set the flags from 0x20 - 0x10 and still leave A at
// 0x20.
TEST(InstructionTest, ResultsAndFlags) {
  for (const RegisterCase& t : kRegisterCases) {
    SCOPED_TRACE(t.name);
    test::FlatMemory f;
    for (size_t i = 0; i < t.code.size(); ++i) f.Poke(static_cast<uint16_t>(0x1000 + i), {t.code[i]});
    f.cpu() = CpuState{t.a, t.b, t.x, 0x3000, 0x1000, t.cc};
    // A count of 0 means that nothing ran, which would make the comparisons below pointless.
    // ASSERT leaves the whole test, so a failure here also skips the remaining rows.
    for (int i = 0; i < t.instructions; ++i) ASSERT_GT(ExecuteInstruction(f.m()), 0);
    EXPECT_EQ(f.cpu().a, t.wantA);
    EXPECT_EQ(f.cpu().b, t.wantB);
    EXPECT_EQ(f.cpu().x, t.wantX);
    EXPECT_EQ(f.cpu().cc, t.wantCc);
    // This also covers opcodes that ignore their operand bytes but must still step over them: 0x8F
    // only tests S, yet PC has to end at 0x1003.
    EXPECT_EQ(f.cpu().pc, 0x1000 + t.code.size());
  }
}

// Whether the branch is taken must follow from opcode and cc alone; the offset is the same for
// every row.
struct BranchCase {
  uint8_t opcode;
  uint8_t cc;
  bool taken;
};

// Each even opcode and the odd one after it test opposite conditions. The signed branches compare
// N with V: 0x2C is taken with both set and not with N alone, and 0x2D is taken with V alone. 0x2E
// also needs Z clear, and 0x2F is its reverse, taken when Z is set or N and V differ. 0x21 is not
// taken even with every bit of cc set.
const BranchCase kBranchCases[] = {
    {0x20, 0, true},      {0x21, 0xFF, false},
    {0x22, 0, true},      {0x22, C, false},     {0x22, Z, false},
    {0x23, C, true},      {0x23, Z, true},      {0x23, 0, false},
    {0x24, 0, true},      {0x24, C, false},     {0x25, C, true},  {0x25, 0, false},
    {0x26, 0, true},      {0x26, Z, false},     {0x27, Z, true},  {0x27, 0, false},
    {0x28, 0, true},      {0x28, V, false},     {0x29, V, true},  {0x29, 0, false},
    {0x2A, 0, true},      {0x2A, N, false},     {0x2B, N, true},  {0x2B, 0, false},
    {0x2C, N | V, true},  {0x2C, N, false},     {0x2D, V, true},  {0x2D, 0, false},
    {0x2E, 0, true},      {0x2E, N | V, true},  {0x2E, Z, false}, {0x2E, N, false},
    {0x2F, Z, true},      {0x2F, N, true},      {0x2F, 0, false}, {0x2F, N | V, false},
};

// The offset counts from the byte after the two-byte instruction: 0x1000 + 2 + 0x10 = 0x1012 when
// taken, 0x1002 when not. Both outcomes cost three cycles, and testing the flags must not change
// them.
TEST(InstructionTest, BranchConditions) {
  for (const BranchCase& t : kBranchCases) {
    // The casts to int make the values print as hex numbers; a uint8_t would be streamed as a
    // character.
    SCOPED_TRACE(testing::Message() << std::hex << "opcode " << int{t.opcode} << " cc " << int{t.cc});
    test::FlatMemory f;
    f.Poke(0x1000, {t.opcode, 0x10});
    f.cpu().pc = 0x1000;
    f.cpu().cc = t.cc;
    EXPECT_EQ(ExecuteInstruction(f.m()), 3);
    EXPECT_EQ(f.cpu().pc, t.taken ? 0x1012 : 0x1002);
    EXPECT_EQ(f.cpu().cc, t.cc);
  }
}

// The offset is kept as the raw byte from the code, so 0x80 and above stand for negative
// distances.
struct TargetCase {
  uint16_t at;
  uint8_t offset;
  uint16_t target;
};

// Uses 0x20, which branches whatever the flags are, so cc need not be set and only the address
// arithmetic is tested.
TEST(InstructionTest, BranchTargetsWrap) {
  // The offset is sign-extended and added to the next address modulo 0x10000. At 0x1000, 0x7F and
  // 0x80 are the farthest reaches: 0x1002 + 127 = 0x1081 and 0x1002 - 128 = 0x0F82. From 0xFFFE
  // the next address is already 0x0000, so 0x10 leads to 0x0010; from 0x0002, 0x0004 - 16 wraps
  // down to 0xFFF4.
  const TargetCase cases[] = {
      {0x1000, 0xFE, 0x1000}, {0x1000, 0x7F, 0x1081}, {0x1000, 0x80, 0x0F82},
      {0xFFFE, 0x10, 0x0010}, {0x0002, 0xF0, 0xFFF4},
  };
  for (const TargetCase& t : cases) {
    test::FlatMemory f;
    f.Poke(t.at, {0x20, t.offset});
    f.cpu().pc = t.at;
    ExecuteInstruction(f.m());
    EXPECT_EQ(f.cpu().pc, t.target) << std::hex << t.at << " " << int{t.offset};
  }
}

// Every row loads A, each through a different way of forming the address. The addresses differ
// from row to row, but the same marker byte is placed at each of them.
TEST(InstructionTest, AddressingFormsReachTheSameOperand) {
  struct Form {
    const char* name;
    std::vector<uint8_t> code;
    uint16_t x;
    uint16_t operandAt;
  };
  // The direct form supplies only the low address byte, with a high byte of zero. The indexed form
  // adds its offset to X in 16 bits, so 0xFFFF + 0x02 reaches 0x0001.
  const Form forms[] = {
      {"direct", {0x96, 0x40}, 0, 0x0040},
      {"indexed", {0xA6, 0x10}, 0x2000, 0x2010},
      {"indexed wraps", {0xA6, 0x02}, 0xFFFF, 0x0001},
      {"extended", {0xB6, 0x45, 0x67}, 0, 0x4567},
  };
  for (const Form& t : forms) {
    SCOPED_TRACE(t.name);
    test::FlatMemory f;
    for (size_t i = 0; i < t.code.size(); ++i) f.Poke(static_cast<uint16_t>(0x1000 + i), {t.code[i]});
    // RAM starts out zeroed, so apart from the few code bytes 0x9C is found only at the intended
    // address, and reading elsewhere leaves a different value in A.
    f.Poke(t.operandAt, {0x9C});
    f.cpu().pc = 0x1000;
    f.cpu().x = t.x;
    ExecuteInstruction(f.m());
    EXPECT_EQ(f.cpu().a, 0x9C);
  }
}

// Follows two words through memory to show that the high byte sits at the lower address, and where
// the second byte goes at the end of the address space and at the end of page zero.
TEST(InstructionTest, SixteenBitOperandsAreBigEndianAndWrap) {
  test::FlatMemory f;
  // The order matters: STD saves the first word before the last LDD overwrites D, and STX must run
  // before that LDD reads its word back.
  f.Poke(0x1000, {0xFC, 0xFF, 0xFF,    // LDD $FFFF: low byte from 0x0000
                  0xFD, 0x20, 0x00,    // STD $2000
                  0xDF, 0xFF,          // STX /$FF: second byte at 0x0100
                  0xDC, 0xFF});        // LDD /$FF: and read back from there, not from 0x0000
  // The word at 0xFFFF has its high byte here and its low byte at 0x0000, so the first LDD yields
  // 0xABCD.
  f.Poke(0xFFFF, {0xAB});
  f.Poke(0x0000, {0xCD});
  f.cpu().pc = 0x1000;
  f.cpu().x = 0x1357;
  for (int i = 0; i < 4; ++i) ExecuteInstruction(f.m());
  // A and B now hold the word from the last load, which is X split into 0x13 and 0x57.
  EXPECT_EQ(f.cpu().a, 0x13);
  EXPECT_EQ(f.cpu().b, 0x57);
  // The first load can only be checked through this copy, since D has been reloaded since.
  EXPECT_EQ(f.Peek(0x2000), 0xAB);
  EXPECT_EQ(f.Peek(0x2001), 0xCD);
  EXPECT_EQ(f.Peek(0x00FF), 0x13);
  // Needed besides the check of B: if the store and the load both wrapped to 0x0000, B would still
  // come back as 0x57.
  EXPECT_EQ(f.Peek(0x0100), 0x57);
}

// Each instruction inherits the flags of the one before, so cc is checked after every step and not
// just at the end.
TEST(InstructionTest, MemoryFormsModifyInPlace) {
  test::FlatMemory f;
  f.Poke(0x1000, {0x7C, 0x20, 0x00,    // INC $2000
                  0x68, 0x01,          // ASL $01,X
                  0x6F, 0x02,          // CLR $02,X
                  0x7D, 0x20, 0x01});  // TST $2001
  // These bytes serve INC, ASL and CLR in turn; TST then reads the second one again, after ASL has
  // changed it.
  f.Poke(0x2000, {0x7F, 0x81, 0x55});
  f.cpu().pc = 0x1000;
  f.cpu().x = 0x2000;
  f.cpu().cc = kTop;
  ExecuteInstruction(f.m());
  EXPECT_EQ(f.Peek(0x2000), 0x80);
  // 0x7F + 1 = 0x80 passes from the largest positive value to the most negative one, which sets N
  // and V. C was clear and stays clear.
  EXPECT_EQ(f.cpu().cc, kTop | N | V);
  ExecuteInstruction(f.m());
  // 0x81 shifted left is 0x102: the top bit moves into C and 0x02 stays. N is clear while C is
  // set, so V is set too.
  EXPECT_EQ(f.Peek(0x2001), 0x02);
  EXPECT_EQ(f.cpu().cc, kTop | V | C);
  ExecuteInstruction(f.m());
  EXPECT_EQ(f.Peek(0x2002), 0x00);
  // CLR has to clear the V and C that ASL left behind, as well as setting Z.
  EXPECT_EQ(f.cpu().cc, kTop | Z);
  ExecuteInstruction(f.m());
  // TST finds 0x02, neither zero nor negative, so the Z left by CLR must go.
  EXPECT_EQ(f.cpu().cc, kTop);
}

}  // namespace
}  // namespace korvane
