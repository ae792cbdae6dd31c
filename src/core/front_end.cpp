#include "core/front_end.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/machine.h"
#include "core/warning_text.h"
#include "core/warnings.h"
#include "devices/media_file.h"
#include "devices/unsaved_media.h"
#include "files/paths.h"
#include "files/tape_blocks.h"

namespace korvane {
namespace {

std::string WithSlash(std::string directory) {
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return directory;
}

// A file named on a command line, relative to the current directory, as
// the user's own.
void PlaceMedium(const Machine& m, const std::string& path, MediumFile& medium) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  const SplitPath split = SplitChosenPath(error ? path : absolute.string(), m.programDirectory);
  medium.directory = split.directory;
  medium.fileName = split.fileName;
  medium.nameOrigin = NameOrigin::kUser;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

// --- The configuration that runs a tape ----------------------------------------

// Where BASIC puts the first line of a program on the MC-10 and the Alice
// 4K, and what it needs above the program for its variables, strings and
// stack for the program to get anywhere.
constexpr int kBasicProgramStart = 0x4346;
constexpr int kBasicWorkingRoom = 512;

// Each family's configurations, from the least RAM to the most.
constexpr int kMc10Family[] = {0, 4, 8};
constexpr int kAlice4KFamily[] = {1, 5, 9};

// The bytes of the file whose name block starts the program: its data
// blocks up to its end-of-file block.
int ProgramBytes(const Machine& m, const TapeProgram& program) {
  const std::vector<TapeBlock> blocks = FindTapeBlocks(m.tape.image.data(), m.tape.length);
  int bytes = 0;
  bool inFile = false;
  for (const TapeBlock& block : blocks) {
    if (block.offset < program.windTo) continue;
    if (block.type == kTapeNameBlock) {
      if (inFile) break;
      inFile = true;
    } else if (inFile && block.type == kTapeDataBlock) {
      bytes += block.length;
    } else if (inFile && block.type == kTapeEndOfFileBlock) {
      break;
    }
  }
  return bytes;
}

bool HasRoomFor(int machineType, int bytes) {
  // The Alice 32 and 90 BASIC images keep their programs elsewhere: their
  // RAM is far larger than any tape of the MC6847 machines.
  if (UsesEf9345(machineType)) return true;
  return kBasicProgramStart + bytes + kBasicWorkingRoom <= kMachineTable[machineType].ramTop + 1;
}

bool RunsBasic(const Machine& m, int machineType) {
  return FirmwareAtPromptOf(m, machineType) != PromptFirmware::kKorvaneMonitor;
}

// --- The status line ---------------------------------------------------------------

constexpr const char* kDiskMark = "\u00B0";

std::string Protection(const MediumFile& medium) { return medium.writeProtect ? "(R)" : "(W)"; }

// A medium a restored snapshot named and the user did not allow to be
// written says so in front of its name (a tape's listing, not its .k7).
std::string MediumName(const MediumFile& medium, const std::string& name, int language) {
  if (!medium.heldFromSnapshot) return name;
  return FillWarningText(MessageText(kMessageSnapshotMediumProtected, language), std::nullopt, name);
}

// "  ×38" while fast-forward runs, "  ×0.7" while the host falls behind
// real time: emulated seconds per wall second.
std::string SpeedText(double speed) {
  if (speed <= 0) return {};
  char text[32];
  std::snprintf(text, sizeof text, "  \u00D7%g", speed < 10 ? std::round(speed * 10) / 10 : std::round(speed));
  return text;
}

}  // namespace

void SetHost(Machine& m, Host* host) { m.SetHost(host); }

// --- Folders -----------------------------------------------------------------

void SetProgramDirectory(Machine& m, const std::string& directory, MediaFolders media) {
  m.programDirectory = directory.empty() ? CurrentDirectoryWithSlash() : WithSlash(directory);
  m.keyMapPath = m.programDirectory + "korvane.key";
  m.romDirectory = m.programDirectory + "rom/";
  m.sharedRomDirectory.clear();
  const std::string folder = media == MediaFolders::kProgramDirectory ? m.programDirectory : std::string();
  m.tape.directory = folder;
  for (DiskDrive& disk : m.disks) disk.directory = folder;
}

void SetRomDirectories(Machine& m, const std::string& romDirectory, const std::string& sharedRomDirectory) {
  m.romDirectory = WithSlash(romDirectory);
  m.sharedRomDirectory = sharedRomDirectory;
}

// --- The configuration ---------------------------------------------------------

void SetMachineType(Machine& m, int machineType, std::optional<int> frequencyKhz) {
  if (!IsValidMachineType(machineType)) return;
  m.settings.machineType = machineType;
  m.settings.frequencyKhz = frequencyKhz.value_or(kMachineTable[machineType].frequencyKhz);
}

void SelectMachine(Machine& m, int machineType) {
  SetMachineType(m, machineType);
  HardReset(m);
}

void SetLanguage(Machine& m, int language) { m.settings.language = language == kEnglish ? kEnglish : kFrench; }

void SetVolume(Machine& m, int volume) { m.settings.volume = std::clamp(volume, 0, 9); }

void SetTapeWriteProtection(Machine& m, bool protect) {
  m.tape.writeProtect = protect;
  HoldMediumFile(m, m.tape);
}

void SetDiskWriteProtection(Machine& m, int drive, bool protect) {
  DiskDrive& disk = m.disks[std::clamp(drive, 0, 1)];
  disk.writeProtect = protect;
  HoldMediumFile(m, disk);
}

void SetWriteProtection(Machine& m, bool tape, bool disks) {
  SetTapeWriteProtection(m, tape);
  SetDiskWriteProtection(m, 0, disks);
  SetDiskWriteProtection(m, 1, disks);
}

void ApplySettings(Machine& m, const Settings& chosen) {
  Settings& s = m.settings;
  const int machineType = s.machineType;
  const bool optionalRam = s.optionalRam;
  s = chosen;
  s.machineType = machineType;
  s.optionalRam = optionalRam;
  SetLanguage(m, chosen.language);
  SetVolume(m, chosen.volume);
}

void SetTypeByCharacter(Machine& m, bool on) { m.settings.typeByCharacter = on; }

void SetBreakpointAddress(Machine& m, uint16_t address) { m.settings.breakpointAddress = address; }

void SetPatchAddress(Machine& m, uint16_t address) { m.settings.patchAddress = address; }

void SetTypingPace(Machine& m, int charactersPerStep) {
  m.keyboardSimulation.charactersPerStep = std::max(1, charactersPerStep);
}

void SetTypingFile(Machine& m, const std::string& path) { m.keyboardSimulation.textFilePath = path; }

void SetKeyMap(Machine& m, const KeyMap& map) { m.keyMap = map; }

void MapFlatMemory(Machine& m, const uint8_t* bytes) {
  m.memory.ef9345Video = false;  // no register block: every address is plain memory
  for (int page = 0; page < 256; ++page) {
    m.memory.readPage[page] = bytes + (page << 8);
    m.memory.writePage[page] = m.memory.discardedWrites.data();
  }
}

// --- Emulated time -------------------------------------------------------------

uint64_t RunStep(Machine& m) {
  const uint64_t cycles = static_cast<uint64_t>(RunSample(m));
  if (ProgramStarting(m.programStart)) AdvanceProgramStart(m, cycles);
  return cycles;
}

namespace {

// The most cycles one call runs where no sound is taken.
constexpr uint64_t kLargestStep = 1 << 20;

// A step of at most `cycles`: one sound sample when the hooks take the
// sound or a program start watches the machine, else one large call that
// ends at the frame's end, where the next frame's drawing is asked for.
// Returns the cycles it counts.
uint64_t StepWithin(Machine& m, uint64_t cycles, const RunHooks& hooks) {
  if (hooks.afterStep || ProgramStarting(m.programStart)) return RunStep(m);
  SchedulerState& s = m.scheduler;
  const bool stopping = s.stopAtFrameEnd;
  s.stopAtFrameEnd = true;
  const int ran = RunPaced(m, static_cast<int>(std::clamp<uint64_t>(cycles, 1, kLargestStep)));
  s.stopAtFrameEnd = stopping;
  return static_cast<uint64_t>(ran);
}

}  // namespace

uint64_t RunForCycles(Machine& m, uint64_t cycles, const RunHooks& hooks) {
  uint64_t elapsed = 0;
  const uint64_t startFrames = m.scheduler.framesPresented;
  while (elapsed < cycles) {
    if (hooks.beforeStep) hooks.beforeStep(m.scheduler.framesPresented - startFrames);
    elapsed += StepWithin(m, cycles - elapsed, hooks);
    if (hooks.afterStep) hooks.afterStep();
  }
  return elapsed;
}

uint64_t RunForFrames(Machine& m, uint64_t frames, const RunHooks& hooks) {
  const uint64_t cycleLimit = (frames + 1) * CyclesPerPresentedFrame(m) * 2;
  const uint64_t startFrames = m.scheduler.framesPresented;
  uint64_t elapsed = 0;
  while (elapsed < cycleLimit && m.scheduler.framesPresented - startFrames < frames) {
    if (hooks.beforeStep) hooks.beforeStep(m.scheduler.framesPresented - startFrames);
    elapsed += StepWithin(m, cycleLimit - elapsed, hooks);
    if (hooks.afterStep) hooks.afterStep();
  }
  return m.scheduler.framesPresented - startFrames;
}

bool TakeChangedFrame(Machine& m) {
  const bool changed = m.frame.changed;
  m.frame.changed = false;
  return changed;
}

// --- Files by their extension --------------------------------------------------

std::vector<OpenedFile> OpenFiles(Machine& m, const std::vector<std::string>& paths, ViewSettings& view,
                                  int firstDrive) {
  // Another medium: what the last start said no longer holds.
  ForgetStartNote(m);
  std::vector<OpenedFile> opened;
  std::vector<std::string> tapes;
  int drive = std::clamp(firstDrive, 0, 1);
  for (const std::string& path : paths) {
    OpenedFile file{path, FileExtensionKindOf(path), false, std::nullopt};
    switch (file.kind) {
      case FileExtensionKind::kTapeImage:
      case FileExtensionKind::kTapeRecording:
      case FileExtensionKind::kListing:
        tapes.push_back(path);
        break;
      case FileExtensionKind::kDisk:
        if (!HasDiskDrives(m.settings.machineType)) {
          PostWarningAbout(m, kMessageNoDiskDrive, path);
          break;
        }
        file.opened = LoadDiskFile(m, drive, path);
        drive = 1 - std::clamp(firstDrive, 0, 1);
        break;
      case FileExtensionKind::kSnapshot:
        file.snapshot = RestoreSnapshot(m, path, view);
        file.opened = *file.snapshot == SnapshotResult::kOk;
        break;
      case FileExtensionKind::kUnknown:
        PostWarningAbout(m, kMessageUnknownFileKind, path);
        break;
    }
    opened.push_back(std::move(file));
  }
  if (!tapes.empty()) {
    const bool loaded = LoadTapeFiles(m, tapes);
    for (OpenedFile& file : opened)
      if (IsTapeKind(file.kind)) file.opened = loaded;
  }
  return opened;
}

void NameTape(Machine& m, const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  PlaceMedium(m, paths[0], m.tape);
  m.tape.listingName.clear();
  m.tape.joinedFiles.clear();
  for (size_t i = 1; i < paths.size(); ++i) m.tape.joinedFiles.push_back(AbsolutePath(paths[i]));
}

void NameDisk(Machine& m, int drive, const std::string& path) { PlaceMedium(m, path, m.disks[std::clamp(drive, 0, 1)]); }

bool InsertTape(Machine& m, const std::vector<std::string>& paths) {
  DiscardUnitChanges(m, MediumUnit::kTape);
  NameTape(m, paths);
  return LoadTape(m);
}

bool InsertDisk(Machine& m, int drive, const std::string& path) {
  drive = std::clamp(drive, 0, 1);
  DiscardUnitChanges(m, drive == 0 ? MediumUnit::kDisk0 : MediumUnit::kDisk1);
  NameDisk(m, drive, path);
  return LoadDisk(m, drive);
}

size_t LargestFileOf(const std::string& name) {
  switch (FileExtensionKindOf(name)) {
    case FileExtensionKind::kTapeImage:
    case FileExtensionKind::kTapeRecording:
    case FileExtensionKind::kListing: return LargestTapeFile(name);
    case FileExtensionKind::kDisk: return kDiskImageSize;
    case FileExtensionKind::kSnapshot: return kSnapshotFixedSize + kLargestTapeFile;
    case FileExtensionKind::kUnknown: break;
  }
  return 0;
}

// --- Running the program on the tape ---------------------------------------------

std::optional<int> MachineToRun(const Machine& m, const TapeProgram& program, const std::string& tapeName) {
  if (program.kind != TapeProgramKind::kBasic) return std::nullopt;
  const int bytes = ProgramBytes(m, program);
  const int current = m.settings.machineType;
  if (RunsBasic(m, current) && HasRoomFor(current, bytes)) return std::nullopt;
  const bool alice = EndsWithIgnoringCase(tapeName, ".k7");
  const auto& family = alice ? kAlice4KFamily : kMc10Family;
  std::optional<int> largest;
  for (const int type : family) {
    if (!RunsBasic(m, type)) continue;
    if (HasRoomFor(type, bytes)) return type == current ? std::nullopt : std::optional<int>(type);
    largest = type;
  }
  // Too large for any: the largest may still load most of it, and says so.
  if (largest && *largest != current) return largest;
  return std::nullopt;
}

TapeProgram RunTapeProgram(Machine& m, int from, bool mayChangeMachine) {
  std::optional<int> type;
  if (mayChangeMachine && m.tape.loaded) {
    const TapeProgram found = FindTapeProgram(m.tape.image.data(), m.tape.length, from);
    type = MachineToRun(m, found, ShownTapeName(m.tape));
  }
  if (type) SetMachineType(m, *type);
  TapeProgram program = StartTapeProgram(m, from);
  if (type && program.kind != TapeProgramKind::kNone)
    m.programStart.note = {kMessageMachineChangedToRun, ShownTapeName(m.tape), kMachineTable[*type].label};
  return program;
}

bool FinishProgramStart(Machine& m) {
  while (ProgramStarting(m.programStart)) RunStep(m);
  const StartOutcome outcome = m.programStart.outcome;
  return outcome == StartOutcome::kRunning || outcome == StartOutcome::kListed;
}

// --- The status line -----------------------------------------------------------

StatusTexts StatusLine(const Machine& m, double speed) {
  const int language = m.settings.language;
  StatusTexts status;
  const int type = m.settings.machineType;
  if (type >= 0 && type < kMachineTypeCount) status.machine = kMachineTable[type].label;
  // A paused processor has no speed, only its mark.
  status.machine += IsPaused(m) ? std::string("  ") + MessageText(kMessageStatusPaused, language) : SpeedText(speed);
  const TapeDeck& tape = m.tape;
  if (tape.loaded) {
    char counter[24];
    std::snprintf(counter, sizeof counter, "%04d/%04d", TapeCounterAt(tape.position),
                  TapeCounterAt(tape.length));
    status.tapeCounter = counter;
    status.tape = Protection(tape) + " " + MediumName(tape, ShownTapeName(tape), language);
    status.tapeName = status.tape;
  }
  const StartNote& note = m.programStart.note;
  if (note.row) status.tape = FillWarningText(MessageText(note.row, language), std::nullopt, note.name, note.detail);
  for (int drive = 0; drive < 2; ++drive) status.disks[drive] = DiskStatus(m, drive);
  return status;
}

std::string DiskStatus(const Machine& m, int drive) {
  const DiskDrive& disk = m.disks[std::clamp(drive, 0, 1)];
  if (disk.fileName.empty()) return {};
  // The mark moves between two columns with the track.
  const bool odd = disk.shownTrack & 1;
  return Protection(disk) + (odd ? std::string("  ") + kDiskMark : std::string(kDiskMark) + "  ") +
         MediumName(disk, disk.fileName, m.settings.language);
}

void ForgetStartNote(Machine& m) { m.programStart.note = StartNote{}; }

}  // namespace korvane
