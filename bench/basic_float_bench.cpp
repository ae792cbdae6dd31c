// Korvane BASIC's floating-point package on the 6803 interpreter: the
// emulated cycles of each operation (the "cycles" counter; the MC-10 runs
// 890 of them a millisecond) and the host time of a call.
#include <benchmark/benchmark.h>

#include <string>

#include "../tests/firmware/float_driver.h"

namespace korvane {
namespace {

using test::FloatDriver;
using test::Routine;

// Both operands are decimal text that FIN must be able to read, since every row has both converted
// and loaded; rows for one-operand routines put "0" on the left.
struct Operation {
  const char* name;
  Routine routine;
  const char* left;   // ARG
  const char* right;  // FAC, or the text FIN reads
};

const Operation kOperations[] = {
    {"FADD", test::kAdd, "1.2345", "678.9"},
    {"FSUB", test::kSub, "1.2345", "678.9"},
    {"FMUL", test::kMul, "3.14159265", "2.71828183"},
    {"FDIV", test::kDiv, "1", "3"},
    {"FCMP", test::kCompare, "0", "3"},
    {"FINT", test::kInt, "0", "-2.5"},
    {"FTOD", test::kToD, "0", "12345"},
    {"FRND", test::kRnd, "0", "1"},
    {"FIN 5", test::kIn, "0", "5"},
    {"FIN 3.14159265", test::kIn, "0", "3.14159265"},
    {"FOUT 5", test::kOut, "0", "5"},
    {"FOUT 1/3", test::kOut, "0", ".333333333"},
    {"FSQR", test::kSqr, "0", "2"},
    {"FLOG", test::kLog, "0", "10"},
    {"FEXP", test::kExp, "0", "1"},
    {"FSIN", test::kSin, "0", "1"},
    {"FCOS", test::kCos, "0", "1"},
    {"FTAN", test::kTan, "0", "1"},
    {"FATN", test::kAtn, "0", "1"},
    {"FPOW 2^10", test::kPow, "2", "10"},
    {"FPOW 2^0.5", test::kPow, "2", ".5"},
};

constexpr uint16_t kText = 0x3000, kLeft = 0x3100, kRight = 0x3108, kBuffer = 0x3200;

void BM_Float(benchmark::State& state, const Operation& op) {
  FloatDriver driver;
  if (!driver.Load(KORVANE_FLOAT_IMAGE)) {
    // SkipWithError only marks the run as failed, so the return is needed to keep the setup from
    // calling routines that were not loaded.
    state.SkipWithError("no floating-point image");
    return;
  }
  // The package's own FIN turns each text into a number in FAC, which is then stored at kLeft or
  // kRight, so that the timed loop need not parse operands.
  for (auto [text, address] : {std::pair{op.left, kLeft}, std::pair{op.right, kRight}}) {
    driver.PutText(kText, text);
    driver.Call(test::kIn, kText);
    driver.Call(test::kStoreFac, address);
  }
  driver.PutText(kText, op.right);
  long cycles = 0;
  for (auto _ : state) {
    // Reloaded on every pass because an operation may overwrite ARG and FAC; the host time
    // therefore includes both loads.
    driver.Call(test::kLoadArg, kLeft);
    driver.Call(test::kLoadFac, kRight);
    // X is the text address for FIN, the output buffer for FOUT and the stored left operand for
    // the rest.
    uint16_t x = op.routine == test::kIn ? kText : op.routine == test::kOut ? kBuffer : kLeft;
    if (driver.Call(op.routine, x) != FloatDriver::kNoError) state.SkipWithError("the operation failed");
    // Overwritten on each pass, so the counter shows the last call, not a sum or a mean.
    cycles = driver.cycles;
  }
  state.counters["cycles"] = static_cast<double>(cycles);
}

// Initialising this constant registers one benchmark per row, such as BM_Float/FADD, before main
// runs; kOperations must stay defined above it.
const bool kRegistered = [] {
  for (const Operation& op : kOperations)
    benchmark::RegisterBenchmark((std::string("BM_Float/") + op.name).c_str(), BM_Float, op);
  return true;
}();

}  // namespace
}  // namespace korvane
