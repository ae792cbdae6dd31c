// The narrow door from the emulation to whoever drives it: the desktop, the
// headless runner or a test. The emulation never talks to a window, a file
// dialog or the clock; it reports a few plain events and the front end reads
// what it needs from the Machine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

// A numbered warning or question (a MessageTable row) with what its text
// names, carried along with it: two warnings of one row, such as two short
// disks opened together, each name their own file.
struct Warning {
  int row = 0;
  std::string name;                   // the row's first %s: a file
  std::optional<int64_t> number;      // its number: a size, a listing's line
  std::optional<std::string> detail;  // its second %s
};

// What Host::MachineChanged reports; several may come in one call.
enum Change : unsigned {
  kChangeMedia = 1u << 0,          // a tape or disk loaded, unloaded or renamed
  kChangeTapePosition = 1u << 1,   // the tape counter moved (every 512 bytes)
  kChangeMachine = 1u << 2,        // a hard reset or a restore: configuration, ROMs, media
  kChangePause = 1u << 3,          // IsPaused or the user's pause request changed
  kChangeWindowSize = 1u << 4,     // a restored snapshot brought another zoom
  kChangeDisk0Activity = 1u << 5,  // drive 0's shown track moved
  kChangeDisk1Activity = 1u << 6,  // drive 1's
  kChangeProgramStart = 1u << 7,   // a program start from the tape began or ended
  kChangeTapeContents = 1u << 8,   // the machine wrote a name block, or another 512 bytes
};

constexpr unsigned DiskActivityChange(int drive) { return drive == 0 ? kChangeDisk0Activity : kChangeDisk1Activity; }

class Host {
 public:
  virtual ~Host() = default;

  // A warning, shown later, never from inside an instruction (see
  // WarningMessage for its text).
  virtual void PostWarning(const Warning& warning) { (void)warning; }
  void PostWarning(int row) { PostWarning(Warning{row, {}, std::nullopt, std::nullopt}); }

  // A finished frame is in the FrameBuffer. Only frames drawn are presented.
  virtual void PresentFrame() {}

  // Asked at each frame's first row: will the front end show the frame? A frame nobody
  // shows is not drawn; everything a program can see of it still happens.
  virtual bool WantsFrame() { return true; }

  // Something the front end shows moved; `what` is a set of Change bits.
  virtual void MachineChanged(unsigned what) { (void)what; }

  // A yes-or-no question, naming its file (see AskAbout). A host that
  // cannot ask, such as the headless runner, answers no.
  virtual bool Confirm(const Warning& question) {
    (void)question;
    return false;
  }

  // A deliberate wait of the emulation thread (the disk copy takes its time
  // per track). Headless hosts may return at once.
  virtual void Sleep(int milliseconds) { (void)milliseconds; }
};

}  // namespace korvane
