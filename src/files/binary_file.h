// A binary file poked into memory from the debugger's patch address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvane {

struct Machine;

// One pass over the whole address space; anything longer could only wrap
// round and write over its own start.
constexpr size_t kLargestBinaryFile = 65536;

// Writes the file's bytes one after another through the memory map from
// `address` on, so ROM stays ROM and I/O sees its writes; addresses wrap
// round at 0xFFFF. A file that cannot be read, is not a regular file or is
// larger than kLargestBinaryFile changes nothing: false, with a warning
// naming it.
bool LoadBinaryFile(Machine& m, const std::string& path, uint16_t address);

}  // namespace korvane
