// A snapshot from anywhere, restored into a running machine whose tape and
// disk are the user's, loaded and changed, beside a file of another
// program. Real snapshots are 1.5 MB, nearly all of it RAM and disk images,
// so the input describes one as changes to a valid file naming those files:
// whether the host agrees to the snapshot's media, its length, then patches
// (offset, length, bytes) anywhere in it. The host applies what the desktop
// applies (window size from the zoom, sound at the volume, full screen);
// whatever the snapshot says, the other program's file is never written.
#include <cstring>
#include <vector>

#include "core/audio.h"
#include "devices/tape.h"
#include "files/settings.h"
#include "files/snapshot.h"
#include "fuzz_support.h"
#include "video/frame_buffer.h"

using namespace korvane;

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

const std::vector<uint8_t> kVictim = {'n', 'o', 't', ' ', 'y', 'o', 'u', 'r', 's'};

// What the desktop does with a restored machine's settings, in its own
// arithmetic, so an unchecked value overflows here as it would there.
class DesktopLikeHost : public Host {
 public:
  bool answer = false;
  const ViewSettings* view = nullptr;  // what the restore shows the machine with

  bool Confirm(const Warning& question) override {
    (void)question;
    return answer;
  }
  void MachineChanged(unsigned what) override {
    if (!(what & kChangeWindowSize)) return;
    const ViewSettings& v = *view;
    Check(v.zoomWidth >= kLowestZoom && v.zoomWidth <= kHighestZoom);
    Check(v.zoomHeight >= kLowestZoom && v.zoomHeight <= kHighestZoom);
    volatile int width = (kFrameWidth * v.zoomWidth / 3 + 50) / 100;
    volatile int height = (kFrameHeight * v.zoomHeight + 50) / 100;
    (void)width;
    (void)height;
  }
};

size_t FieldOffset(const char* content) {
  for (const SnapshotField& field : kSnapshotFieldTable)
    if (std::strcmp(field.content, content) == 0) return static_cast<size_t>(field.offset);
  __builtin_trap();
}

DesktopLikeHost& TheHost() {
  static DesktopLikeHost host;
  return host;
}

// The user's own media, loaded and changed, and the other program's file.
void PrepareRunningMachine(Machine& m) {
  const std::string folder = fuzz::ScratchDirectory();
  fuzz::WriteScratchFile("victim.fd", kVictim.data(), kVictim.size());
  fuzz::WriteScratchFile("own.k7", kVictim.data(), kVictim.size());
  fuzz::WriteScratchFile("own.fd", nullptr, 0);
  m.settings.machineType = 11;
  m.tape.writeProtect = false;
  m.disks[0].writeProtect = false;
  HardReset(m);
  LoadTapeFile(m, folder + "own.k7");
  LoadDiskFile(m, 0, folder + "own.fd");
  SetTapePosition(m, m.tape.length);
  PutTapeByte(m, 0x55);
  m.disks[0].image[100] = 0xE5;
  m.disks[0].modified = true;
}

const std::vector<uint8_t>& ValidSnapshot() {
  static const std::vector<uint8_t> bytes = [] {
    Machine* m = &fuzz::ScratchMachine();
    HardReset(*m);
    // Names the fuzzer can bend: the other program's file, the user's own,
    // a new name, a folder above.
    m->tape.fileName = "own.k7";
    m->disks[0].fileName = "victim.fd";
    // In a folder of the scratch one, so "../" stays inside it.
    m->disks[1].directory = fuzz::ScratchDirectory() + "media/";
    m->disks[1].fileName = "../new.fd";
    m->tape.writeProtect = m->disks[0].writeProtect = m->disks[1].writeProtect = false;
    m->tape.modified = m->disks[0].modified = m->disks[1].modified = true;
    const std::string path = fuzz::ScratchDirectory() + "template.mrx";
    SaveSnapshot(*m, path, ViewSettings{});
    m->tape.fileName.clear();
    m->disks[0].fileName.clear();
    m->disks[1].fileName.clear();
    std::vector<uint8_t> file(kSnapshotFixedSize);
    if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
      file.resize(std::fread(file.data(), 1, file.size(), in));
      std::fclose(in);
    }
    return file;
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader input(data, size);
  std::vector<uint8_t> file = ValidSnapshot();
  DesktopLikeHost& host = TheHost();
  host.answer = input.Byte() & 1;
  // Lengths from nothing to a little past the fixed fields (a tape behind).
  const uint32_t length = (uint32_t{input.Byte()} << 16 | input.Word()) % (kSnapshotFixedSize + 4096);
  file.resize(length, 0);
  while (input.RestSize() >= 4 && !file.empty()) {
    const uint32_t offset = (uint32_t{input.Byte()} << 16 | input.Word()) % file.size();
    const size_t count = std::min<size_t>(input.Byte(), file.size() - offset);
    for (size_t i = 0; i < count; ++i) file[offset + i] = input.Byte();
  }
  fuzz::WriteScratchFile("fuzz.mrx", file.data(), file.size());

  Machine* m = &fuzz::ScratchMachine();
  ViewSettings view;
  host.view = &view;
  m->host = &host;
  PrepareRunningMachine(*m);
  if (RestoreSnapshot(*m, fuzz::ScratchDirectory() + "fuzz.mrx", view) == SnapshotResult::kOk) {
    const Settings& s = m->settings;
    Check(s.volume >= kLowestVolume && s.volume <= kHighestVolume);
    Check(s.language == 0 || s.language == 1);
    // Full screen only when the file says exactly 1.
    const uint8_t* fullScreen = file.data() + FieldOffset("FullScreen");
    Check(view.fullScreen == (fullScreen[0] == 1 && fullScreen[1] == 0 && fullScreen[2] == 0 && fullScreen[3] == 0));
    volatile uint8_t sample = SampleValue(1, s.volume);
    (void)sample;
    RunCycles(*m, 5000);
  }
  // The exit's write-back, as the desktop does it.
  FlushTape(*m);
  FlushDisk(*m, 0);
  FlushDisk(*m, 1);
  std::vector<uint8_t> victim;
  if (std::FILE* in = std::fopen((fuzz::ScratchDirectory() + "victim.fd").c_str(), "rb")) {
    victim.resize(64);
    victim.resize(std::fread(victim.data(), 1, victim.size(), in));
    std::fclose(in);
  }
  // Written only where the host agreed to the snapshot's names.
  if (!host.answer) Check(victim == kVictim);
  m->tape.modified = m->disks[0].modified = m->disks[1].modified = false;
  static Host quiet;
  m->host = &quiet;
  return 0;
}
