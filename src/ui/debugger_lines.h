// The debugger's text lines: memory and EF9345 dumps, disassembly listings,
// the flags field, hexadecimal fields and the clipboard text. Plain strings,
// no Qt, so the formats can be checked on their own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane {
struct Machine;
struct Ef9345State;
}  // namespace korvane

namespace korvane::ui {

constexpr int kDumpLineBytes = 16;
// List 924 offers a start every 32 bytes from 0000 to bfc0.
constexpr int kDumpStartStep = 32;
constexpr int kDumpStartCount = 0xBFC0 / kDumpStartStep + 1;  // 1535
constexpr int kMemoryDumpLines = 3;
constexpr int kPcDisassemblyLines = 20;
constexpr int kPatchRange = 4096;
constexpr int kEf9345DumpLines = 1024;  // 16 KB of video memory, 16 bytes a line
// The clipboard copy stops before a line that would take the text past this.
constexpr size_t kClipboardLimit = 99995;

// "%04x", a tab and "%02x" for each byte, then a tab, two spaces and the
// bytes as characters ('.' below 0x20 and above 0x7F). The address is
// printed modulo 65536.
std::string DumpLine(int address, const std::array<uint8_t, kDumpLineBytes>& bytes);

// Sixteen bytes of the address space from `address` as the debugger reads
// them (wrapping at 0xFFFF).
std::string MemoryDumpLine(Machine& m, int address);
// Sixteen bytes of the EF9345's memory from `address` (0000..3ff0).
std::string Ef9345DumpLine(const Ef9345State& ef9345, int address);

// Line i of list 924: the start address 32 * i.
std::string DumpStartLine(int index);

// " 0 0 0 0 0 0" with a 1 for each of H I N Z V C that is set.
std::string FlagsText(uint8_t cc);

// "%02x" / "%04x".
std::string Hex2(unsigned value);
std::string Hex4(unsigned value);

// The hexadecimal number the text starts with, of at most `maxDigits`
// digits; blanks before it are skipped, and a text that starts with no
// digit gives 0.
unsigned ParseHexField(const std::string& text, int maxDigits);

// The bytes of a patch: hexadecimal numbers of one or two digits apart by
// blanks ("41 42 43"); nullopt when anything else is there.
std::optional<std::vector<uint8_t>> ParseHexBytes(const std::string& text);

// One disassembled instruction in upper case; `next` gets the address after
// it (not reduced modulo 65536).
std::string DisassemblyLine(Machine& m, int address, int& next);

// `count` instructions from `address`.
std::vector<std::string> DisassembleLines(Machine& m, int address, int count);

// Instructions from `address` until the next would start at or after
// min(address + 4096, 0xFFFF); the first is always listed. Dump lines over
// the same range.
std::vector<std::string> PatchDisassembly(Machine& m, int address);
std::vector<std::string> PatchDump(Machine& m, int address);

// A subroutine call (JSR, BSR) has "SR" in its line; so have ASR and LSR,
// which then step over themselves, one instruction, like Next step.
bool StepsOver(const std::string& disassemblyLine);

// The lines joined with CR LF after each, tabs turned into spaces, stopping
// before the line that would pass kClipboardLimit.
std::string ClipboardText(const std::vector<std::string>& lines);

}  // namespace korvane::ui
