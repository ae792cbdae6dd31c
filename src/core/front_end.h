// What a front end (the desktop, the headless runner, the browser page)
// calls to drive a Machine: the folders it works in, the configuration,
// the write protection, emulated time, the files it is handed and the
// status line it shows. A front end reads the Machine but changes it only
// through these calls and the devices' own (LoadTapeFile, SetPaused, ...),
// so that the three of them cannot drift apart.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devices/keyboard.h"
#include "files/file_extensions.h"
#include "files/settings.h"
#include "files/snapshot.h"

namespace korvane {

class Host;
struct Machine;
struct TapeProgram;

// The front end's Host; null puts the machine's do-nothing host back.
void SetHost(Machine& m, Host* host);

// --- Folders -----------------------------------------------------------------

// Where the tape unit's and the drives' file dialogs start before any file
// was chosen.
enum class MediaFolders {
  kProgramDirectory,  // the program directory
  kNone,              // none: the dialogs open in the current directory
};

// The home of korvane.ini, korvane.key, the quick files, the printer file
// and rom/ (a '/' is added when missing; empty: the current directory).
// The ROM folder becomes its rom/, with no shared folder behind it.
void SetProgramDirectory(Machine& m, const std::string& directory,
                         MediaFolders media = MediaFolders::kProgramDirectory);

// Where the ROM images are looked for, and then the shared folder of an
// installed Korvane (none when empty). `romDirectory` gets its '/'; an
// empty one means images from the current directory.
void SetRomDirectories(Machine& m, const std::string& romDirectory, const std::string& sharedRomDirectory);

// --- The configuration ---------------------------------------------------------

// The configuration and its processor frequency (its own when none is
// given), for the next hard reset. An invalid type is ignored.
void SetMachineType(Machine& m, int machineType, std::optional<int> frequencyKhz = std::nullopt);

// The user's change of machine: SetMachineType at the machine's own speed,
// then the hard reset. The ROM warnings of the reset are in m.roms.warnings.
void SelectMachine(Machine& m, int machineType);

void SetLanguage(Machine& m, int language);
void SetVolume(Machine& m, int volume);  // 0..9

// The write protection of the tape unit and the drives. A medium made
// writable takes its file from any other Korvane, or stays protected.
void SetTapeWriteProtection(Machine& m, bool protect);
void SetDiskWriteProtection(Machine& m, int drive, bool protect);
void SetWriteProtection(Machine& m, bool tape, bool disks);

// The user's choices of the settings dialog, all but the configuration
// and its optional RAM, which change the machine (SetMachineType,
// SetOptionalRam).
void ApplySettings(Machine& m, const Settings& chosen);
void SetTypeByCharacter(Machine& m, bool on);
// Where the debugger stops and where its patch area starts.
void SetBreakpointAddress(Machine& m, uint16_t address);
void SetPatchAddress(Machine& m, uint16_t address);
// How much the keyboard simulation types a step: kOneCharacter, kOneLine.
void SetTypingPace(Machine& m, int charactersPerStep);
// The text file the keyboard simulation offers to type.
void SetTypingFile(Machine& m, const std::string& path);
// The PC key to machine key map, in force at once (korvane.key untouched).
void SetKeyMap(Machine& m, const KeyMap& map);

// Memory as one flat 64 KB of `bytes` (writes go nowhere), with no
// device in it: what the disassembler of a file reads.
void MapFlatMemory(Machine& m, const uint8_t* bytes);

// --- Emulated time -------------------------------------------------------------

// Emulated time is exact: what a step runs past its request is taken off
// the next, so the steps add up to the cycles asked for. The machine runs
// in steps of one sound sample (as the desktop's sound output takes them)
// when the hooks take the sound (`afterStep`) or a program start watches
// it; otherwise in large steps that each end at a frame's end, so that
// `beforeStep` can say before every frame whether the host will show it.
// Hooks see each step: `beforeStep` with the frames run so far in this run,
// `afterStep` once it has run (the level of the sound at the end of its
// sample).
struct RunHooks {
  std::function<void(uint64_t framesRun)> beforeStep;
  std::function<void()> afterStep;
};

// One sample-sized step, a program start under way advanced by it. Returns
// the sample period's cycles, also when an undefined opcode stopped the
// processor, so that every loop of steps ends.
uint64_t RunStep(Machine& m);

// Runs `cycles` cycles of emulated time; returns them.
uint64_t RunForCycles(Machine& m, uint64_t cycles, const RunHooks& hooks = {});

// Runs until `frames` more frames have ended (exactly at the last one's
// end when no sound is taken), or twice their time has passed (a machine
// that stopped executing still ends them); returns the frames run.
uint64_t RunForFrames(Machine& m, uint64_t frames, const RunHooks& hooks = {});

// True once for each frame the renderers changed since the last call: a
// front end repaints only then.
bool TakeChangedFrame(Machine& m);

// --- Files by their extension --------------------------------------------------

struct OpenedFile {
  std::string path;
  FileExtensionKind kind = FileExtensionKind::kUnknown;
  bool opened = false;  // false: a warning said why (a snapshot: see `snapshot`)
  std::optional<SnapshotResult> snapshot;
};

// Opens each file by its extension (files/file_extensions.h), in the order
// given: the tape files together as one tape, in their order (a program
// and the data file it loads); the disks into drive `firstDrive`, then the
// other; a snapshot restored. A disk on a configuration without drives, or
// a file of no known kind, is refused with a warning naming it. The tape
// loads after the others, so that a snapshot does not take its place.
// The note of the last program start goes (ForgetStartNote).
std::vector<OpenedFile> OpenFiles(Machine& m, const std::vector<std::string>& paths, ViewSettings& view,
                                  int firstDrive = 0);

// The files the next hard reset reads (the command line's): the tape made
// of `paths` end to end, a disk in `drive`. Nothing is read now.
void NameTape(Machine& m, const std::vector<std::string>& paths);
void NameDisk(Machine& m, int drive, const std::string& path);

// After a restore: the snapshot's tape or disk is dropped unwritten (its
// file is another session's) and the named file read in its place.
bool InsertTape(Machine& m, const std::vector<std::string>& paths);
bool InsertDisk(Machine& m, int drive, const std::string& path);

// The largest file of this name the library reads (0: a kind it does
// not open): a page can hand a larger one over cut one byte past it, for
// the library to refuse with its own warning.
size_t LargestFileOf(const std::string& name);

// --- Running the program on the tape ---------------------------------------------

// The configuration that runs `program`, a file of the tape named
// `tapeName` (its extension tells the family: .k7 the Alice, the others the
// MC-10), given the current machine: itself when it has BASIC and room for
// the program, or the program is not BASIC; otherwise the family's
// smallest configuration with BASIC and room for it. nullopt: the current
// one.
std::optional<int> MachineToRun(const Machine& m, const TapeProgram& program, const std::string& tapeName);

// Starts the program on the tape at or after byte `from`, first switching
// to MachineToRun's configuration when `mayChangeMachine` (the status line
// then says so). Returns what StartTapeProgram found.
TapeProgram RunTapeProgram(Machine& m, int from = 0, bool mayChangeMachine = true);

// Runs the machine until the program start under way has ended; true when
// the program runs (or, on the monitor, was listed).
bool FinishProgramStart(Machine& m);

// --- The status line -----------------------------------------------------------

struct StatusTexts {
  std::string machine;      // the configuration, then "paused" or the speed
  std::string tapeCounter;  // "0003/0012"
  std::string tape;         // "(R) name", or what the last program start said
  std::string tapeName;     // "(R) name" whatever the start said
  std::string disks[2];     // "(W)°  name": the mark moves with the track
};

// The status line as every front end shows it. `speed` is emulated
// seconds per wall second when it is worth showing (fast-forward, a host
// behind real time), 0 otherwise.
StatusTexts StatusLine(const Machine& m, double speed = 0.0);

// A drive's part alone, for the mark that follows the track.
std::string DiskStatus(const Machine& m, int drive);

// The note the last program start left in the status line goes, as when
// another medium is loaded.
void ForgetStartNote(Machine& m);

}  // namespace korvane
