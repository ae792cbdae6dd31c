// A program that makes the sanitizers fire on purpose, so a test can show
// that a report fails the suite: `probe heap` reads past a heap block,
// `probe overflow` overflows a signed addition, `probe leak` loses memory,
// `probe none` exits cleanly. Built only with the sanitizers.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// volatile: the compiler must not see through the faults and drop them.
volatile int sink = 0;

// Through a pointer the compiler cannot follow, so that the read is left to
// AddressSanitizer rather than UndefinedBehaviorSanitizer's size checks.
int HeapOverflow() {
  char* volatile block = static_cast<char*>(std::malloc(8));
  std::memset(block, 0, 8);
  volatile int at = 8;
  sink = block[at];
  std::free(block);
  return 1;
}

int SignedOverflow() {
  volatile int large = 0x7FFFFFFF;
  sink = large + 1;
  return 1;
}

int Leak() {
  void* volatile lost = std::malloc(64);
  lost = nullptr;
  (void)lost;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* kind = argc > 1 ? argv[1] : "none";
  // A refused file's status, which a sanitizer report must never pass for.
  if (std::strcmp(kind, "heap") == 0) return HeapOverflow();
  if (std::strcmp(kind, "overflow") == 0) return SignedOverflow();
  if (std::strcmp(kind, "leak") == 0) return Leak();
  std::puts("no fault");
  return 0;
}
