// Whatever state a machine can be in is saved and restored whole: a machine
// on any configuration, with any RAM, registers, tape and disk contents,
// names and settings within their ranges, saved to a snapshot, must restore
// into another machine with the same state (but the language, which stays
// the restoring user's).
#include <algorithm>
#include <string>

#include "files/snapshot.h"
#include "fuzz_support.h"

using namespace korvane;

namespace {

// Traps instead of returning a failure, so the fuzzer records the input as a crash even in builds
// where assert is compiled out.
void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Takes one byte for the length, 0 to 39, then one per character, mapped to printable ASCII from
// 32 to 126. Empty names and names with slashes or spaces can occur.
std::string NameFrom(fuzz::InputReader& input) {
  std::string name;
  const int length = input.Byte() % 40;
  for (int i = 0; i < length; ++i) name.push_back(static_cast<char>(' ' + input.Byte() % 95));
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader input(data, size);
  Machine* m = &fuzz::ScratchMachine();
  Settings& s = m->settings;
  s.machineType = fuzz::MachineTypeFrom(input.Byte());
  s.frequencyKhz = 100 + input.Word() % 9900;
  s.language = input.Byte() & 1;
  s.optionalRam = input.Byte() & 1;
  s.volume = input.Byte() % 10;
  ViewSettings view;
  view.zoomWidth = 1 + input.Word() % 999;
  view.zoomHeight = 1 + input.Word() % 999;
  view.fullScreen = input.Byte() & 1;
  HardReset(*m);
  m->cpu.a = input.Byte();
  m->cpu.b = input.Byte();
  m->cpu.x = input.Word();
  m->cpu.sp = input.Word();
  m->cpu.pc = input.Word();
  m->cpu.cc = input.Byte() | 0xC0;
  m->tape.fileName = NameFrom(input);
  m->disks[0].fileName = NameFrom(input);
  m->tape.writeProtect = input.Byte() & 1;
  for (int patch = input.Byte() % 8; patch > 0; --patch) {
    const uint16_t at = input.Word() % 0xC000;
    m->memory.ram[at] = input.Byte();
    m->disks[patch & 1].image[input.Word() * 11u % kDiskImageSize] = input.Byte();
  }
  const size_t tapeLength = std::min<size_t>(input.RestSize(), 4096);
  m->tape.image.assign(input.Rest(), input.Rest() + tapeLength);
  m->tape.length = m->tape.capacity = static_cast<int>(tapeLength);
  m->tape.position = static_cast<int>(tapeLength / 2);

  const std::string path = fuzz::ScratchDirectory() + "round.mrx";
  Check(SaveSnapshot(*m, path, view) == SnapshotResult::kOk);
  static Machine* other = new Machine();
  other->host = m->host;
  other->programDirectory = m->programDirectory;
  other->romDirectory = m->romDirectory;
  other->keyMapPath = m->keyMapPath;
  ViewSettings otherView;
  // The language is the user's: a restore keeps the one the machine had.
  const int ownLanguage = other->settings.language;
  Check(RestoreSnapshot(*other, path, otherView) == SnapshotResult::kOk);

  const Settings& t = other->settings;
  Check(t.machineType == s.machineType && t.frequencyKhz == s.frequencyKhz && t.language == ownLanguage &&
        t.optionalRam == s.optionalRam && t.volume == s.volume);
  Check(otherView.zoomWidth == view.zoomWidth && otherView.zoomHeight == view.zoomHeight &&
        otherView.fullScreen == view.fullScreen);
  Check(other->cpu.a == m->cpu.a && other->cpu.b == m->cpu.b && other->cpu.x == m->cpu.x &&
        other->cpu.sp == m->cpu.sp && other->cpu.pc == m->cpu.pc && other->cpu.cc == m->cpu.cc);
  Check(other->memory.ram == m->memory.ram);
  Check(other->disks[0].image == m->disks[0].image && other->disks[1].image == m->disks[1].image);
  Check(other->tape.length == m->tape.length && other->tape.position == m->tape.position);
  Check(std::equal(m->tape.image.begin(), m->tape.image.begin() + m->tape.length, other->tape.image.begin()));
  Check(other->tape.fileName == m->tape.fileName && other->disks[0].fileName == m->disks[0].fileName);
  // A restore never marks anything as changed: nothing is written back
  // until the machine itself changes a medium.
  Check(!other->tape.modified && !other->disks[0].modified && !other->disks[1].modified);
  m->tape.modified = m->disks[0].modified = m->disks[1].modified = false;
  return 0;
}
