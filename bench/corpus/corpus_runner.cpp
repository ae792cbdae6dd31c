// korvane-corpus: runs every tape and listing of a folder as a user of the
// desktop would (the program started from the tape on the built-in
// firmware, the machine chosen for it), and says of each file what became
// of it within a span of emulated time:
//   not loaded    no program on the tape, or the machine refused the load
//   error         BASIC printed an error message (shown)
//   cold restart  BASIC started again from its cold start (the program lost)
//   hang          an undefined opcode, or for the last two seconds the
//                 processor stayed in the ROM with BASIC's text pointer,
//                 the screen and the key requests standing still (machine
//                 code looping in RAM is not told from a program at work)
//   ran N s       none of these in N seconds
// then the count of each. Anyone can point it at a collection.
//   usage: korvane-corpus FOLDER [--seconds N] [--machine TYPE]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/front_end.h"
#include "core/machine.h"
#include "core/scheduler.h"
#include "video/screen_text.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;

// Korvane BASIC's mark that it has started (in Korvane's own RAM, which
// programs never see): the runner clears it once the program runs, so a
// cold start that writes it again shows.
constexpr uint16_t kStartedMark = 0x3F7F;
constexpr uint16_t kTextPointer = 0xAF;

bool IsTapeOrListing(const fs::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* known : {".c10", ".k7", ".cas", ".wav", ".txt"})
    if (extension == known) return true;
  return false;
}

// The first line of the screen that is a BASIC error message, or "".
std::string ErrorOnScreen(Machine& m) {
  for (std::string line : ScreenText(m)) {
    line.erase(line.find_last_not_of(' ') + 1);
    if (line.size() >= 9 && line[0] == '?' && line.find(" ERROR") == 3) return line;
  }
  return "";
}

struct Outcome {
  std::string kind;
  std::string detail;
};

Outcome RunFile(const fs::path& path, int seconds, int machineType, bool machineGiven) {
  auto m = std::make_unique<Machine>();
  Host host;
  m->host = &host;
  m->romDirectory = "/nonexistent/";  // the built-in firmware only
  m->keyMapPath = "/nonexistent/korvane.key";
  std::string lower = path.filename().string();
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool alice = lower.size() > 3 && lower.compare(lower.size() - 3, 3, ".k7") == 0;
  m->settings.machineType = machineGiven ? machineType : (alice ? 1 : 0);
  m->settings.frequencyKhz = kMachineTable[m->settings.machineType].frequencyKhz;
  HardReset(*m);
  if (!InsertTape(*m, {path.string()})) return {"not loaded", "unreadable"};
  m->tape.writeProtect = true;  // nothing written back into the collection
  if (RunTapeProgram(*m, 0, !machineGiven).kind == TapeProgramKind::kNone) return {"not loaded", "no program"};
  if (!FinishProgramStart(*m)) return {"not loaded", ErrorOnScreen(*m)};
  WatchKeyRequests(*m, true);
  WriteMemory(*m, kStartedMark, 0);

  const uint64_t cyclesPerSecond = static_cast<uint64_t>(m->settings.frequencyKhz) * 1000;
  const uint64_t slice = cyclesPerSecond / 10;
  std::vector<std::string> lastScreen;
  uint16_t lastText = 0;
  uint64_t lastKeys = 0;
  int stillSlices = 0;
  for (uint64_t ran = 0; ran < cyclesPerSecond * static_cast<uint64_t>(seconds); ran += slice) {
    RunCycles(*m, static_cast<int>(slice));
    if (m->lastIllegal.address != 0 || m->lastIllegal.opcode != 0) {
      char where[32];
      std::snprintf(where, sizeof where, "undefined opcode at %04X", m->lastIllegal.address);
      return {"hang", where};
    }
    if (ReadMemory(*m, kStartedMark) == 0xA5) return {"cold restart", ""};
    const std::string error = ErrorOnScreen(*m);
    if (!error.empty()) return {"error", error};
    const std::vector<std::string> screen = ScreenText(*m);
    const uint16_t text = static_cast<uint16_t>(ReadMemory(*m, kTextPointer) << 8 | ReadMemory(*m, kTextPointer + 1));
    const bool still =
        m->cpu.pc >= 0xC000 && screen == lastScreen && text == lastText && m->scheduler.keyRequests == lastKeys;
    stillSlices = still ? stillSlices + 1 : 0;
    if (stillSlices >= 20) {
      char where[32];
      std::snprintf(where, sizeof where, "in the ROM at %04X", m->cpu.pc);
      return {"hang", where};
    }
    lastScreen = screen;
    lastText = text;
    lastKeys = m->scheduler.keyRequests;
  }
  return {"ran " + std::to_string(seconds) + " s", ""};
}

int Main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: korvane-corpus FOLDER [--seconds N] [--machine TYPE]\n");
    return 2;
  }
  int seconds = 10;
  int machineType = 0;
  bool machineGiven = false;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--machine") == 0) {
      machineType = std::atoi(argv[i + 1]);
      machineGiven = IsValidMachineType(machineType);
    }
  }
  std::vector<fs::path> files;
  std::error_code failure;
  for (const auto& entry : fs::directory_iterator(argv[1], failure))
    if (entry.is_regular_file() && IsTapeOrListing(entry.path())) files.push_back(entry.path());
  if (failure) {
    std::fprintf(stderr, "korvane-corpus: cannot read %s: %s\n", argv[1], failure.message().c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());
  std::map<std::string, int> counts;
  for (const fs::path& file : files) {
    const Outcome outcome = RunFile(file, seconds, machineType, machineGiven);
    std::printf("%-24s %-13s %s\n", file.filename().string().c_str(), outcome.kind.c_str(), outcome.detail.c_str());
    ++counts[outcome.kind];
  }
  std::printf("%zu files:", files.size());
  for (const auto& [kind, count] : counts) std::printf(" %d %s;", count, kind.c_str());
  std::printf("\n");
  return 0;
}

}  // namespace
}  // namespace korvane

int main(int argc, char** argv) { return korvane::Main(argc, argv); }
