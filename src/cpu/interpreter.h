// The MC6803 interpreter: one switch over the opcode byte, on a local copy
// of the registers so they live in host registers for the whole instruction
// instead of being reloaded after every memory store. It lives in a header
// so the scheduler can run it in its own loop and keep the registers local
// across a whole batch of instructions.
#pragma once

#include "core/portable.h"
#include <cstdint>

#include "core/machine.h"
#include "cpu/interrupts.h"
#include "cpu/opcode_table.h"
#include "cpu/stacking.h"

// The interpreter object must dissolve into host registers: anything left
// out of line would pin it in memory and make every access a load/store.
#define KORVANE_INLINE [[gnu::always_inline]] inline

namespace korvane {
namespace interpreter {

constexpr uint8_t kNZ = kFlagN | kFlagZ;
constexpr uint8_t kVC = kFlagV | kFlagC;
// Carry into the top bit XOR carry out of it, for sums and differences
// alike (a borrow shows up as the bit above the result being set).
constexpr uint8_t Overflow8(unsigned a, unsigned m, unsigned r) {
  return ((a ^ m ^ r ^ (r >> 1)) >> 6) & kFlagV;
}

// An address of the direct addressing mode: 0x00..0xFF. Converts to a
// plain address wherever one is wanted (JSR, the jump target).
struct DirectAddress {
  unsigned value;
  constexpr operator unsigned() const { return value; }
};

// The registers as the interpreter holds them: full-width integers, each
// kept within its register's range, so that every one gets a host register
// of its own instead of being packed with its neighbours.
//
// N and Z are kept as the result that set them, since most instructions set
// them and few read them: N is bit 7 of `n`, Z means `z` is 0. The N and Z
// bits of `cc` stay clear; Cc() puts the whole register together.
struct Registers {
  unsigned a, b, x, sp, pc, cc;
  unsigned n, z;

  unsigned Cc() const { return cc | ((n >> 4) & kFlagN) | (z == 0 ? kFlagZ : 0); }
  void SetCc(unsigned value) {
    cc = value & ~unsigned{kNZ};
    n = value << 4;
    z = ~value & kFlagZ;
  }
};

// One instruction step over a bus of the caller's choosing: ExecuteInstruction
// goes straight to ReadMemory and WriteMemory, the scheduler's bus also keeps
// its deferred time up to date before an access that can see it. A Bus has
// `Machine& m`, Read(address) and Write(address, value); a bus that runs
// time may also have InterruptsUnmasked(), called when CLI, TAP or RTI
// leaves I clear, and Halted(), called when WAI stops the processor.
//
// With kFetchFromPage the caller guarantees that the next three bytes from
// PC lie in one plain RAM or ROM page and that PC + 3 does not pass 0xFFFF,
// and sets `pageBias` so that pageBias + PC is the host address of the
// byte at PC there: opcode and operands are then read that way, with no
// page lookup and no wrap of PC.
template <typename Bus, bool kFetchFromPage = false>
struct Interpreter {
  Bus bus;
  Registers c;
  // kFetchFromPage: added to PC, the host address of the byte at PC in the
  // page the caller fetches from.
  uintptr_t pageBias = 0;

  // Addresses travel as unsigned values already wrapped to 16 bits, which
  // spares a zero extension at every page-table lookup.
  KORVANE_INLINE uint8_t Read(unsigned address) { return bus.Read(address); }
  KORVANE_INLINE void Write(unsigned address, uint8_t value) { bus.Write(address, value); }
  KORVANE_INLINE unsigned Read16(unsigned address) {
    const unsigned high = Read(address);
    return high << 8 | Read((address + 1) & 0xFFFF);
  }
  KORVANE_INLINE void Write16(unsigned address, unsigned value) {
    Write(address, static_cast<uint8_t>(value >> 8));
    Write((address + 1) & 0xFFFF, static_cast<uint8_t>(value));
  }

  // A direct-mode address always lies in page 0, which holds the on-chip
  // registers and so has no page-table entry: a bus that knows the page's
  // plain RAM (ReadDirect, WriteDirect) is asked straight away instead of
  // after a lookup that always fails. The word at 0xFF ends in page 1.
  KORVANE_INLINE uint8_t Read(DirectAddress address) {
    if constexpr (requires { bus.ReadDirect(address.value); }) {
      return bus.ReadDirect(address.value);
    } else {
      return Read(address.value);
    }
  }
  KORVANE_INLINE void Write(DirectAddress address, uint8_t value) {
    if constexpr (requires { bus.WriteDirect(address.value, value); }) {
      bus.WriteDirect(address.value, value);
    } else {
      Write(address.value, value);
    }
  }
  KORVANE_INLINE unsigned Read16(DirectAddress address) {
    const unsigned high = Read(address);
    if (address.value == 0xFF) return high << 8 | Read(0x100u);
    return high << 8 | Read(DirectAddress{address.value + 1});
  }
  KORVANE_INLINE void Write16(DirectAddress address, unsigned value) {
    Write(address, static_cast<uint8_t>(value >> 8));
    if (address.value == 0xFF) {
      Write(0x100u, static_cast<uint8_t>(value));
    } else {
      Write(DirectAddress{address.value + 1}, static_cast<uint8_t>(value));
    }
  }

  KORVANE_INLINE uint8_t Fetch() {
    if constexpr (kFetchFromPage) {
      const uint8_t value = *reinterpret_cast<const uint8_t*>(pageBias + c.pc);
      c.pc += 1;  // cannot pass 0xFFFF: the instruction ends inside its page
      return value;
    } else {
      const uint8_t value = Read(c.pc);
      c.pc = (c.pc + 1) & 0xFFFF;
      return value;
    }
  }
  KORVANE_INLINE unsigned Fetch16() {
    const unsigned high = Fetch();
    return high << 8 | Fetch();
  }

  KORVANE_INLINE DirectAddress Direct() { return DirectAddress{Fetch()}; }
  KORVANE_INLINE unsigned Indexed() { return (c.x + Fetch()) & 0xFFFF; }
  KORVANE_INLINE unsigned Extended() { return Fetch16(); }

  KORVANE_INLINE void Push(uint8_t value) {
    Write(c.sp, value);
    c.sp = (c.sp - 1) & 0xFFFF;
  }
  KORVANE_INLINE uint8_t Pull() {
    c.sp = (c.sp + 1) & 0xFFFF;
    return Read(c.sp);
  }
  KORVANE_INLINE void Push16(unsigned value) {
    Push(static_cast<uint8_t>(value));
    Push(static_cast<uint8_t>(value >> 8));
  }
  KORVANE_INLINE unsigned Pull16() {
    const unsigned high = Pull();
    return high << 8 | Pull();
  }

  KORVANE_INLINE unsigned D() const { return c.a << 8 | c.b; }
  KORVANE_INLINE void SetD(unsigned value) {
    c.a = static_cast<uint8_t>(value >> 8);
    c.b = static_cast<uint8_t>(value);
  }
  KORVANE_INLINE unsigned Carry() const { return c.cc & kFlagC; }
  KORVANE_INLINE bool C() const { return c.cc & kFlagC; }
  KORVANE_INLINE bool V() const { return c.cc & kFlagV; }
  KORVANE_INLINE bool Z() const { return c.z == 0; }
  KORVANE_INLINE bool N() const { return c.n & 0x80; }
  KORVANE_INLINE bool NXorV() const { return ((c.n >> 7) ^ (c.cc >> 1)) & 1; }
  // H, I, V and C only: every flag value fits in a byte and CC already
  // does, so the result needs no truncation of its own.
  KORVANE_INLINE void SetFlags(uint8_t mask, unsigned flags) { c.cc = (c.cc & ~unsigned{mask}) | flags; }
  // Only the low 8 (16) bits of the result count; higher bits may be junk.
  KORVANE_INLINE void SetNz8(unsigned r) {
    c.n = r;
    c.z = r & 0xFF;
  }
  KORVANE_INLINE void SetNz16(unsigned r) {
    c.n = r >> 8;
    c.z = r & 0xFFFF;
  }

  KORVANE_INLINE void Branch(bool taken) {
    const int8_t offset = static_cast<int8_t>(Fetch());
    if (taken) c.pc = (c.pc + offset) & 0xFFFF;
  }

  // --- 8-bit arithmetic and logic -------------------------------------

  KORVANE_INLINE uint8_t Add(unsigned a, unsigned m8, unsigned carry) {
    const unsigned r = a + m8 + carry;
    const unsigned half = (a ^ m8 ^ r) & 0x10;
    SetNz8(r);
    SetFlags(kFlagH | kVC, (half << 1) | Overflow8(a, m8, r) | ((r >> 8) & kFlagC));
    return static_cast<uint8_t>(r);
  }
  // Add without a carry in (ADD, ABA): V and C from the host's addition.
  KORVANE_INLINE uint8_t Add(unsigned a, unsigned m8) {
    uint8_t r;
    int8_t ignored;
    const bool carry = __builtin_add_overflow(static_cast<uint8_t>(a), static_cast<uint8_t>(m8), &r);
    const bool overflow = __builtin_add_overflow(static_cast<int8_t>(a), static_cast<int8_t>(m8), &ignored);
    const unsigned half = (a ^ m8 ^ r) & 0x10;
    SetNz8(r);
    SetFlags(kFlagH | kVC, (half << 1) | (overflow ? kFlagV : 0) | (carry ? kFlagC : 0));
    return r;
  }
  KORVANE_INLINE uint8_t Sub(unsigned a, unsigned m8, unsigned borrow) {
    const unsigned r = a - m8 - borrow;
    SetNz8(r);
    SetFlags(kVC, Overflow8(a, m8, r) | ((r >> 8) & kFlagC));
    return static_cast<uint8_t>(r);
  }
  // Sub without a borrow in (SUB, CMP, NEG, SBA, CBA): the host's own
  // subtraction flags give V and C in one operation.
  KORVANE_INLINE uint8_t Sub(unsigned a, unsigned m8) {
    uint8_t r;
    int8_t ignored;
    const bool borrow = __builtin_sub_overflow(static_cast<uint8_t>(a), static_cast<uint8_t>(m8), &r);
    const bool overflow = __builtin_sub_overflow(static_cast<int8_t>(a), static_cast<int8_t>(m8), &ignored);
    SetNz8(r);
    SetFlags(kVC, (overflow ? kFlagV : 0) | (borrow ? kFlagC : 0));
    return r;
  }
  KORVANE_INLINE uint8_t Logic(uint8_t r) {
    SetNz8(r);
    c.cc &= ~unsigned{kFlagV};
    return r;
  }

  // --- Read-modify-write operations -----------------------------------

  // N and Z from the result, V = N XOR C, for every shift and rotate.
  KORVANE_INLINE uint8_t Shifted(unsigned r, unsigned carry) {
    const unsigned n = (r >> 7) & 1;
    SetNz8(r);
    SetFlags(kVC, ((n ^ carry) << 1) | carry);
    return static_cast<uint8_t>(r);
  }
  KORVANE_INLINE uint8_t Neg(uint8_t v) { return Sub(0, v); }
  KORVANE_INLINE uint8_t Com(uint8_t v) {
    const uint8_t r = static_cast<uint8_t>(~v);
    SetNz8(r);
    SetFlags(kVC, kFlagC);
    return r;
  }
  KORVANE_INLINE uint8_t Lsr(uint8_t v) { return Shifted(v >> 1, v & 1); }
  KORVANE_INLINE uint8_t Ror(uint8_t v) { return Shifted((v >> 1) | (Carry() << 7), v & 1); }
  KORVANE_INLINE uint8_t Asr(uint8_t v) { return Shifted((v >> 1) | (v & 0x80), v & 1); }
  KORVANE_INLINE uint8_t Asl(uint8_t v) { return Shifted((v << 1) & 0xFF, v >> 7); }
  KORVANE_INLINE uint8_t Rol(uint8_t v) { return Shifted(((v << 1) | Carry()) & 0xFF, v >> 7); }
  KORVANE_INLINE uint8_t Dec(uint8_t v) {
    const uint8_t r = static_cast<uint8_t>(v - 1);
    SetNz8(r);
    SetFlags(kFlagV, v == 0x80 ? kFlagV : 0);
    return r;
  }
  KORVANE_INLINE uint8_t Inc(uint8_t v) {
    const uint8_t r = static_cast<uint8_t>(v + 1);
    SetNz8(r);
    SetFlags(kFlagV, v == 0x7F ? kFlagV : 0);
    return r;
  }
  KORVANE_INLINE void Tst(uint8_t v) {
    SetNz8(v);
    c.cc &= ~unsigned{kVC};
  }
  KORVANE_INLINE uint8_t Clr() {
    SetNz8(0);
    c.cc &= ~unsigned{kVC};
    return 0;
  }

  // --- 16-bit operations ----------------------------------------------

  // V and C of 16-bit sums and differences from the host's own flags.
  KORVANE_INLINE unsigned Add16(unsigned a, unsigned m16) {
    uint16_t r;
    int16_t ignored;
    const bool carry = __builtin_add_overflow(static_cast<uint16_t>(a), static_cast<uint16_t>(m16), &r);
    const bool overflow = __builtin_add_overflow(static_cast<int16_t>(a), static_cast<int16_t>(m16), &ignored);
    SetNz16(r);
    SetFlags(kVC, (overflow ? kFlagV : 0) | (carry ? kFlagC : 0));
    return r;
  }
  KORVANE_INLINE unsigned Sub16(unsigned a, unsigned m16) {
    uint16_t r;
    int16_t ignored;
    const bool borrow = __builtin_sub_overflow(static_cast<uint16_t>(a), static_cast<uint16_t>(m16), &r);
    const bool overflow = __builtin_sub_overflow(static_cast<int16_t>(a), static_cast<int16_t>(m16), &ignored);
    SetNz16(r);
    SetFlags(kVC, (overflow ? kFlagV : 0) | (borrow ? kFlagC : 0));
    return r;
  }
  KORVANE_INLINE unsigned Load16(unsigned value) {
    SetNz16(value);
    c.cc &= ~unsigned{kFlagV};
    return value;
  }

  KORVANE_INLINE void Daa() {
    unsigned t = c.a;
    if ((c.cc & kFlagH) || (t & 0x0F) > 9) t += 6;
    // The low-digit fix can carry the whole byte past 0xFF (0xFA..0xFF);
    // such a byte still had a high digit above 9 and needs its 0x60.
    if ((c.cc & kFlagC) || (t & 0xF0) > 0x90 || t > 0xFF) t += 0x60;
    c.a = static_cast<uint8_t>(t);
    const unsigned carry = Carry() | ((t >> 8) & 1);
    const unsigned n = (c.a >> 7) & 1;
    SetNz8(c.a);
    SetFlags(kVC, ((n ^ carry) << 1) | carry);
  }

  // C takes bit 7 of the product's low byte (B), so that ADCA #0 after MUL
  // rounds the 8-bit fraction left in A; every other flag keeps its value.
  KORVANE_INLINE void Mul() {
    const unsigned product = c.a * c.b;
    SetD(product);
    SetFlags(kFlagC, (product >> 7) & kFlagC);
  }

  // A request that waited for I to clear is taken before the next
  // instruction; only the scheduler's bus can see to that.
  KORVANE_INLINE void InterruptsUnmasked() {
    if constexpr (requires { bus.InterruptsUnmasked(); }) bus.InterruptsUnmasked();
  }

  KORVANE_INLINE void StackFrame() {
    Registers frame = c;
    frame.cc = c.Cc();
    StackRegisters(frame, [this](uint16_t address, uint8_t value) { Write(address, value); });
    c.sp = frame.sp;
  }

  // HCF: the processor stops with PC on the opcode, which the debugger then
  // shows, and stays stopped until a reset. Working the opcode's address
  // back from PC keeps it out of a register the whole switch long.
  KORVANE_INLINE int LockUp(uint8_t opcode) {
    c.pc = (c.pc - 1) & 0xFFFF;
    bus.m.lastIllegal = IllegalRecord{opcode, static_cast<uint16_t>(c.pc)};
    bus.m.cpu.halt = CpuHalt::kLockedUp;
    return kIllegalOperation;
  }

  // --- The undocumented operations ------------------------------------

  // NGC: 0 - v - C, a NEG with the carry as a borrow in.
  KORVANE_INLINE uint8_t Ngc(uint8_t v) { return Sub(0, v, Carry()); }
  // NGT: NEG's flags, the operand left as it was.
  KORVANE_INLINE uint8_t Ngt(uint8_t v) {
    Neg(v);
    return v;
  }
  // DC: a DEC whose C is the inverted borrow, set unless v was 0.
  KORVANE_INLINE uint8_t Dc(uint8_t v) {
    const uint8_t r = Dec(v);
    SetFlags(kFlagC, v != 0 ? kFlagC : 0);
    return r;
  }
  // A + B with N, Z and V set, H and C left alone (0x18, 0x1A).
  KORVANE_INLINE uint8_t AddKeepingCarries(unsigned a, unsigned m8) {
    const unsigned r = a + m8;
    SetNz8(r);
    SetFlags(kFlagV, Overflow8(a, m8, r));
    return static_cast<uint8_t>(r);
  }
  // 0x87, 0xC7: the 6800's store-immediate slots; the operand byte is
  // passed over, the accumulator becomes 0xFF and nothing is stored.
  KORVANE_INLINE uint8_t StoreImmediate8() {
    Fetch();
    SetNz8(0xFF);
    c.cc &= ~unsigned{kFlagV};
    return 0xFF;
  }
  // 0x8F, 0xCD, 0xCF: two operand bytes passed over, N and Z from the
  // register that would have been stored, V clear, nothing stored.
  KORVANE_INLINE void StoreImmediate16(unsigned value) {
    Fetch16();
    Load16(value);
  }

  KORVANE_INLINE int Step();
  // The kFetchFromPage step, from the page `pageBias` shows.
  KORVANE_INLINE int StepInPage() { return Step(); }
};

// One accumulator operation in the four forms of its column: immediate,
// direct, indexed and extended (rows 8..B for A, C..F for B).
#define KORVANE_FOUR_FORMS(op, statement)                         \
  case op: {                                                      \
    const uint8_t operand = Fetch();                              \
    statement;                                                    \
  } return kOpcodeCycles[op];                                     \
  case op + 0x10: {                                               \
    const uint8_t operand = Read(Direct());                       \
    statement;                                                    \
  } return kOpcodeCycles[op + 0x10];                              \
  case op + 0x20: {                                               \
    const uint8_t operand = Read(Indexed());                      \
    statement;                                                    \
  } return kOpcodeCycles[op + 0x20];                              \
  case op + 0x30: {                                               \
    const uint8_t operand = Read(Extended());                     \
    statement;                                                    \
  } return kOpcodeCycles[op + 0x30];

#define KORVANE_FOUR_FORMS_16(op, statement)                      \
  case op: {                                                      \
    const unsigned operand = Fetch16();                               \
    statement;                                                    \
  } return kOpcodeCycles[op];                                     \
  case op + 0x10: {                                               \
    const unsigned operand = Read16(Direct());                        \
    statement;                                                    \
  } return kOpcodeCycles[op + 0x10];                              \
  case op + 0x20: {                                               \
    const unsigned operand = Read16(Indexed());                       \
    statement;                                                    \
  } return kOpcodeCycles[op + 0x20];                              \
  case op + 0x30: {                                               \
    const unsigned operand = Read16(Extended());                      \
    statement;                                                    \
  } return kOpcodeCycles[op + 0x30];

// Stores and JSR have no immediate form: direct, indexed, extended.
#define KORVANE_MEMORY_FORMS(op, statement)                       \
  case op: {                                                      \
    const DirectAddress ea = Direct();                             \
    statement;                                                    \
  } return kOpcodeCycles[op];                                     \
  case op + 0x10: {                                               \
    const unsigned ea = Indexed();                                 \
    statement;                                                    \
  } return kOpcodeCycles[op + 0x10];                              \
  case op + 0x20: {                                               \
    const unsigned ea = Extended();                                \
    statement;                                                    \
  } return kOpcodeCycles[op + 0x20];

// Rows 4..7: the operation on A, on B, then on memory (indexed, extended)
// with one read and one write.
#define KORVANE_RMW_FORMS(op, operation)                          \
  case op: c.a = operation(c.a); return kOpcodeCycles[op];        \
  case op + 0x10: c.b = operation(c.b); return kOpcodeCycles[op + 0x10];\
  case op + 0x20: {                                               \
    const unsigned ea = Indexed();                                 \
    Write(ea, operation(Read(ea)));                               \
  } return kOpcodeCycles[op + 0x20];                              \
  case op + 0x30: {                                               \
    const unsigned ea = Extended();                                \
    Write(ea, operation(Read(ea)));                               \
  } return kOpcodeCycles[op + 0x30];

// Every case returns its own cycle count as a constant, so the opcode does
// not have to stay in a register through the whole switch.
template <typename Bus, bool kFetchFromPage>
KORVANE_INLINE int Interpreter<Bus, kFetchFromPage>::Step() {
  const uint8_t opcode = Fetch();

  switch (opcode) {
    // --- Inherent, 0x ---
    case 0x01: return kOpcodeCycles[0x01];  // NOP
    case 0x04: {       // LSRD
      const unsigned d = D(), out = d & 1;
      SetD(d >> 1);
      SetNz16(d >> 1);
      SetFlags(kVC, (out << 1) | out);
    } return kOpcodeCycles[0x04];
    case 0x05: {  // ASLD
      const unsigned d = D(), out = d >> 15, r = (d << 1) & 0xFFFF;
      SetD(r);
      SetNz16(r);
      SetFlags(kVC, (((r >> 15) ^ out) << 1) | out);
    } return kOpcodeCycles[0x05];
    case 0x06:  // TAP
      c.SetCc(c.a);
      if (!(c.cc & kFlagI)) InterruptsUnmasked();
      return kOpcodeCycles[0x06];
    case 0x07: c.a = c.Cc(); return kOpcodeCycles[0x07];  // TPA
    case 0x08:  // INX
      c.x = (c.x + 1) & 0xFFFF;
      c.z = c.x;
      return kOpcodeCycles[0x08];
    case 0x09:  // DEX
      c.x = (c.x - 1) & 0xFFFF;
      c.z = c.x;
      return kOpcodeCycles[0x09];
    case 0x0A: c.cc &= ~kFlagV; return kOpcodeCycles[0x0A];
    case 0x0B: c.cc |= kFlagV; return kOpcodeCycles[0x0B];
    case 0x0C: c.cc &= ~kFlagC; return kOpcodeCycles[0x0C];
    case 0x0D: c.cc |= kFlagC; return kOpcodeCycles[0x0D];
    case 0x0E:  // CLI
      c.cc &= ~kFlagI;
      InterruptsUnmasked();
      return kOpcodeCycles[0x0E];
    case 0x0F: c.cc |= kFlagI; return kOpcodeCycles[0x0F];

    // --- Inherent, 1x ---
    case 0x10: c.a = Sub(c.a, c.b); return kOpcodeCycles[0x10];  // SBA
    case 0x11: Sub(c.a, c.b); return kOpcodeCycles[0x11];        // CBA
    case 0x16: c.b = Logic(c.a); return kOpcodeCycles[0x16];        // TAB
    case 0x17: c.a = Logic(c.b); return kOpcodeCycles[0x17];        // TBA
    case 0x19: Daa(); return kOpcodeCycles[0x19];
    case 0x1B: c.a = Add(c.a, c.b); return kOpcodeCycles[0x1B];  // ABA

    // --- Relative, 2x ---
    case 0x20: Branch(true); return kOpcodeCycles[0x20];
    case 0x21: Branch(false); return kOpcodeCycles[0x21];
    case 0x22: Branch(!(C() || Z())); return kOpcodeCycles[0x22];
    case 0x23: Branch(C() || Z()); return kOpcodeCycles[0x23];
    case 0x24: Branch(!C()); return kOpcodeCycles[0x24];
    case 0x25: Branch(C()); return kOpcodeCycles[0x25];
    case 0x26: Branch(!Z()); return kOpcodeCycles[0x26];
    case 0x27: Branch(Z()); return kOpcodeCycles[0x27];
    case 0x28: Branch(!V()); return kOpcodeCycles[0x28];
    case 0x29: Branch(V()); return kOpcodeCycles[0x29];
    case 0x2A: Branch(!N()); return kOpcodeCycles[0x2A];
    case 0x2B: Branch(N()); return kOpcodeCycles[0x2B];
    case 0x2C: Branch(!NXorV()); return kOpcodeCycles[0x2C];
    case 0x2D: Branch(NXorV()); return kOpcodeCycles[0x2D];
    case 0x2E: Branch(!Z() && !NXorV()); return kOpcodeCycles[0x2E];
    case 0x2F: Branch(Z() || NXorV()); return kOpcodeCycles[0x2F];

    // --- Stack and index, 3x ---
    case 0x30: c.x = (c.sp + 1) & 0xFFFF; return kOpcodeCycles[0x30];  // TSX
    case 0x31: c.sp = (c.sp + 1) & 0xFFFF; return kOpcodeCycles[0x31];             // INS
    case 0x32: c.a = Pull(); return kOpcodeCycles[0x32];
    case 0x33: c.b = Pull(); return kOpcodeCycles[0x33];
    case 0x34: c.sp = (c.sp - 1) & 0xFFFF; return kOpcodeCycles[0x34];             // DES
    case 0x35: c.sp = (c.x - 1) & 0xFFFF; return kOpcodeCycles[0x35];  // TXS
    case 0x36: Push(c.a); return kOpcodeCycles[0x36];
    case 0x37: Push(c.b); return kOpcodeCycles[0x37];
    case 0x38: c.x = Pull16(); return kOpcodeCycles[0x38];
    case 0x39: c.pc = Pull16(); return kOpcodeCycles[0x39];                        // RTS
    case 0x3A: c.x = (c.x + c.b) & 0xFFFF; return kOpcodeCycles[0x3A]; // ABX
    case 0x3B:                                                // RTI
      c.SetCc(Pull());
      c.b = Pull();
      c.a = Pull();
      c.x = Pull16();
      c.pc = Pull16();
      if (!(c.cc & kFlagI)) InterruptsUnmasked();
      return kOpcodeCycles[0x3B];
    case 0x3C: Push16(c.x); return kOpcodeCycles[0x3C];
    case 0x3D: Mul(); return kOpcodeCycles[0x3D];
    case 0x3E:  // WAI: the frame goes on the stack now, the interrupt only jumps
      StackFrame();
      bus.m.cpu.halt = CpuHalt::kWaiting;
      if constexpr (requires { bus.Halted(); }) bus.Halted();
      return kOpcodeCycles[0x3E];
    case 0x3F:  // SWI
      StackFrame();
      c.cc |= kFlagI;
      c.pc = Read16(0xFFF0 + kVectorSwi);
      return kOpcodeCycles[0x3F];

    // --- Accumulator and memory, 4x..7x ---
    KORVANE_RMW_FORMS(0x40, Neg)
    KORVANE_RMW_FORMS(0x43, Com)
    KORVANE_RMW_FORMS(0x44, Lsr)
    KORVANE_RMW_FORMS(0x46, Ror)
    KORVANE_RMW_FORMS(0x47, Asr)
    KORVANE_RMW_FORMS(0x48, Asl)
    KORVANE_RMW_FORMS(0x49, Rol)
    KORVANE_RMW_FORMS(0x4A, Dec)
    KORVANE_RMW_FORMS(0x4C, Inc)
    case 0x4D: Tst(c.a); return kOpcodeCycles[0x4D];
    case 0x5D: Tst(c.b); return kOpcodeCycles[0x5D];
    case 0x6D: Tst(Read(Indexed())); return kOpcodeCycles[0x6D];
    case 0x7D: Tst(Read(Extended())); return kOpcodeCycles[0x7D];
    case 0x6E: c.pc = Indexed(); return kOpcodeCycles[0x6E];   // JMP
    case 0x7E: c.pc = Extended(); return kOpcodeCycles[0x7E];  // JMP
    case 0x4F: c.a = Clr(); return kOpcodeCycles[0x4F];
    case 0x5F: c.b = Clr(); return kOpcodeCycles[0x5F];
    case 0x6F: Write(Indexed(), Clr()); return kOpcodeCycles[0x6F];   // no read first
    case 0x7F: Write(Extended(), Clr()); return kOpcodeCycles[0x7F];

    // --- Accumulator A, 8x..Bx ---
    KORVANE_FOUR_FORMS(0x80, c.a = Sub(c.a, operand))        // SUBA
    KORVANE_FOUR_FORMS(0x81, Sub(c.a, operand))              // CMPA
    KORVANE_FOUR_FORMS(0x82, c.a = Sub(c.a, operand, Carry()))  // SBCA
    KORVANE_FOUR_FORMS_16(0x83, SetD(Sub16(D(), operand)))      // SUBD
    KORVANE_FOUR_FORMS(0x84, c.a = Logic(c.a & operand))        // ANDA
    KORVANE_FOUR_FORMS(0x85, Logic(c.a & operand))              // BITA
    KORVANE_FOUR_FORMS(0x86, c.a = Logic(operand))              // LDAA
    KORVANE_MEMORY_FORMS(0x97, Write(ea, Logic(c.a)))           // STAA
    KORVANE_FOUR_FORMS(0x88, c.a = Logic(c.a ^ operand))        // EORA
    KORVANE_FOUR_FORMS(0x89, c.a = Add(c.a, operand, Carry()))  // ADCA
    KORVANE_FOUR_FORMS(0x8A, c.a = Logic(c.a | operand))        // ORAA
    KORVANE_FOUR_FORMS(0x8B, c.a = Add(c.a, operand))        // ADDA
    KORVANE_FOUR_FORMS_16(0x8C, Sub16(c.x, operand))            // CPX
    case 0x8D: {                                                // BSR
      const int8_t offset = static_cast<int8_t>(Fetch());
      Push16(c.pc);
      c.pc = (c.pc + offset) & 0xFFFF;
    } return kOpcodeCycles[0x8D];
    KORVANE_MEMORY_FORMS(0x9D, Push16(c.pc); c.pc = ea)         // JSR
    KORVANE_FOUR_FORMS_16(0x8E, c.sp = Load16(operand))         // LDS
    KORVANE_MEMORY_FORMS(0x9F, Write16(ea, Load16(c.sp)))       // STS

    // --- Accumulator B and D, Cx..Fx ---
    KORVANE_FOUR_FORMS(0xC0, c.b = Sub(c.b, operand))        // SUBB
    KORVANE_FOUR_FORMS(0xC1, Sub(c.b, operand))              // CMPB
    KORVANE_FOUR_FORMS(0xC2, c.b = Sub(c.b, operand, Carry()))  // SBCB
    KORVANE_FOUR_FORMS_16(0xC3, SetD(Add16(D(), operand)))      // ADDD
    KORVANE_FOUR_FORMS(0xC4, c.b = Logic(c.b & operand))        // ANDB
    KORVANE_FOUR_FORMS(0xC5, Logic(c.b & operand))              // BITB
    KORVANE_FOUR_FORMS(0xC6, c.b = Logic(operand))              // LDAB
    KORVANE_MEMORY_FORMS(0xD7, Write(ea, Logic(c.b)))           // STAB
    KORVANE_FOUR_FORMS(0xC8, c.b = Logic(c.b ^ operand))        // EORB
    KORVANE_FOUR_FORMS(0xC9, c.b = Add(c.b, operand, Carry()))  // ADCB
    KORVANE_FOUR_FORMS(0xCA, c.b = Logic(c.b | operand))        // ORAB
    KORVANE_FOUR_FORMS(0xCB, c.b = Add(c.b, operand))        // ADDB
    KORVANE_FOUR_FORMS_16(0xCC, SetD(Load16(operand)))          // LDD
    KORVANE_MEMORY_FORMS(0xDD, Write16(ea, Load16(D())))        // STD
    KORVANE_FOUR_FORMS_16(0xCE, c.x = Load16(operand))          // LDX
    KORVANE_MEMORY_FORMS(0xDF, Write16(ea, Load16(c.x)))        // STX

    // --- Undocumented, 0x..1x ---
    case 0x00: c.b = 0; return kOpcodeCycles[0x00];                              // CLB
    case 0x02: c.a = C() ? 0xFF : 0x00; return kOpcodeCycles[0x02];              // SEXA
    case 0x03: c.a = 0xFF; return kOpcodeCycles[0x03];                           // SETA
    case 0x12: c.a = Sub(c.a, c.b, Carry()); return kOpcodeCycles[0x12];         // SCBA
    case 0x13: c.a = Sub(c.a, c.b, 1); return kOpcodeCycles[0x13];               // S1BA
    case 0x14: case 0x1C: c.b = Dec(c.a); return kOpcodeCycles[0x14];            // TCAB
    case 0x15: c.a = Dec(c.b); return kOpcodeCycles[0x15];                       // TCBA
    case 0x1D: c.a = Dc(c.b); return kOpcodeCycles[0x1D];
    case 0x18: case 0x1A: c.a = AddKeepingCarries(c.a, c.b); return kOpcodeCycles[0x18];
    case 0x1E: c.b = Logic(c.a); return kOpcodeCycles[0x1E];                     // TAB
    case 0x1F:                                                                    // TBAC
      c.a = Logic(c.b);
      c.cc |= kFlagC;
      return kOpcodeCycles[0x1F];

    // --- Undocumented, 4x..7x: each the operation of its column ---
    KORVANE_RMW_FORMS(0x41, Ngt)
    KORVANE_RMW_FORMS(0x42, Ngc)
    KORVANE_RMW_FORMS(0x45, Lsr)
    KORVANE_RMW_FORMS(0x4B, Dc)

    // --- Undocumented, 8x and Cx ---
    case 0x87: c.a = StoreImmediate8(); return kOpcodeCycles[0x87];
    case 0xC7: c.b = StoreImmediate8(); return kOpcodeCycles[0xC7];
    case 0x8F: StoreImmediate16(c.sp); return kOpcodeCycles[0x8F];
    case 0xCD: StoreImmediate16(D()); return kOpcodeCycles[0xCD];
    case 0xCF: StoreImmediate16(c.x); return kOpcodeCycles[0xCF];
    default: return LockUp(opcode);  // HCF: 0x4E, 0x5E, the only ones left
  }
}

#undef KORVANE_FOUR_FORMS
#undef KORVANE_FOUR_FORMS_16
#undef KORVANE_MEMORY_FORMS
#undef KORVANE_RMW_FORMS

// Each register moves in and out with one access of its own width. Left to
// itself the compiler merges neighbouring loads (A and B as D, X and SP as
// one word) but not the stores, and every following instruction then stalls
// on a failed store-to-load forward. Relaxed atomic accesses compile to
// plain moves that are never merged.
template <typename T>
KORVANE_INLINE T LoadRegister(T& field) {
  return RelaxedLoad(field);
}
template <typename T>
KORVANE_INLINE void StoreRegister(T& field, T value) {
  RelaxedStore(field, value);
}

KORVANE_INLINE Registers LoadRegisters(CpuState& r) {
  Registers c{LoadRegister(r.a), LoadRegister(r.b), LoadRegister(r.x), LoadRegister(r.sp),
              LoadRegister(r.pc), 0, 0, 0};
  c.SetCc(LoadRegister(r.cc));
  return c;
}

KORVANE_INLINE void StoreRegisters(CpuState& r, const Registers& c) {
  StoreRegister(r.a, static_cast<uint8_t>(c.a));
  StoreRegister(r.b, static_cast<uint8_t>(c.b));
  StoreRegister(r.x, static_cast<uint16_t>(c.x));
  StoreRegister(r.sp, static_cast<uint16_t>(c.sp));
  StoreRegister(r.pc, static_cast<uint16_t>(c.pc));
  StoreRegister(r.cc, static_cast<uint8_t>(c.Cc()));
}

}  // namespace interpreter
}  // namespace korvane
