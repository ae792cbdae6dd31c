// The browser page's side of the module: one Machine, driven by the page's
// script through the plain C functions below. Files live in emscripten's
// file system: the program directory /korvane/ is kept in the browser's
// IndexedDB by the script, so the settings, the key map, the tapes and the
// disks the machine wrote are there again after a reload.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "core/audio.h"
#include "core/front_end.h"
#include "core/machine.h"
#include "core/messages.h"
#include "core/pause.h"
#include "core/scheduler.h"
#include "core/warnings.h"
#include "devices/keyboard.h"
#include "devices/keyboard_layout.h"
#include "devices/pc_scan_codes.h"
#include "devices/program_start.h"
#include "devices/unsaved_media.h"
#include "files/snapshot.h"
#include "files/tape_program.h"
#include "ui/help_texts.h"
#include "video/screen_text.h"
#include "video/screenshot.h"

namespace korvane::web {
namespace {

// The page's folder in the module's file system. The native build of the
// file entry's fuzz target keeps it in a scratch folder of the host's.
#ifndef KORVANE_WEB_DIRECTORY
#define KORVANE_WEB_DIRECTORY "/korvane/"
#endif
constexpr const char* kProgramDirectory = KORVANE_WEB_DIRECTORY;

// Buffers the script may ask for in one call: about 190 ms of sound.
constexpr int kMostBuffersPerCall = 8;

// Holds what the emulation produced until the script takes it: the picture
// as RGBA bytes for a canvas, the sound buffers, the warnings' texts.
class WebHost : public Host, public AudioSink {
 public:
  explicit WebHost(Machine& m) : m_(m) {}

  void PostWarning(const Warning& warning) override {
    // The same text as the desktop's box, shown by the page.
    std::string text = WarningMessage(warning, m_.settings.language);
    if (warning.row == kMessageIllegalOpcode) {
      char where[32];
      std::snprintf(where, sizeof where, "\nCode=%02x\nPC=%04x", m_.lastIllegal.opcode, m_.lastIllegal.address);
      text += where;
    }
    // A machine that keeps refusing (every byte written to a protected
    // tape) says so once, not a thousand times.
    if (!warnings_.empty() && warnings_.back() == text) return;
    if (warnings_.size() >= kMostWarningsKept) warnings_.pop_front();
    warnings_.push_back(std::move(text));
  }

  // The page draws at most once per animation frame, while an unthrottled
  // machine presents thousands of frames a second: only the first frame
  // presented after the page took the last one is kept for it.
  // Only the first frame begun after the page took the last one is drawn.
  bool WantsFrame() override { return frameWanted_; }
  void PresentFrame() override {
    if (!frameWanted_) return;
    frameWanted_ = false;
    // The scheduler counts the frame just after presenting it.
    frameNumber_ = m_.scheduler.framesPresented + 1;
    const std::vector<uint32_t>& pixels = m_.frame.pixels;
    // Most frames equal the one before (a program waiting at its prompt).
    if (std::equal(pixels.begin(), pixels.end(), kept_.begin())) return;
    std::copy(pixels.begin(), pixels.end(), kept_.begin());
    uint8_t* to = rgba_.data();
    for (const uint32_t pixel : pixels) {
      to[0] = static_cast<uint8_t>(pixel >> 16);
      to[1] = static_cast<uint8_t>(pixel >> 8);
      to[2] = static_cast<uint8_t>(pixel);
      to[3] = 0xFF;
      to += 4;
    }
    ++frameSerial_;
  }

  // The page reads the status line and the pause again when this moves.
  void MachineChanged(unsigned) override { ++statusChanges_; }

  // AudioSink: the script says how many buffers it wants.
  int FreeBuffers() override { return free_; }
  void Queue(const uint8_t* samples) override {
    std::memcpy(sound_.data() + queued_ * kAudioBufferSize, samples, kAudioBufferSize);
    ++queued_;
    --free_;
  }

  int Fill(int buffers) {
    free_ = std::clamp(buffers, 0, kMostBuffersPerCall);
    queued_ = 0;
    if (ProgramStarting(m_.programStart)) {
      RunStartFast();
      return 0;
    }
    while (free_ > 0) {
      if (m_.keyboardSimulation.state == SimulationState::kPending) TypeNextChunk(m_);
      if (!FillAudioBuffer(m_, *this)) break;
    }
    return queued_;
  }

  // While a program starts from its tape the machine runs as fast as it
  // can, in silence, for a slice of each of the page's calls (the page
  // still draws between them), as the desktop does.
  void RunStartFast() {
    const double until = emscripten_get_now() + kStartSliceMilliseconds;
    do {
      for (int i = 0; i < kAudioBufferSize && ProgramStarting(m_.programStart); ++i) RunStep(m_);
    } while (ProgramStarting(m_.programStart) && emscripten_get_now() < until);
  }

  std::deque<std::string> warnings_;
  std::string warningOut_;
  bool frameWanted_ = true;
  uint64_t frameNumber_ = 0;  // of the frame kept
  int frameSerial_ = 0;       // counts changes of the kept picture
  std::vector<uint32_t> kept_ = std::vector<uint32_t>(kFrameWidth * kFrameHeight, 0);
  // Opaque black at first, as the canvas.
  std::vector<uint8_t> rgba_ = std::vector<uint8_t>(kFrameWidth * kFrameHeight * 4, 0);
  std::vector<uint8_t> sound_ = std::vector<uint8_t>(kMostBuffersPerCall * kAudioBufferSize, kAudioSilence);
  int statusChanges_ = 0;

 private:
  static constexpr size_t kMostWarningsKept = 16;
  static constexpr double kStartSliceMilliseconds = 12;
  Machine& m_;
  int free_ = 0;
  int queued_ = 0;
};

struct Page {
  Machine machine;
  // The page scales its canvas itself; the zoom and full screen of
  // korvane.ini and of snapshots are carried through unchanged.
  ViewSettings view;
  WebHost host{machine};
  Page() { SetHost(machine, &host); }
};

Page* page = nullptr;

Machine& M() { return page->machine; }

// The last string handed to the script. It lives outside the Page: the
// script asks for the message rows and the extensions before kv_start,
// and a write through the null page then landed in the module's own
// data at address 0 (a few pixels of the EF9345's picture went wrong).
const char* Hand(std::string text) {
  static std::string handed;
  handed = std::move(text);
  return handed.c_str();
}

}  // namespace
}  // namespace korvane::web

using namespace korvane;
using namespace korvane::web;

extern "C" {

// Once, after the script has filled /korvane/ from the browser's storage.
// Returns 1 when korvane.ini was there.
EMSCRIPTEN_KEEPALIVE int kv_start() {
  if (page) return 1;
  page = new Page;
  Machine& m = M();
  SetProgramDirectory(m, kProgramDirectory);
  const bool known = LoadSettings(m, page->view);
  HardReset(m);
  return known ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE uint8_t* kv_frame() { return page->host.rgba_.data(); }
EMSCRIPTEN_KEEPALIVE int kv_frame_width() { return kFrameWidth; }
EMSCRIPTEN_KEEPALIVE int kv_frame_height() { return kFrameHeight; }
// The picture for the canvas: RGBA bytes, a count that moves when they
// change, and the number of the frame they show (frames presented since the
// page started, that one included). kv_frame_taken asks for the next
// presented frame.
EMSCRIPTEN_KEEPALIVE int kv_frame_serial() { return page->host.frameSerial_; }
EMSCRIPTEN_KEEPALIVE double kv_frame_number() { return static_cast<double>(page->host.frameNumber_); }
EMSCRIPTEN_KEEPALIVE void kv_frame_taken() { page->host.frameWanted_ = true; }
EMSCRIPTEN_KEEPALIVE double kv_frames_presented() { return static_cast<double>(M().scheduler.framesPresented); }
EMSCRIPTEN_KEEPALIVE int kv_status_changes() { return page->host.statusChanges_; }

// Runs the machine for up to `buffers` sound buffers of 512 samples (or
// plays silence while paused) and returns how many it filled; kv_sound()
// holds their unsigned 8-bit samples.
EMSCRIPTEN_KEEPALIVE int kv_fill(int buffers) { return page->host.Fill(buffers); }
EMSCRIPTEN_KEEPALIVE uint8_t* kv_sound() { return page->host.sound_.data(); }

// Unthrottled, for the benchmark: `cycles` processor cycles at once in
// large steps, as the runner's --cycles runs them without sound. Returns
// the cycles run in all so far (as a double: 2^53 is far).
EMSCRIPTEN_KEEPALIVE double kv_run_cycles(double cycles) {
  RunForCycles(M(), static_cast<uint64_t>(std::max(0.0, cycles)));
  return static_cast<double>(M().scheduler.totalCycles);
}

// Runs until `frames` more frames have ended, stopping at each frame's end
// as the headless runner's --frames does, and draws and keeps the last
// of them for the canvas, so the two show the same picture after the same
// frames. Returns the frames presented in all.
EMSCRIPTEN_KEEPALIVE int kv_run_frames(int frames) {
  const uint64_t wanted = static_cast<uint64_t>(std::max(frames, 0));
  RunHooks hooks;
  hooks.beforeStep = [wanted](uint64_t framesRun) {
    if (framesRun + 1 == wanted) page->host.frameWanted_ = true;
  };
  RunForFrames(M(), wanted, hooks);
  return static_cast<int>(M().scheduler.framesPresented);
}

EMSCRIPTEN_KEEPALIVE void kv_key(const char* code, int pressed) {
  const int word = ScanWordFromKeyCodeName(code ? code : "");
  if (word < 0) return;
  // Any key the machine takes ends the user's pause, as on the desktop.
  if (pressed) SetPaused(M(), false);
  KeyEvent(M(), word, pressed != 0);
}

// A key with the character the browser gives it ("" or a dead key for
// none): typed by character when the settings say so and the machine has
// a key for it, else by position.
EMSCRIPTEN_KEEPALIVE void kv_key_character(const char* code, int character, int pressed) {
  const int word = ScanWordFromKeyCodeName(code ? code : "");
  if (word < 0) return;
  Machine& m = M();
  if (pressed) {
    SetPaused(m, false);
    if (m.settings.typeByCharacter && character > 0 &&
        KeyEventByCharacter(m, word, static_cast<uint32_t>(character), true))
      return;
    KeyEvent(m, word, true);
    return;
  }
  // A key that went down by character comes up so, whatever the setting
  // says now.
  if (KeyEventByCharacter(m, word, static_cast<uint32_t>(std::max(character, 0)), false)) return;
  KeyEvent(m, word, false);
}

// One machine key (row * 8 + column), from the page's picture of the keyboard.
EMSCRIPTEN_KEEPALIVE void kv_machine_key(int code, int pressed) {
  if (code < 0 || code >= 64) return;
  if (pressed) SetPaused(M(), false);
  QueueMachineKey(M(), code, pressed != 0);
}

EMSCRIPTEN_KEEPALIVE int kv_type_by_character() { return M().settings.typeByCharacter; }
EMSCRIPTEN_KEEPALIVE void kv_set_type_by_character(int on) { SetTypeByCharacter(M(), on != 0); }

EMSCRIPTEN_KEEPALIVE int kv_key_known(const char* code) { return ScanWordFromKeyCodeName(code ? code : "") >= 0; }

EMSCRIPTEN_KEEPALIVE void kv_release_keys() { ReleaseAllKeys(M().keys); }

// Types text into the machine the way the desktop's keyboard simulation does.
EMSCRIPTEN_KEEPALIVE void kv_type(const char* text) { StartTypingText(M(), text ? text : ""); }

EMSCRIPTEN_KEEPALIVE void kv_reset() { ProcessorReset(M()); }
EMSCRIPTEN_KEEPALIVE void kv_hard_reset() { HardReset(M()); }
EMSCRIPTEN_KEEPALIVE int kv_paused() { return M().pause.requested; }
EMSCRIPTEN_KEEPALIVE void kv_set_paused(int paused) { SetPaused(M(), paused != 0); }

EMSCRIPTEN_KEEPALIVE int kv_machine() { return M().settings.machineType; }
EMSCRIPTEN_KEEPALIVE int kv_machine_count() { return kMachineTypeCount; }
EMSCRIPTEN_KEEPALIVE int kv_machine_offered(int type) { return IsValidMachineType(type) && kMachineTable[type].offered; }
EMSCRIPTEN_KEEPALIVE const char* kv_machine_label(int type) {
  return IsValidMachineType(type) ? kMachineTable[type].label : "";
}
// A new machine starts at its own speed, as on the desktop.
EMSCRIPTEN_KEEPALIVE void kv_set_machine(int type) {
  if (IsValidMachineType(type)) SelectMachine(M(), type);
}

EMSCRIPTEN_KEEPALIVE int kv_base_model() { return BaseModelOf(M().settings.machineType); }
EMSCRIPTEN_KEEPALIVE int kv_has_disks() { return HasDiskDrives(M().settings.machineType); }

EMSCRIPTEN_KEEPALIVE int kv_language() { return M().settings.language; }
EMSCRIPTEN_KEEPALIVE void kv_set_language(int language) { SetLanguage(M(), language); }
// The rows of the message table the page's script shows, by the names it
// knows them by, one "name\trow" a line: the script asks for them instead
// of copying their numbers.
EMSCRIPTEN_KEEPALIVE const char* kv_page_rows() {
  static constexpr struct {
    const char* name;
    int row;
  } kPageRows[] = {
      {"helpCaption", kMessageHelpCaption},
      {"ok", kMessageOk},
      {"aliceKeyboardCaption", kMessageAliceKeyboardCaption},
      {"warningCaption", kMessageWarningCaption},
      {"mc10KeyboardCaption", kMessageMc10KeyboardCaption},
      {"aliceKeyboard", kMessageMenuAliceKeyboard},
      {"mc10Keyboard", kMessageMenuMc10Keyboard},
      {"screenshotError", kMessageScreenshotError},
      {"snapshotSaved", kMessageSnapshotSaved},
      {"snapshotError", kMessageSnapshotError},
      {"run", kMessageWebRun},
      {"share", kMessageWebShare},
      {"linkCopied", kMessageWebLinkCopied},
      {"storedFiles", kMessageWebStoredFiles},
      {"noStoredFiles", kMessageWebNoStoredFiles},
      {"delete", kMessageWebDelete},
      {"download", kMessageWebDownload},
      {"bytes", kMessageWebBytes},
      {"readOnlyTab", kMessageWebReadOnlyTab},
      {"takeOver", kMessageWebTakeOver},
      {"storageFailed", kMessageWebStorageFailed},
      {"servedTapeMissing", kMessageWebServedTapeMissing},
      {"unknownMachine", kMessageWebUnknownMachine},
      {"screenName", kMessageWebScreenName},
      {"noQuickSnapshot", kMessageWebNoQuickSnapshot},
      {"deleted", kMessageWebStoredFileDeleted},
      {"startedProgram", kMessageWebStartedProgram},
      {"keyboardKeys", kMessageWebKeyboardKeys},
  };
  std::string text;
  for (const auto& entry : kPageRows) text += std::string(entry.name) + '\t' + std::to_string(entry.row) + '\n';
  return Hand(std::move(text));
}

// The extensions the library opens, without their dots, separated by
// blanks; and the largest file of a name it reads (0 for none).
EMSCRIPTEN_KEEPALIVE const char* kv_openable_extensions() {
  std::string text;
  for (const FileExtensionKind kind :
       {FileExtensionKind::kTapeImage, FileExtensionKind::kTapeRecording, FileExtensionKind::kListing,
        FileExtensionKind::kDisk, FileExtensionKind::kSnapshot})
    text += (text.empty() ? "" : " ") + ExtensionsOf(kind);
  text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
  return Hand(std::move(text));
}
EMSCRIPTEN_KEEPALIVE double kv_largest_file(const char* name) {
  return static_cast<double>(LargestFileOf(name ? name : ""));
}

EMSCRIPTEN_KEEPALIVE const char* kv_text(int row) { return MessageText(row, M().settings.language); }

EMSCRIPTEN_KEEPALIVE int kv_volume() { return M().settings.volume; }
EMSCRIPTEN_KEEPALIVE void kv_set_volume(int volume) { SetVolume(M(), volume); }

EMSCRIPTEN_KEEPALIVE int kv_tape_writable() { return !M().tape.writeProtect; }
EMSCRIPTEN_KEEPALIVE void kv_set_tape_writable(int on) { SetTapeWriteProtection(M(), !on); }
EMSCRIPTEN_KEEPALIVE int kv_disks_writable() { return !M().disks[0].writeProtect; }
EMSCRIPTEN_KEEPALIVE void kv_set_disks_writable(int on) {
  SetDiskWriteProtection(M(), 0, !on);
  SetDiskWriteProtection(M(), 1, !on);
}

// The status bar's parts as the desktop shows them, joined by tabs:
// machine (with "paused"), tape counter, tape file (or what the last
// program start said), drive 0, drive 1.
EMSCRIPTEN_KEEPALIVE const char* kv_status() {
  const StatusTexts status = StatusLine(M());
  // A configuration without drives shows none, whatever they held before.
  const bool drives = HasDiskDrives(M().settings.machineType);
  return Hand(status.machine + '\t' + status.tapeCounter + '\t' + status.tape + '\t' +
              (drives ? status.disks[0] : "") + '\t' + (drives ? status.disks[1] : ""));
}

// The oldest warning not yet shown, with the desktop's advice under it; ""
// when none waits.
EMSCRIPTEN_KEEPALIVE const char* kv_next_warning() {
  WebHost& host = page->host;
  if (host.warnings_.empty()) return "";
  std::string text = std::move(host.warnings_.front());
  host.warnings_.pop_front();
  text += "\n\n";
  text += MessageText(kMessageWarningAdvice, M().settings.language);
  return Hand(std::move(text));
}

// A file the page was given, already written at `path` in the module's
// file system, opened by its extension as the desktop opens a dropped file.
// `drive` is the drive a disk goes into. Returns 0 when the file was not
// used (a warning says why).
EMSCRIPTEN_KEEPALIVE int kv_open(const char* path, int drive) {
  if (!path || !*path) return 0;
  const std::vector<OpenedFile> opened = OpenFiles(M(), {path}, page->view, drive);
  return opened.front().opened;
}

// Several files given together, one path a line, opened as OpenFiles opens
// them: the tape files end to end as one tape, the disks from `drive` on.
// Returns one character a path: 1 when the file was used, 0 when not.
EMSCRIPTEN_KEEPALIVE const char* kv_open_files(const char* paths, int drive) {
  std::vector<std::string> list;
  std::string rest = paths ? paths : "";
  for (size_t end; (end = rest.find('\n')) != std::string::npos; rest.erase(0, end + 1))
    if (end > 0) list.push_back(rest.substr(0, end));
  if (!rest.empty()) list.push_back(rest);
  std::string used(list.size(), '0');
  if (list.empty()) return Hand(used);
  const std::vector<OpenedFile> opened = OpenFiles(M(), list, page->view, drive);
  for (const OpenedFile& file : opened)
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == file.path && file.opened) used[i] = '1';
  return Hand(used);
}

// Starts the program on the tape as the desktop's Run does, on the
// configuration that can run it (the status line then says so). Returns 0
// when nothing was started (a warning says why), 1 when it starts, 2 when
// it starts on another configuration.
EMSCRIPTEN_KEEPALIVE int kv_run_tape() {
  Machine& m = M();
  const int before = m.settings.machineType;
  if (RunTapeProgram(m).kind == TapeProgramKind::kNone) return 0;
  return m.settings.machineType != before ? 2 : 1;
}
EMSCRIPTEN_KEEPALIVE int kv_starting() { return ProgramStarting(M().programStart); }

EMSCRIPTEN_KEEPALIVE const char* kv_help() { return ui::HelpText(M().settings.language); }

EMSCRIPTEN_KEEPALIVE void kv_unload_tape() { UnloadTape(M()); }
EMSCRIPTEN_KEEPALIVE void kv_unload_disk(int drive) {
  if (drive == 0 || drive == 1) UnloadDisk(M(), drive);
}

// 1 while a tape or disk holds changes not yet in its file.
EMSCRIPTEN_KEEPALIVE int kv_unsaved_media() {
  for (const MediumUnit unit : kMediumUnits)
    if (HasUnsavedChanges(M(), unit)) return 1;
  return 0;
}

// Where the current tape's and the drives' images are, "" for none; the
// page downloads them from there after kv_flush().
EMSCRIPTEN_KEEPALIVE const char* kv_tape_path() {
  return Hand(M().tape.loaded ? MediumPath(M().tape) : std::string());
}
EMSCRIPTEN_KEEPALIVE const char* kv_disk_path(int drive) {
  if (drive < 0 || drive > 1 || M().disks[drive].fileName.empty()) return Hand("");
  return Hand(MediumPath(M().disks[drive]));
}

// Writes what changed to the files of /korvane/: the settings, the tape and
// the disks, as the desktop does when it closes.
EMSCRIPTEN_KEEPALIVE void kv_flush() {
  Machine& m = M();
  SaveSettings(m, page->view);
  FlushTape(m);
  FlushDisk(m, 0);
  FlushDisk(m, 1);
}

EMSCRIPTEN_KEEPALIVE int kv_save_snapshot(const char* path) {
  return path && SaveSnapshot(M(), path, page->view) == SnapshotResult::kOk;
}
// F11 and F8 as on the desktop: the next free korvaneNN.mrx of /korvane/
// ("" when none could be written), and the last one this page wrote: -1
// when there is none, else a SnapshotResult.
EMSCRIPTEN_KEEPALIVE const char* kv_quick_snapshot() { return Hand(QuickSnapshot(M(), page->view)); }
EMSCRIPTEN_KEEPALIVE int kv_quick_restore() {
  const std::optional<SnapshotResult> result = QuickRestore(M(), page->view);
  return result ? static_cast<int>(*result) : -1;
}

// The machine's keyboard for the page's picture, one key a line: row,
// place and width in quarter keys, legend, the browser's name of the first
// PC key that drives it in the current key map, 1 for a tinted key, the
// machine key's code, and the character SHIFT gives where it differs from
// the legend.
EMSCRIPTEN_KEEPALIVE const char* kv_keyboard_layout() {
  const Machine& m = M();
  const int baseModel = BaseModelOf(m.settings.machineType);
  static const char* const kArrows[] = {"", "\u2190", "\u2193", "\u2192", "\u2191"};
  std::string text;
  for (const KeySlot& slot : KeyboardLayout()) {
    const SpecialKey* special = FindSpecialKey(slot.code);
    const char* legend = special ? (special->arrow != KeyArrow::kNone ? kArrows[static_cast<int>(special->arrow)]
                                                                     : special->legend)
                                 : MachineKeyLegend(baseModel, slot.code);
    const char* pcKey = nullptr;
    for (int index = 0; index < static_cast<int>(m.keyMap.size()) && !pcKey; ++index) {
      if (m.keyMap[index] != slot.code) continue;
      // Bit 7 of a key index is the extended flag.
      pcKey = KeyCodeNameOfScanWord((index & 0x7F) | (index & 0x80 ? kExtendedKeyFlag : 0));
    }
    char place[48];
    std::snprintf(place, sizeof place, "%d\t%d\t%d\t", slot.row, slot.x, slot.width);
    text += place;
    text += legend ? legend : "";
    text += '\t';
    text += pcKey ? pcKey : "";
    text += special && special->tinted ? "\t1\t" : "\t0\t";
    text += std::to_string(slot.code) + '\t';
    const char plain = MachineKeyCharacter(baseModel, slot.code, false);
    const char shifted = MachineKeyCharacter(baseModel, slot.code, true);
    if (shifted && shifted != plain) text += shifted;
    text += '\n';
  }
  return Hand(std::move(text));
}

// The screen as text, one line per row, as the runner's --print-screen.
EMSCRIPTEN_KEEPALIVE const char* kv_screen_text() {
  std::string text;
  for (const std::string& line : ScreenText(M())) text += line + '\n';
  return Hand(std::move(text));
}

EMSCRIPTEN_KEEPALIVE int kv_save_screenshot(const char* path) { return path && WriteScreenshot(M(), path); }

}  // extern "C"
