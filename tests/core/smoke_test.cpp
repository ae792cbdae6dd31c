/*
 * Checks that a write to one machine's RAM leaves a second machine's RAM at zero.
 */
#include <gtest/gtest.h>

#include "core/machine.h"

namespace korvane {
namespace {

TEST(MachineTest, FreshMachinesAreIndependent) {
  Machine a, b;
  a.memory.ram[0x4000] = 1;
  EXPECT_EQ(b.memory.ram[0x4000], 0);
}

}  // namespace
}  // namespace korvane
