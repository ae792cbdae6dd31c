// A main window in a scratch program directory, started without a timer,
// sound device or joysticks, with boxes that answer themselves: the tests
// run its ticks and send it keys.
#pragma once

#include <QKeyEvent>
#include <QString>
#include <memory>

#include "core/audio.h"
#include "core/machine.h"
#include "files/settings.h"
#include "support/temp_directory.h"
#include "ui/main_window.h"
#include "ui/recording_boxes.h"
#include "ui/screen_widget.h"
#include "ui/settings_file.h"

namespace korvane::test {

// A sound output whose free buffers the test decides: by default one at
// every tick, as a device hands one back every 23 ms, so that the tests
// count ticks as buffers.
class FakeSink : public AudioSink {
 public:
  int FreeBuffers() override { return free; }
  void Queue(const uint8_t* samples) override {
    ++queued;
    last.assign(samples, samples + kAudioBufferSize);
  }
  void Clear() override { ++cleared; }
  int free = 1;
  int queued = 0;
  int cleared = 0;
  std::vector<uint8_t> last;
};

constexpr int kNativeOffset = 8;  // X11 and Wayland key codes are input codes + 8
constexpr int kInputA = 30;       // KEY_A: set-1 0x1E, machine key code 1 (row 0, bit 1)
constexpr int kInputEsc = 1;
constexpr int kInputF12 = 88;

// One window in a scratch program directory, started without a timer,
// sound device or joysticks; the test runs the ticks itself.
struct Fixture {
  explicit Fixture(bool writeSettings = true, int machineType = kDefaultMachineType, QString locale = "fr_FR.UTF-8")
      : directory("korvane-ui") {
    if (writeSettings) WriteDefaultSettings(directory, machineType);
    auto recording = std::make_unique<RecordingBoxes>();
    boxes = recording.get();
    window = std::make_unique<ui::MainWindow>(std::move(recording));
    ui::StartOptions options;
    options.programDirectory = directory.Directory();
    auto fake = std::make_unique<FakeSink>();
    sink = fake.get();
    options.audioSink = std::move(fake);
    options.openJoysticks = false;
    options.startTimer = false;
    options.localeName = locale;
    window->Start(std::move(options));
  }

  Machine& m() { return window->controller().machine(); }
  ViewSettings& view() { return window->controller().view(); }
  QString P(const std::string& name) const { return QString::fromStdString(directory.Path(name)); }

  void Key(QEvent::Type type, int qtKey, int inputCode, bool autoRepeat = false,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(type, qtKey, modifiers, inputCode + kNativeOffset, 0, 0, QString(), autoRepeat);
    QCoreApplication::sendEvent(window->screen(), &event);
  }
  void Press(int qtKey, int inputCode, bool autoRepeat = false) { Key(QEvent::KeyPress, qtKey, inputCode, autoRepeat); }
  void Release(int qtKey, int inputCode, bool autoRepeat = false) {
    Key(QEvent::KeyRelease, qtKey, inputCode, autoRepeat);
  }
  bool MachineKeyDown(int code) { return !(m().keys.rows[code >> 3] & (1 << (code & 7))); }
  // Runs the machine until its program has seen every key change, each
  // held until then (see KeyMatrix).
  void RunUntilKeysSeen() {
    for (int tick = 0; tick < 500 && (m().keys.holding || m().keys.count > 0); ++tick) window->controller().Tick();
  }
  QString LastCaption() const { return boxes->shown.empty() ? QString() : boxes->shown.back().caption; }
  QString LastText() const { return boxes->shown.empty() ? QString() : boxes->shown.back().text; }

  TempDirectory directory;
  RecordingBoxes* boxes = nullptr;
  FakeSink* sink = nullptr;
  std::unique_ptr<ui::MainWindow> window;
};

}  // namespace korvane::test
