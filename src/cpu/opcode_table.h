// The MC6803 opcode map shared by the interpreter and the disassembler:
// cycles, mnemonics and operand forms, indexed by the opcode byte.
#pragma once

#include <cstdint>

namespace korvane {

// Cycles charged per opcode; 0 marks the 36 undefined opcodes. Row = high
// nibble, column = low nibble. JMP extended (0x7E) and LDS/STS extended
// (0xBE, 0xBF) deliberately break their neighbours' pattern.
inline constexpr uint8_t kOpcodeCycles[256] = {
    // x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
    0,  2, 0, 0, 3, 3, 2, 2, 3, 3, 2, 2, 2, 2, 2, 2,    // 0x
    2,  2, 0, 0, 0, 0, 2, 2, 0, 2, 0, 2, 0, 0, 0, 0,    // 1x
    3,  3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,    // 2x
    3,  3, 4, 4, 3, 3, 3, 3, 5, 5, 3, 10, 4, 10, 9, 12, // 3x
    2,  0, 0, 2, 2, 0, 2, 2, 2, 2, 2, 0, 2, 2, 0, 2,    // 4x
    2,  0, 0, 2, 2, 0, 2, 2, 2, 2, 2, 0, 2, 2, 0, 2,    // 5x
    6,  0, 0, 6, 6, 0, 6, 6, 6, 6, 6, 0, 6, 6, 3, 6,    // 6x
    6,  0, 0, 6, 6, 0, 6, 6, 6, 6, 6, 0, 6, 6, 4, 6,    // 7x
    2,  2, 2, 4, 2, 2, 2, 0, 2, 2, 2, 2, 4, 6, 3, 0,    // 8x
    3,  3, 3, 5, 3, 3, 3, 3, 3, 3, 3, 3, 5, 5, 4, 4,    // 9x
    4,  4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 6, 6, 5, 5,    // Ax
    4,  4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 6, 6, 6, 6,    // Bx
    2,  2, 2, 4, 2, 2, 2, 0, 2, 2, 2, 2, 3, 0, 3, 0,    // Cx
    3,  3, 3, 5, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4,    // Dx
    4,  4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5,    // Ex
    4,  4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5,    // Fx
};

inline constexpr bool IsDefinedOpcode(uint8_t opcode) { return kOpcodeCycles[opcode] != 0; }

// Four-character mnemonic fields as the debugger lists them: three-letter
// mnemonics carry a trailing space, undefined opcodes read "????".
inline constexpr char kOpcodeMnemonics[256][5] = {
    // 0x
    "????", "NOP ", "????", "????", "LSRD", "ASLD", "TAP ", "TPA ",
    "INX ", "DEX ", "CLV ", "SEV ", "CLC ", "SEC ", "CLI ", "SEI ",
    // 1x
    "SBA ", "CBA ", "????", "????", "????", "????", "TAB ", "TBA ",
    "????", "DAA ", "????", "ABA ", "????", "????", "????", "????",
    // 2x
    "BRA ", "BRN ", "BHI ", "BLS ", "BCC ", "BCS ", "BNE ", "BEQ ",
    "BVC ", "BVS ", "BPL ", "BMI ", "BGE ", "BLT ", "BGT ", "BLE ",
    // 3x
    "TSX ", "INS ", "PULA", "PULB", "DES ", "TXS ", "PSHA", "PSHB",
    "PULX", "RTS ", "ABX ", "RTI ", "PSHX", "MUL ", "WAI ", "SWI ",
    // 4x
    "NEGA", "????", "????", "COMA", "LSRA", "????", "RORA", "ASRA",
    "ASLA", "ROLA", "DECA", "????", "INCA", "TSTA", "????", "CLRA",
    // 5x
    "NEGB", "????", "????", "COMB", "LSRB", "????", "RORB", "ASRB",
    "ASLB", "ROLB", "DECB", "????", "INCB", "TSTB", "????", "CLRB",
    // 6x
    "NEG ", "????", "????", "COM ", "LSR ", "????", "ROR ", "ASR ",
    "ASL ", "ROL ", "DEC ", "????", "INC ", "TST ", "JMP ", "CLR ",
    // 7x
    "NEG ", "????", "????", "COM ", "LSR ", "????", "ROR ", "ASR ",
    "ASL ", "ROL ", "DEC ", "????", "INC ", "TST ", "JMP ", "CLR ",
    // 8x
    "SUBA", "CMPA", "SBCA", "SUBD", "ANDA", "BITA", "LDAA", "????",
    "EORA", "ADCA", "ORAA", "ADDA", "CPX ", "BSR ", "LDS ", "????",
    // 9x
    "SUBA", "CMPA", "SBCA", "SUBD", "ANDA", "BITA", "LDAA", "STAA",
    "EORA", "ADCA", "ORAA", "ADDA", "CPX ", "JSR ", "LDS ", "STS ",
    // Ax
    "SUBA", "CMPA", "SBCA", "SUBD", "ANDA", "BITA", "LDAA", "STAA",
    "EORA", "ADCA", "ORAA", "ADDA", "CPX ", "JSR ", "LDS ", "STS ",
    // Bx
    "SUBA", "CMPA", "SBCA", "SUBD", "ANDA", "BITA", "LDAA", "STAA",
    "EORA", "ADCA", "ORAA", "ADDA", "CPX ", "JSR ", "LDS ", "STS ",
    // Cx
    "SUBB", "CMPB", "SBCB", "ADDD", "ANDB", "BITB", "LDAB", "????",
    "EORB", "ADCB", "ORAB", "ADDB", "LDD ", "????", "LDX ", "????",
    // Dx
    "SUBB", "CMPB", "SBCB", "ADDD", "ANDB", "BITB", "LDAB", "STAB",
    "EORB", "ADCB", "ORAB", "ADDB", "LDD ", "STD ", "LDX ", "STX ",
    // Ex
    "SUBB", "CMPB", "SBCB", "ADDD", "ANDB", "BITB", "LDAB", "STAB",
    "EORB", "ADCB", "ORAB", "ADDB", "LDD ", "STD ", "LDX ", "STX ",
    // Fx
    "SUBB", "CMPB", "SBCB", "ADDD", "ANDB", "BITB", "LDAB", "STAB",
    "EORB", "ADCB", "ORAB", "ADDB", "LDD ", "STD ", "LDX ", "STX ",
};

enum class OperandForm : uint8_t {
  kInherent,
  kImmediate8,
  kImmediate16,
  kDirect,
  kIndexed,
  kExtended,
  kRelative,
};

// The operand form follows the opcode's row, except for BSR (a branch among
// the immediates) and the six immediates that take a 16-bit operand.
// Undefined opcodes list as one byte with no operand.
constexpr OperandForm OperandFormOf(uint8_t opcode) {
  if (!IsDefinedOpcode(opcode)) return OperandForm::kInherent;
  switch (opcode) {
    case 0x8D: return OperandForm::kRelative;
    case 0x83: case 0x8C: case 0x8E: case 0xC3: case 0xCC: case 0xCE:
      return OperandForm::kImmediate16;
    default: break;
  }
  switch (opcode >> 4) {
    case 0x2: return OperandForm::kRelative;
    case 0x6: case 0xA: case 0xE: return OperandForm::kIndexed;
    case 0x7: case 0xB: case 0xF: return OperandForm::kExtended;
    case 0x9: case 0xD: return OperandForm::kDirect;
    case 0x8: case 0xC: return OperandForm::kImmediate8;
    default: return OperandForm::kInherent;
  }
}

constexpr int OperandLength(OperandForm form) {
  switch (form) {
    case OperandForm::kInherent: return 0;
    case OperandForm::kImmediate16:
    case OperandForm::kExtended: return 2;
    default: return 1;
  }
}

}  // namespace korvane
