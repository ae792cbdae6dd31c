// The MC6803's maskable interrupts as the chip takes them: every request is
// a level (the IRQ1 line, or a timer flag together with its enable bit)
// that stays pending while I is set and is taken at the first instruction
// boundary where I is clear and the request still holds.
#pragma once

#include <cstdint>

namespace korvane {

struct Machine;

// Entry from a running processor: two internal cycles, seven pushes, one
// internal cycle and the two vector reads.
constexpr int kInterruptEntryCycles = 12;
// After WAI the registers are already on the stack: one internal cycle and
// the vector.
constexpr int kWakeFromWaitCycles = 3;

// Raises the IRQ1 line; it stays up until the interrupt is taken.
void RequestIrq1(Machine& m);

// Whether any source holds its request, masked or not.
bool InterruptRequested(const Machine& m);

// Takes the highest request (IRQ1, input capture, output compare, overflow)
// when I is clear and the processor is not locked up: stacks PC, X, A, B,
// CC unless WAI already did, sets I and jumps through the vector. Returns
// the cycles spent, 0 when nothing was taken.
int TakeInterrupt(Machine& m);

}  // namespace korvane

