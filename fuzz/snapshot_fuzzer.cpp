// A snapshot from anywhere. Real snapshots are 1.5 MB, nearly all of it
// RAM and disk images, so the input describes one as changes to a valid
// file: its length, then patches (offset, length, bytes) anywhere in it.
#include <vector>

#include "files/snapshot.h"
#include "fuzz_support.h"

using namespace korvane;

namespace {

const std::vector<uint8_t>& ValidSnapshot() {
  static const std::vector<uint8_t> bytes = [] {
    Machine* m = &fuzz::ScratchMachine();
    HardReset(*m);
    const std::string path = fuzz::ScratchDirectory() + "template.mrx";
    SaveSnapshot(*m, path);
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
  HardReset(*m);
  if (RestoreSnapshot(*m, fuzz::ScratchDirectory() + "fuzz.mrx") == SnapshotResult::kOk) RunCycles(*m, 5000);
  // Nothing goes back to whatever files the snapshot named.
  m->tape.modified = m->disks[0].modified = m->disks[1].modified = false;
  return 0;
}
