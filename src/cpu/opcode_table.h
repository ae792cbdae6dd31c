// The MC6803 opcode map shared by the interpreter and the disassembler:
// cycles, mnemonics and operand forms, indexed by the opcode byte.
#pragma once

#include <cstdint>

namespace korvane {

// Cycles charged per opcode. Row = high nibble, column = low nibble. JMP
// extended (0x7E) and LDS/STS extended (0xBE, 0xBF) deliberately break
// their neighbours' pattern; HCF (0x4E, 0x5E) never ends, so it has none.
inline constexpr uint8_t kOpcodeCycles[256] = {
    // x0 x1 x2 x3 x4 x5 x6 x7 x8 x9 xA xB xC xD xE xF
    2,  2, 2, 2, 3, 3, 2, 2, 3, 3, 2, 2, 2, 2, 2, 2,    // 0x
    2,  2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,    // 1x
    3,  3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,    // 2x
    3,  3, 4, 4, 3, 3, 3, 3, 5, 5, 3, 10, 4, 10, 9, 12, // 3x
    2,  2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 2,    // 4x
    2,  2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 2,    // 5x
    6,  6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 3, 6,    // 6x
    6,  6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 4, 6,    // 7x
    2,  2, 2, 4, 2, 2, 2, 2, 2, 2, 2, 2, 4, 6, 3, 3,    // 8x
    3,  3, 3, 5, 3, 3, 3, 3, 3, 3, 3, 3, 5, 5, 4, 4,    // 9x
    4,  4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 6, 6, 5, 5,    // Ax
    4,  4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 6, 6, 6, 6,    // Bx
    2,  2, 2, 4, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3,    // Cx
    3,  3, 3, 5, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4,    // Dx
    4,  4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5,    // Ex
    4,  4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5,    // Fx
};

// The 36 opcodes the documented instruction set leaves out. Each still
// does something of its own: most repeat or vary a neighbour's operation,
// HCF locks the processor up.
inline constexpr uint8_t kUndocumentedOpcodes[36] = {
    0x00, 0x02, 0x03, 0x12, 0x13, 0x14, 0x15, 0x18, 0x1A, 0x1C, 0x1D, 0x1E,
    0x1F, 0x41, 0x42, 0x45, 0x4B, 0x4E, 0x51, 0x52, 0x55, 0x5B, 0x5E, 0x61,
    0x62, 0x65, 0x6B, 0x71, 0x72, 0x75, 0x7B, 0x87, 0x8F, 0xC7, 0xCD, 0xCF,
};

constexpr bool IsDocumentedOpcode(uint8_t opcode) {
  for (uint8_t undocumented : kUndocumentedOpcodes) {
    if (opcode == undocumented) return false;
  }
  return true;
}

// Four-character mnemonic fields as the debugger lists them: three-letter
// mnemonics carry a trailing space. The undocumented opcodes carry the
// names their users give them, or their documented twin's.
inline constexpr char kOpcodeMnemonics[256][5] = {
    // 0x
    "CLB ", "NOP ", "SEXA", "SETA", "LSRD", "ASLD", "TAP ", "TPA ",
    "INX ", "DEX ", "CLV ", "SEV ", "CLC ", "SEC ", "CLI ", "SEI ",
    // 1x
    "SBA ", "CBA ", "SCBA", "S1BA", "TCAB", "TCBA", "TAB ", "TBA ",
    "ABA ", "DAA ", "ABA ", "ABA ", "TCAB", "TCBA", "TAB ", "TBAC",
    // 2x
    "BRA ", "BRN ", "BHI ", "BLS ", "BCC ", "BCS ", "BNE ", "BEQ ",
    "BVC ", "BVS ", "BPL ", "BMI ", "BGE ", "BLT ", "BGT ", "BLE ",
    // 3x
    "TSX ", "INS ", "PULA", "PULB", "DES ", "TXS ", "PSHA", "PSHB",
    "PULX", "RTS ", "ABX ", "RTI ", "PSHX", "MUL ", "WAI ", "SWI ",
    // 4x
    "NEGA", "NGTA", "NGCA", "COMA", "LSRA", "LSRA", "RORA", "ASRA",
    "ASLA", "ROLA", "DECA", "DCA ", "INCA", "TSTA", "HCF ", "CLRA",
    // 5x
    "NEGB", "NGTB", "NGCB", "COMB", "LSRB", "LSRB", "RORB", "ASRB",
    "ASLB", "ROLB", "DECB", "DCB ", "INCB", "TSTB", "HCF ", "CLRB",
    // 6x
    "NEG ", "NGT ", "NGC ", "COM ", "LSR ", "LSR ", "ROR ", "ASR ",
    "ASL ", "ROL ", "DEC ", "DC  ", "INC ", "TST ", "JMP ", "CLR ",
    // 7x
    "NEG ", "NGT ", "NGC ", "COM ", "LSR ", "LSR ", "ROR ", "ASR ",
    "ASL ", "ROL ", "DEC ", "DC  ", "INC ", "TST ", "JMP ", "CLR ",
    // 8x
    "SUBA", "CMPA", "SBCA", "SUBD", "ANDA", "BITA", "LDAA", "STAA",
    "EORA", "ADCA", "ORAA", "ADDA", "CPX ", "BSR ", "LDS ", "STS ",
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
    "SUBB", "CMPB", "SBCB", "ADDD", "ANDB", "BITB", "LDAB", "STAB",
    "EORB", "ADCB", "ORAB", "ADDB", "LDD ", "STD ", "LDX ", "STX ",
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
// the immediates) and the immediates that take a 16-bit operand, the three
// undocumented stores among them.
constexpr OperandForm OperandFormOf(uint8_t opcode) {
  switch (opcode) {
    case 0x8D: return OperandForm::kRelative;
    case 0x83: case 0x8C: case 0x8E: case 0x8F: case 0xC3: case 0xCC: case 0xCD: case 0xCE: case 0xCF:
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
