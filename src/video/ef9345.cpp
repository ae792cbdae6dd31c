// The EF9345 command engine. The processor never touches the video memory:
// it loads operands into R1..R7, a command into R0, and the chip does the
// access at once here. Only the busy count remembers how long the real chip
// would have taken.
//
// Addresses: a position's second and third bytes lie 2048 and 4096 bytes
// further on; from the upper districts that runs past the 16 KB. Korvane
// wraps every such access within the memory (address & 0x3FFF), both here
// and in the renderer, so the last districts pair with the first ones and
// no access ever leaves the array.
#include "video/ef9345.h"

#include <array>
#include <iterator>

#include "core/machine.h"

namespace korvane {
namespace {

constexpr int kAddressMask = kEf9345MemorySize - 1;
constexpr int kRomAddressMask = 8192 - 1;
constexpr int kLastColumn = 39;
constexpr int kMovePositions = 1280;
constexpr int kFlagDownRow = 25;
constexpr int kBusyPerRow = 416;

enum class Op : uint8_t {
  kWrite,      // R1, R2, R3 into the position's bytes
  kRead,       // the position's bytes into R1, R2, R3
  kKrlWrite,   // R1 and this character's attribute nibble of R3
  kKrlRead,    // R1 and the whole shared attribute byte into R3
  kIndWrite,   // R1 into an indirect register
  kIndRead,    // an indirect register into R1
  kRomRead,    // character ROM byte into R1
  kRowStep,    // INY
  kMove,       // MVB, MVD, MVT
};

enum class Ptr : uint8_t { kMain, kAux, kNone };

enum class Step : uint8_t {
  kNone,
  kColumn,          // column step of the pointer
  kColumnThenRow,   // and a row step when the column wrapped to 0
  kEightyColumn,    // KRL: odd district first, then the next column
};

struct Command {
  uint8_t code;
  Op op;
  Ptr pointer;
  int8_t count;  // bytes per position; for IND, the register index
  Step step;
  int busy;      // value the busy count takes (moves compute their own)
};

constexpr Command kCommands[] = {
    // code  operation       pointer     n  step                 busy
    {0x00, Op::kWrite,    Ptr::kMain, 3, Step::kNone,          16},  // KRF
    {0x01, Op::kWrite,    Ptr::kMain, 3, Step::kColumn,        16},
    {0x02, Op::kWrite,    Ptr::kMain, 2, Step::kNone,          22},  // KRG
    {0x03, Op::kWrite,    Ptr::kMain, 2, Step::kColumn,        22},
    {0x08, Op::kRead,     Ptr::kMain, 3, Step::kNone,          30},  // KRF
    {0x09, Op::kRead,     Ptr::kMain, 3, Step::kColumn,        30},
    {0x0A, Op::kRead,     Ptr::kMain, 2, Step::kNone,          30},  // KRG
    {0x0B, Op::kRead,     Ptr::kMain, 2, Step::kColumn,        30},
    {0x30, Op::kWrite,    Ptr::kMain, 1, Step::kNone,          16},  // OCT
    {0x31, Op::kWrite,    Ptr::kMain, 1, Step::kColumnThenRow, 16},
    {0x34, Op::kWrite,    Ptr::kAux,  1, Step::kNone,          16},
    {0x35, Op::kWrite,    Ptr::kAux,  1, Step::kColumn,        16},
    {0x38, Op::kRead,     Ptr::kMain, 1, Step::kNone,          18},
    {0x39, Op::kRead,     Ptr::kMain, 1, Step::kColumnThenRow, 18},
    {0x3C, Op::kRead,     Ptr::kAux,  1, Step::kNone,          18},
    {0x3D, Op::kRead,     Ptr::kAux,  1, Step::kColumn,        18},
    {0x50, Op::kKrlWrite, Ptr::kMain, 1, Step::kNone,          50},  // KRL
    {0x51, Op::kKrlWrite, Ptr::kMain, 1, Step::kEightyColumn,  50},
    {0x58, Op::kKrlRead,  Ptr::kMain, 1, Step::kNone,          46},
    {0x59, Op::kKrlRead,  Ptr::kMain, 1, Step::kEightyColumn,  46},
    {0x81, Op::kIndWrite, Ptr::kNone, kTgs, Step::kNone,        8},  // IND
    {0x82, Op::kIndWrite, Ptr::kNone, kMat, Step::kNone,        8},
    {0x83, Op::kIndWrite, Ptr::kNone, kPat, Step::kNone,        8},
    {0x84, Op::kIndWrite, Ptr::kNone, kDor, Step::kNone,        8},
    {0x87, Op::kIndWrite, Ptr::kNone, kRor, Step::kNone,        8},
    {0x88, Op::kRomRead,  Ptr::kMain, 0, Step::kNone,          14},
    {0x89, Op::kIndRead,  Ptr::kNone, kTgs, Step::kNone,       14},
    {0x8A, Op::kIndRead,  Ptr::kNone, kMat, Step::kNone,       14},
    {0x8B, Op::kIndRead,  Ptr::kNone, kPat, Step::kNone,       14},
    {0x8C, Op::kIndRead,  Ptr::kNone, kDor, Step::kNone,       14},
    {0x8F, Op::kIndRead,  Ptr::kNone, kRor, Step::kNone,       14},
    {0xB0, Op::kRowStep,  Ptr::kMain, 0, Step::kNone,           8},  // INY
    {0xD5, Op::kMove,     Ptr::kNone, 1, Step::kNone,           0},  // MVB
    {0xD6, Op::kMove,     Ptr::kNone, 1, Step::kNone,           0},
    {0xD9, Op::kMove,     Ptr::kNone, 1, Step::kNone,           0},
    {0xDA, Op::kMove,     Ptr::kNone, 1, Step::kNone,           0},
    {0xE5, Op::kMove,     Ptr::kNone, 2, Step::kNone,           0},  // MVD
    {0xE6, Op::kMove,     Ptr::kNone, 2, Step::kNone,           0},
    {0xE9, Op::kMove,     Ptr::kNone, 2, Step::kNone,           0},
    {0xEA, Op::kMove,     Ptr::kNone, 2, Step::kNone,           0},
    {0xF5, Op::kMove,     Ptr::kNone, 3, Step::kNone,           0},  // MVT
    {0xF6, Op::kMove,     Ptr::kNone, 3, Step::kNone,           0},
    {0xF9, Op::kMove,     Ptr::kNone, 3, Step::kNone,           0},
    {0xFA, Op::kMove,     Ptr::kNone, 3, Step::kNone,           0},
};

// kCommands' entry of each code, or -1: one load per command instead of a
// scan of the table.
constexpr std::array<int8_t, 256> MakeCommandIndex() {
  std::array<int8_t, 256> index{};
  index.fill(-1);
  for (size_t i = 0; i < std::size(kCommands); ++i) index[kCommands[i].code] = static_cast<int8_t>(i);
  return index;
}
constexpr std::array<int8_t, 256> kCommandIndex = MakeCommandIndex();

const Command* FindCommand(uint8_t code) {
  const int i = kCommandIndex[code];
  return i < 0 ? nullptr : &kCommands[i];
}

// Register indexes of a pointer's row and column.
int RowRegister(Ptr p) { return p == Ptr::kMain ? kR6 : kR4; }
int ColumnRegister(Ptr p) { return p == Ptr::kMain ? kR7 : kR5; }

int PointerAddress(const Ef9345State& s, Ptr p) {
  return Ef9345Address(s.registers[RowRegister(p)], s.registers[ColumnRegister(p)]);
}

uint8_t& PositionByte(Ef9345State& s, int address, int k) {
  return s.memory[(address + k * kEf9345DistrictSize) & kAddressMask];
}

// Columns run 0..39 and wrap; a column already past 39 comes back at
// x - 39. Stepping a pointer that started the command at column 39 raises
// the alarm.
void ColumnStep(Ef9345State& s, Ptr p) {
  uint8_t& x = s.registers[ColumnRegister(p)];
  int column = x & 0x3F;
  column = column + 1 <= kLastColumn ? column + 1 : column - kLastColumn;
  x = static_cast<uint8_t>((x & 0xC0) | column);
  if (p == Ptr::kMain ? s.mainColumn39 : s.auxiliaryColumn39) s.alarm = true;
}

// Rows 8..31 form the scrolling page, so the row after 31 is 8.
void RowStep(Ef9345State& s) {
  uint8_t& y = s.registers[kR6];
  int row = (y & 0x1F) + 1;
  if (row == 32) row = 8;
  y = static_cast<uint8_t>((y & 0xE0) | row);
}

void DoStep(Ef9345State& s, Ptr p, Step step) {
  switch (step) {
    case Step::kNone:
      break;
    case Step::kColumn:
      ColumnStep(s, p);
      break;
    case Step::kColumnThenRow:
      ColumnStep(s, p);
      if ((s.registers[ColumnRegister(p)] & 0x3F) == 0) RowStep(s);
      break;
    case Step::kEightyColumn: {
      uint8_t& x = s.registers[kR7];
      if (!(x & 0x80)) {
        x |= 0x80;
      } else {
        x &= 0x7F;
        ColumnStep(s, Ptr::kMain);
      }
      break;
    }
  }
}

// The two districts of a pair share one attribute byte; the even one owns
// its high nibble, the odd one its low nibble. Both name the same byte.
uint8_t& SharedAttribute(Ef9345State& s, int address) {
  return PositionByte(s, address, (address & 0x800) ? 1 : 2);
}

void Move(Ef9345State& s, uint8_t code, int bytes) {
  int direction = code & 0x0F;
  bool fromMain = direction == 0x5 || direction == 0x6;
  bool stopsAtRowEnd = direction == 0x5 || direction == 0x9;
  Ptr source = fromMain ? Ptr::kMain : Ptr::kAux;
  Ptr destination = fromMain ? Ptr::kAux : Ptr::kMain;
  s.busyCount = 8;
  for (int i = 0; i < kMovePositions; ++i) {
    int from = PointerAddress(s, source);
    int to = PointerAddress(s, destination);
    for (int k = 0; k < bytes; ++k) PositionByte(s, to, k) = PositionByte(s, from, k);
    s.busyCount += 16 * bytes;
    ColumnStep(s, source);
    ColumnStep(s, destination);
    if ((s.registers[kR5] & 0x3F) == 0 && stopsAtRowEnd) return;
    if ((s.registers[kR7] & 0x3F) == 0) {
      if (stopsAtRowEnd) return;
      RowStep(s);
    }
  }
}

void Run(Machine& m, const Command& c) {
  Ef9345State& s = m.ef9345;
  uint8_t* r = s.registers.data();
  int address = c.pointer == Ptr::kNone ? 0 : PointerAddress(s, c.pointer);
  switch (c.op) {
    case Op::kWrite:
      for (int k = 0; k < c.count; ++k) PositionByte(s, address, k) = r[kR1 + k];
      break;
    case Op::kRead:
      for (int k = 0; k < c.count; ++k) r[kR1 + k] = PositionByte(s, address, k);
      break;
    case Op::kKrlWrite: {
      PositionByte(s, address, 0) = r[kR1];
      uint8_t& attribute = SharedAttribute(s, address);
      uint8_t owned = (address & 0x800) ? 0x0F : 0xF0;
      attribute = static_cast<uint8_t>((attribute & ~owned) | (r[kR3] & owned));
      break;
    }
    case Op::kKrlRead:
      r[kR1] = PositionByte(s, address, 0);
      r[kR3] = SharedAttribute(s, address);
      break;
    case Op::kIndWrite:
      r[c.count] = r[kR1];
      Ef9345DisplaySetup(m);
      break;
    case Op::kIndRead:
      r[kR1] = r[c.count];
      break;
    case Op::kRomRead: {
      // The ROM has no fourth district bit: Y bit 5 plays no part.
      const std::vector<uint8_t>& rom = m.roms.ef9345Charset;
      int romAddress = address & kRomAddressMask;
      r[kR1] = romAddress < static_cast<int>(rom.size()) ? rom[romAddress] : 0;
      break;
    }
    case Op::kRowStep:
      RowStep(s);
      break;
    case Op::kMove:
      Move(s, c.code, c.count);
      return;  // the move has set the busy count itself
  }
  DoStep(s, c.pointer, c.step);
  s.busyCount = c.busy;
}

}  // namespace

int Ef9345Address(uint8_t y, uint8_t x) {
  int row = y & 0x1F;
  if (row < 8) row = y & 1;  // rows 2..7 fold onto rows 0 and 1
  return (x & 0x3F) | (row << 6) | ((x & 0x80) << 4) | ((x & 0x40) << 6) | ((y & 0x20) << 8);
}

uint8_t Ef9345ComputeStatus(const Ef9345State& s) {
  return static_cast<uint8_t>((s.busyCount > 0 ? 0x80 : 0) | (s.alarm ? 0x40 : 0) |
                              (s.mainColumn39 ? 0x20 : 0) | (s.auxiliaryColumn39 ? 0x10 : 0) |
                              (s.displayFlag ? 0x04 : 0));
}

void Ef9345Execute(Machine& m) {
  Ef9345State& s = m.ef9345;
  ++m.frame.cache.ef9345Epoch;
  uint8_t code = s.registers[kR0];
  s.alarm = false;
  s.mainColumn39 = false;
  s.auxiliaryColumn39 = false;
  if ((code & 0xF0) == 0x30 && (s.registers[kR5] & 0x3F) == kLastColumn) s.auxiliaryColumn39 = true;
  if (code < 0x80 && (s.registers[kR7] & 0x3F) == kLastColumn) s.mainColumn39 = true;
  if (const Command* c = FindCommand(code)) Run(m, *c);
}

uint8_t Ef9345Read(Machine& m, int address) {
  Ef9345State& s = m.ef9345;
  s.status = Ef9345ComputeStatus(s);
  int index = address & 7;
  uint8_t value = index == 0 ? s.status : s.registers[index];
  if (address & 8) Ef9345Execute(m);
  return value;
}

void Ef9345Write(Machine& m, int address, uint8_t value) {
  m.ef9345.registers[address & 7] = value;
  if (address & 8) Ef9345Execute(m);
}

// The display flag is down for the row after the picture; each picture
// row's memory fetches keep the chip busy for a while.
void Ef9345ScanRow(Machine& m, int row) {
  Ef9345State& s = m.ef9345;
  s.displayFlag = row != kFlagDownRow;
  if (row >= 0 && row < kFlagDownRow) s.busyCount = kBusyPerRow;
}

void Ef9345Reset(Machine& m) {
  Ef9345State& s = m.ef9345;
  ++m.frame.cache.ef9345Epoch;
  s.memory.fill(0);
  BuildAccentSets(m);
  s.registers.fill(0);
  s.alarm = false;
  s.mainColumn39 = false;
  s.auxiliaryColumn39 = false;
  s.displayFlag = false;
  s.status = 0;
  s.doubling.fill(0);
  s.doublingAbove.fill(0);
  Ef9345DisplaySetup(m);
  s.busyCount = 0;
}

}  // namespace korvane
