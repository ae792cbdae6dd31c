// The narrow door from the emulation to whoever drives it: the desktop, the
// headless runner or a test. The emulation never talks to a window, a file
// dialog or the clock; it reports a few plain events and the front end reads
// what it needs from the Machine.
#pragma once

namespace korvane {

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

  // A numbered warning (a MessageTable row), shown later, never from inside
  // an instruction.
  virtual void PostWarning(int row) { (void)row; }

  // A finished frame is in the FrameBuffer.
  virtual void PresentFrame() {}

  // Something the front end shows moved; `what` is a set of Change bits.
  virtual void MachineChanged(unsigned what) { (void)what; }

  // A yes-or-no question (a MessageTable row naming its file, see AskAbout).
  // A host that cannot ask, such as the headless runner, answers no.
  virtual bool Confirm(int row) {
    (void)row;
    return false;
  }

  // A deliberate wait of the emulation thread (the disk copy takes its time
  // per track). Headless hosts may return at once.
  virtual void Sleep(int milliseconds) { (void)milliseconds; }
};

}  // namespace korvane
