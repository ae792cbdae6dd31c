// The narrow door from the emulation to whoever shows it: the desktop
// application, the headless runner or a test. The emulation never talks to
// a window, a file dialog or the clock directly; it asks its Host.
#pragma once

#include <string>

namespace korvane {

// What a file is being chosen for; the desktop maps each kind to its filters,
// default extension, proposed name and starting folder.
enum class FileKind {
  kTape = 1,
  kDisk0 = 2,
  kDisk1 = 3,
  kScreenshot = 4,
  kSnapshot = 5,
  kTextToType = 6,
  kBinary = 7,
};

class Host {
 public:
  virtual ~Host() = default;

  // Processor pause. The desktop freezes the flag while its debugger is open.
  virtual bool Paused() const { return paused_; }
  virtual void SetPaused(bool paused) { paused_ = paused; }

  // A numbered warning (a MessageTable row), shown later, never from inside
  // an instruction.
  virtual void PostWarning(int row) { (void)row; }

  // A finished frame is in the FrameBuffer.
  virtual void PresentFrame() {}

  virtual void RefreshStatusBar() {}
  virtual void RefreshMenuState() {}

  // Tape unit dialog refreshes; they do nothing while the dialog is closed.
  virtual void ShowTapeCounter() {}
  virtual void ShowTapeContents() {}
  virtual void ShowRecordKey() {}

  // The status bar's activity mark of a drive moved.
  virtual void ShowDiskActivity(int drive) { (void)drive; }

  // Lets the desktop resize its window after a snapshot changed the zoom.
  virtual void ResizeMainWindow() {}

  // Asks the user for a file. Returns false when cancelled. On entry `path`
  // holds the proposed name or starting folder, on success the chosen path.
  virtual bool ChooseFile(FileKind kind, std::string& path) {
    (void)kind;
    (void)path;
    return false;
  }

  // A deliberate pause of the emulation thread (the disk copy takes its time
  // per track). Headless hosts may return at once.
  virtual void Sleep(int milliseconds) { (void)milliseconds; }

 private:
  bool paused_ = false;
};

}  // namespace korvane
