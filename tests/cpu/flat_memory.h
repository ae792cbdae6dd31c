// A machine whose whole 64 KB address space is one flat RAM array reached
// through the page tables, so the processor never meets I/O decoding.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "core/machine.h"

namespace korvane::test {

struct FlatMemory {
  FlatMemory() : machine(std::make_unique<Machine>()), ram(std::make_unique<std::array<uint8_t, 0x10000>>()) {
    for (int page = 0; page < 256; ++page) {
      machine->memory.readPage[page] = ram->data() + page * 256;
      machine->memory.writePage[page] = ram->data() + page * 256;
    }
  }

  // Stores bytes from `address` on, wrapping at 0xFFFF like the bus does.
  void Poke(uint16_t address, std::initializer_list<uint8_t> bytes) {
    for (uint8_t byte : bytes) (*ram)[address++] = byte;
  }
  void PokeWord(uint16_t address, uint16_t value) {
    Poke(address, {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
  }
  uint8_t Peek(uint16_t address) const { return (*ram)[address]; }

  Machine& m() { return *machine; }
  CpuState& cpu() { return machine->cpu; }

  std::unique_ptr<Machine> machine;
  std::unique_ptr<std::array<uint8_t, 0x10000>> ram;
};

}  // namespace korvane::test
