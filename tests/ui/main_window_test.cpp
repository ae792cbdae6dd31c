// The main window as the user drives it: keys, shortcuts, pause, menu
// state, window size, status bar, quick files, drops and the first run.
#include <QAction>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QMimeData>
#include <QUrl>
#include <QtTest>
#include <unistd.h>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "core/machine_table.h"
#include "core/messages.h"
#include "core/warnings.h"
#include "devices/disk.h"
#include "devices/keyboard.h"
#include "devices/tape.h"
#include "files/cassette_signal.h"
#include "files/settings.h"
#include "files/snapshot.h"
#include "files/snapshot_state.h"
#include "files/wav_file.h"
#include "korvane_version.h"
#include "support/temp_directory.h"
#include "ui/main_window.h"
#include "ui/recording_boxes.h"
#include "ui/window_fixture.h"
#include "ui/scan_codes.h"
#include "ui/screen_widget.h"
#include "ui/status_bar.h"
#include "ui/version.h"
#include "video/screen_text.h"

using korvane::test::RecordingBoxes;
using korvane::test::TempDirectory;
using namespace korvane;
using namespace korvane::ui;

namespace {

using korvane::test::FakeSink;
using korvane::test::Fixture;
using korvane::test::kInputA;
using korvane::test::kInputEsc;
using korvane::test::kInputF12;
using korvane::test::kNativeOffset;

QString Row(int row, int language = kFrench) { return QString::fromUtf8(MessageText(row, language)); }

// The line the machine's prompt is on, typed text and all.
bool ScreenShows(Machine& m, const std::string& text) {
  for (const std::string& line : ScreenText(m))
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Ticks until the firmware's prompt (Korvane BASIC's OK, or the monitor's)
// waits for keys.
bool BootToPrompt(Fixture& f) {
  for (int tick = 0; tick < 1000; ++tick) {
    if (ScreenShows(f.m(), "OK") || ScreenShows(f.m(), ">")) return true;
    f.window->controller().Tick();
  }
  return false;
}

// A PC key as a US keyboard sends it: its Linux input code and its text.
struct UsKey {
  int qtKey;
  int inputCode;
  bool shift;
  const char* text;
};

// Each key pressed and released at once, as automation sends them: every
// event in one batch, with no tick of the machine in between.
void Tap(Fixture& f, const std::vector<UsKey>& keys) {
  constexpr int kInputLeftShift = 42;
  for (const UsKey& key : keys) {
    const Qt::KeyboardModifiers modifiers = key.shift ? Qt::ShiftModifier : Qt::NoModifier;
    if (key.shift) f.Key(QEvent::KeyPress, Qt::Key_Shift, kInputLeftShift);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent event(type, key.qtKey, modifiers, key.inputCode + kNativeOffset, 0, 0, key.text);
      QCoreApplication::sendEvent(f.window->screen(), &event);
    }
    if (key.shift) f.Key(QEvent::KeyRelease, Qt::Key_Shift, kInputLeftShift, false, Qt::ShiftModifier);
  }
  f.RunUntilKeysSeen();
  for (int tick = 0; tick < 5; ++tick) f.window->controller().Tick();
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The title says what the window runs: the machine, then the tape.
  void TitleNamesTheMachineAndTheTape() {
    QCOMPARE(VersionString(), std::string(KORVANE_VERSION));
    Fixture f(true, 4);
    QCOMPARE(f.window->windowTitle(), QString::fromUtf8("Korvane \u2014 MC-10 16K"));
    f.directory.WriteFile("PENGUINO.C10", std::vector<uint8_t>(64, 0x55));
    f.window->OpenFiles({f.P("PENGUINO.C10")});
    QCOMPARE(f.window->windowTitle(), QString::fromUtf8("Korvane \u2014 MC-10 16K \u2014 PENGUINO"));
    f.window->RunCommand(kUnloadTape);
    QCOMPARE(f.window->windowTitle(), QString::fromUtf8("Korvane \u2014 MC-10 16K"));
  }

  // The View menu and the keys that leave full screen agree; Ctrl+O and
  // Ctrl+Q act only with Ctrl, so O and Q still type.
  void ViewMenuAndCtrlShortcuts() {
    Fixture f;
    f.window->RunCommand(kFullScreenToggle);
    QVERIFY(f.window->IsFullScreen());
    QVERIFY(f.window->Action(kFullScreenToggle)->isChecked());
    f.Press(Qt::Key_PageDown, 109);
    QVERIFY(!f.window->Action(kFullScreenToggle)->isChecked());
    f.window->RunCommand(kZoom100);
    QCOMPARE(f.view().zoomWidth, 100);
    QCOMPARE(f.view().zoomHeight, 100);
    f.window->Action(kIntegerScalingCommand)->trigger();
    QVERIFY(f.view().integerScaling);

    constexpr int kInputO = 24;
    f.Key(QEvent::KeyPress, Qt::Key_O, kInputO, false, Qt::NoModifier);
    QVERIFY(f.boxes->requests.empty());
    QVERIFY(f.MachineKeyDown(15));  // the machine's O
    f.Key(QEvent::KeyPress, Qt::Key_O, kInputO, false, Qt::ControlModifier);
    QCOMPARE(f.boxes->requests.size(), size_t{1});
    QCOMPARE(f.boxes->requests.back().kind, FileKind::kTape);
  }

  void EveryFreeBufferAndNoOtherRuns() {
    Fixture f;
    f.m().settings.frequencyKhz = 890;
    f.sink->free = 0;
    const uint64_t before = f.m().scheduler.totalCycles;
    f.window->controller().Tick();
    QCOMPARE(f.m().scheduler.totalCycles, before);
    QCOMPARE(f.sink->queued, 0);

    f.sink->free = 1;
    f.window->controller().Tick();
    QCOMPARE(f.sink->queued, 1);
    QVERIFY(f.m().scheduler.totalCycles - before >= 512u * 40u);

    // One tick fills every buffer the output has free, and no more.
    f.sink->free = 3;
    f.window->controller().Tick();
    QCOMPARE(f.sink->queued, 4);
  }

  void TypingSimulationRunsInsteadOfTheSound() {
    Fixture f;
    StartTypingText(f.m(), "H\r");
    f.window->controller().Tick();
    QCOMPARE(f.sink->queued, 0);  // the step typed; no buffer was filled
  }

  void KeysPressAndReleaseTheMachineKey() {
    Fixture f;
    f.Press(Qt::Key_A, kInputA);
    QVERIFY(f.MachineKeyDown(1));
    f.Press(Qt::Key_A, kInputA, true);  // a repeat changes nothing
    QVERIFY(f.MachineKeyDown(1));
    f.Release(Qt::Key_A, kInputA, true);  // a repeat's release is not the key going up
    QVERIFY(f.MachineKeyDown(1));
    f.Release(Qt::Key_A, kInputA);
    QVERIFY(f.MachineKeyDown(1));  // until the machine has seen it down
    f.RunUntilKeysSeen();
    QVERIFY(!f.MachineKeyDown(1));
  }

  // Keys tapped faster than the firmware scans each reach it, in order,
  // a letter typed twice included.
  void QuickTapsAreTypedInTheirOrder() {
    Fixture f(true, kMc10);
    QVERIFY(BootToPrompt(f));
    Tap(f, {{Qt::Key_B, 48, false, "b"}, {Qt::Key_A, kInputA, false, "a"}, {Qt::Key_A, kInputA, false, "a"},
            {Qt::Key_B, 48, false, "b"}});
    QVERIFY(ScreenShows(f.m(), "BAAB"));
  }

  // On the MC-10 with a US keyboard: by position, Shift+9 is the machine's
  // Shift+9 and the quote key is no machine key; by character, each types
  // its own character.
  void TypingByCharacterGivesThePcKeysCharacter_data() {
    QTest::addColumn<bool>("byCharacter");
    QTest::addColumn<QString>("shown");
    QTest::newRow("by position") << false << ")=";
    QTest::newRow("by character") << true << "\"'(+";
  }
  void TypingByCharacterGivesThePcKeysCharacter() {
    QFETCH(bool, byCharacter);
    QFETCH(QString, shown);
    Fixture f(true, kMc10);
    f.m().settings.typeByCharacter = byCharacter;
    QVERIFY(BootToPrompt(f));
    constexpr int kInputApostrophe = 40, kInput9 = 10, kInputEqual = 13;
    Tap(f, {{Qt::Key_QuoteDbl, kInputApostrophe, true, "\""},
            {Qt::Key_Apostrophe, kInputApostrophe, false, "'"},
            {Qt::Key_ParenLeft, kInput9, true, "("},
            {Qt::Key_Plus, kInputEqual, true, "+"}});
    QVERIFY2(ScreenShows(f.m(), shown.toStdString()), qPrintable(QString::fromStdString(ScreenText(f.m())[0])));
    QVERIFY(!f.MachineKeyDown(kShiftKey));
  }

  // With the settings a new user has, the keyboard on the desk types what
  // its keys say: a US keyboard on the MC-10, a French one on the Alice,
  // and Backspace takes back the last character on both.
  void DefaultTypingFollowsThePcLayout_data() {
    QTest::addColumn<int>("machine");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("shown");
    QTest::newRow("US on the MC-10") << int(kMc10) << "us" << "PRINT \"HI\"";
    QTest::newRow("French on the Alice") << int(kAlice4K) << "fr" << "123 \"A\"";
  }
  void DefaultTypingFollowsThePcLayout() {
    QFETCH(int, machine);
    QFETCH(QString, layout);
    QFETCH(QString, shown);
    Fixture f(true, machine);
    QVERIFY(f.m().settings.typeByCharacter);
    QVERIFY(BootToPrompt(f));
    // Linux input codes: by position on the PC, whatever its layout.
    constexpr int k1 = 2, k2 = 3, k3 = 4, kQ = 16, kI = 23, kP = 25, kR = 19, kN = 49, kT = 20, kH = 35,
                  kApostrophe = 40, kSpace = 57, kBackspace = 14, kX = 45;
    const UsKey backspace = {Qt::Key_Backspace, kBackspace, false, "\b"};
    if (layout == "us") {
      Tap(f, {{Qt::Key_P, kP, false, "p"}, {Qt::Key_R, kR, false, "r"}, {Qt::Key_I, kI, false, "i"},
              {Qt::Key_N, kN, false, "n"}, {Qt::Key_T, kT, false, "t"}, {Qt::Key_Space, kSpace, false, " "},
              {Qt::Key_QuoteDbl, kApostrophe, true, "\""}, {Qt::Key_H, kH, false, "h"},
              {Qt::Key_X, kX, false, "x"}, backspace, {Qt::Key_I, kI, false, "i"},
              {Qt::Key_QuoteDbl, kApostrophe, true, "\""}});
    } else {
      // AZERTY: the digits are shifted, the quote is the 3 key's own, and A
      // is where a US keyboard has Q.
      Tap(f, {{Qt::Key_1, k1, true, "1"}, {Qt::Key_2, k2, true, "2"}, {Qt::Key_3, k3, true, "3"},
              {Qt::Key_Space, kSpace, false, " "}, {Qt::Key_QuoteDbl, k3, false, "\""},
              {Qt::Key_X, kX, false, "x"}, backspace, {Qt::Key_A, kQ, false, "a"},
              {Qt::Key_QuoteDbl, k3, false, "\""}});
    }
    QVERIFY2(ScreenShows(f.m(), shown.toStdString()), qPrintable(QString::fromStdString(ScreenText(f.m())[0])));
  }

  void AltCombinationsNeverReachTheMachine() {
    Fixture f;
    f.Key(QEvent::KeyPress, Qt::Key_A, kInputA, false, Qt::AltModifier);
    QVERIFY(!f.MachineKeyDown(1));
  }

  void LosingTheFocusReleasesEveryKey() {
    Fixture f;
    f.Press(Qt::Key_A, kInputA);
    QEvent deactivated(QEvent::ActivationChange);  // the window is not active offscreen
    QCoreApplication::sendEvent(f.window.get(), &deactivated);
    QVERIFY(!f.MachineKeyDown(1));
  }

  void ShortcutsNeverPressAMachineKey() {
    // Each shortcut's own PC key is mapped onto machine key 1 ('A'), so a
    // shortcut that leaked into the keyboard would show.
    const struct {
      int qtKey;
      int inputCode;
    } shortcuts[] = {{Qt::Key_Pause, 119}, {Qt::Key_Escape, kInputEsc}, {Qt::Key_F8, 66},
                     {Qt::Key_F11, 87},    {Qt::Key_F12, kInputF12},     {Qt::Key_PageDown, 109}};
    Fixture f;
    for (const auto& shortcut : shortcuts) {
      f.m().keyMap.fill(kNoKey);
      f.m().keyMap[PcKeyIndex(ScanWordFromLinuxKeyCode(shortcut.inputCode))] = 1;
      f.Press(shortcut.qtKey, shortcut.inputCode);
      QVERIFY2(!f.MachineKeyDown(1), qPrintable(QString::number(shortcut.qtKey, 16)));
      // The key-up still passes through: it lets go of a key held otherwise.
      SetMachineKey(f.m(), 1, true);
      f.Release(shortcut.qtKey, shortcut.inputCode);
      QVERIFY(!f.MachineKeyDown(1));
    }
  }

  void PauseTogglesAndAnyOtherKeyEndsIt() {
    Fixture f;
    QAction* pause = f.window->Action(kPauseCommand);
    f.Press(Qt::Key_Pause, 119);
    QVERIFY(f.window->controller().Paused());
    QVERIFY(pause->isChecked());
    f.Press(Qt::Key_Pause, 119);
    QVERIFY(!f.window->controller().Paused());

    pause->trigger();
    QVERIFY(f.window->controller().Paused());
    QVERIFY(pause->isChecked());
    f.Press(Qt::Key_F12, kInputF12);  // a shortcut does not end the pause
    QVERIFY(f.window->controller().Paused());
    f.Press(Qt::Key_A, kInputA);  // an ordinary key ends it and reaches the machine at once
    QVERIFY(!f.window->controller().Paused());
    QVERIFY(!pause->isChecked());
    QVERIFY(f.MachineKeyDown(1));
  }

  void PausedTicksPlaySilence() {
    Fixture f;
    f.window->controller().SetPaused(true);
    const uint64_t before = f.m().scheduler.totalCycles;
    f.window->controller().Tick();
    QCOMPARE(f.m().scheduler.totalCycles, before);
    QCOMPARE(f.sink->last, std::vector<uint8_t>(kAudioBufferSize, kAudioSilence));
  }

  void MenuFollowsTheConfigurationAndTheMedia_data() {
    QTest::addColumn<int>("machineType");
    QTest::addColumn<bool>("disks");
    for (int type : {0, 3, 4, 6, 8, 11}) QTest::newRow(qPrintable(QString::number(type))) << type << (type >= 8);
  }
  void MenuFollowsTheConfigurationAndTheMedia() {
    QFETCH(int, machineType);
    QFETCH(bool, disks);
    Fixture f(true, machineType);
    QCOMPARE(f.window->Action(kLoadDisk0)->isEnabled(), disks);
    QCOMPARE(f.window->Action(kLoadDisk1)->isEnabled(), disks);
    QVERIFY(f.window->Action(kLoadTape)->isEnabled());
    QVERIFY(!f.window->Action(kUnloadTape)->isEnabled());
    QVERIFY(!f.window->Action(kUnloadDisk0)->isEnabled());

    f.directory.WriteFile("game.k7", std::vector<uint8_t>(600, 0x55));
    f.window->OpenFiles({f.P("game.k7")});
    QVERIFY(f.window->Action(kUnloadTape)->isEnabled());
    f.window->RunCommand(kUnloadTape);
    QVERIFY(!f.window->Action(kUnloadTape)->isEnabled());
  }

  void DiskMenuFollowsEachDrive() {
    Fixture f;
    f.directory.WriteFile("a.fd", std::vector<uint8_t>(512, 1));
    f.boxes->choices.push_back(f.P("a.fd"));
    f.window->RunCommand(kLoadDisk1);
    QVERIFY(!f.window->Action(kUnloadDisk0)->isEnabled());
    QVERIFY(f.window->Action(kUnloadDisk1)->isEnabled());
    QCOMPARE(f.boxes->requests.back().kind, FileKind::kDisk1);
    QCOMPARE(f.boxes->requests.back().filters.first(), QString("Images de disquette (*.fd)"));
  }

  void WindowSizeAndZoomRoundTrip() {
    Fixture f;
    f.window->show();
    QCOMPARE(f.window->screen()->size(), QSize(672, 540));  // 200 % x 200 %
    f.view().zoomWidth = 100;
    f.view().zoomHeight = 150;
    f.window->ResizeMainWindow();
    QCOMPARE(f.window->screen()->size(), QSize(336, 405));
    f.window->ZoomFromWindow();
    QCOMPARE(f.view().zoomWidth, 100);
    QCOMPARE(f.view().zoomHeight, 150);

    // A zoom larger than the screen is held to its free area.
    f.view().zoomWidth = 999;
    f.view().zoomHeight = 999;
    f.window->ResizeMainWindow();
    const QSize room = f.window->QWidget::screen()->availableGeometry().size();
    QVERIFY(f.window->width() <= room.width() && f.window->height() <= room.height());
    f.view().zoomWidth = 100;
    f.view().zoomHeight = 150;
    f.window->ResizeMainWindow();

    // A window dragged to a 504 x 405 picture reads as 150 %.
    f.window->resize(f.window->width() + 504 - 336, f.window->height());
    QTRY_COMPARE(f.window->screen()->size(), QSize(504, 405));
    f.window->ZoomFromWindow();
    QCOMPARE(f.view().zoomWidth, 150);
    QCOMPARE(f.view().zoomHeight, 150);
  }

  // The picture keeps the machine's proportions (336 x 270 at 100 %),
  // centred on black; integer scaling takes the largest whole factor.
  void PicturePaintedInItsProportions() {
    struct Case {
      QSize widget;
      bool integer;
    } cases[] = {{{1600, 1200}, false}, {{1200, 400}, false}, {{1600, 1200}, true}, {{1000, 1000}, true}};
    for (const Case& c : cases) {
      ScreenWidget screen;
      screen.resize(c.widget);
      screen.SetIntegerScaling(c.integer);
      const QRect picture = screen.PictureRect();
      // Equal scale across and down, centred.
      QVERIFY(std::abs(picture.width() * 270.0 / picture.height() - 336.0) < 1.5);
      QVERIFY(std::abs(picture.center().x() - screen.rect().center().x()) <= 1);
      QVERIFY(std::abs(picture.center().y() - screen.rect().center().y()) <= 1);
      if (c.integer) QCOMPARE(picture.width() % 336, 0);
      QVERIFY(picture.width() == c.widget.width() || picture.height() == c.widget.height() || c.integer);
    }
    ScreenWidget screen;
    screen.resize(1600, 1200);
    screen.SetIntegerScaling(true);
    QCOMPARE(screen.PictureRect(), QRect(128, 60, 1344, 1080));  // 4 x, the largest whole factor
    QImage shot(screen.size(), QImage::Format_RGB32);
    shot.fill(Qt::white);
    screen.render(&shot);
    QCOMPARE(shot.pixel(10, 10), qRgb(0, 0, 0));  // the border is black
    QCOMPARE(screen.minimumSize(), QSize(336, 270));
  }

  // Every configuration's name shows whole, and the parts after it follow
  // without overlapping it.
  void StatusBarPartsHoldTheirTexts() {
    Fixture f;
    f.window->show();
    StatusBar* status = f.window->statusBarWidget();
    for (int type = 0; type < kMachineTypeCount; ++type) {
      if (!IsValidMachineType(type)) continue;
      status->SetPart(0, kMachineTable[type].label);
      const auto* name = status->findChild<QLabel*>("machineName");
      const auto* next = status->findChild<QLabel*>("tapeCounter");
      QVERIFY2(name->contentsRect().width() - 2 * name->indent() >= name->fontMetrics().horizontalAdvance(name->text()),
               kMachineTable[type].label);
      QVERIFY(next->geometry().left() >= name->geometry().right());
    }
  }

  void StatusBarShowsMachineTapeAndDisks() {
    Fixture f;
    StatusBar* status = f.window->statusBarWidget();
    QCOMPARE(status->Part(0), QString("Alice90+Disk"));
    QCOMPARE(status->Part(1), QString());
    QCOMPARE(status->Part(2), QString());

    f.directory.WriteFile("long.k7", std::vector<uint8_t>(20 * 512, 0x55));
    f.window->OpenFiles({f.P("long.k7")});
    SetTapePosition(f.m(), 1024);
    QCOMPARE(status->Part(1), QString("0002/0020"));
    QCOMPARE(status->Part(2), QString("(R) long.k7"));

    f.directory.WriteFile("work.fd", std::vector<uint8_t>(512, 0));
    f.window->OpenFiles({f.P("work.fd")});
    const QString mark(QChar(0xB0));
    QCOMPARE(status->Part(3), "(R)" + mark + "  work.fd");
    f.m().disks[0].shownTrack = 3;
    f.window->ShowDiskActivity(0);
    QCOMPARE(status->Part(3), "(R)  " + mark + "work.fd");
    f.m().disks[0].shownTrack = 4;
    f.window->ShowDiskActivity(0);
    QCOMPARE(status->Part(3), "(R)" + mark + "  work.fd");

    // In full screen only the activity mark is kept up to date.
    f.window->SetFullScreen(true);
    f.m().settings.machineType = 7;
    f.window->RefreshStatusBar();
    QCOMPARE(status->Part(0), QString("Alice90+Disk"));
    f.m().disks[0].shownTrack = 5;
    f.window->ShowDiskActivity(0);
    QCOMPARE(status->Part(3), "(R)  " + mark + "work.fd");
    f.window->SetFullScreen(false);
    QCOMPARE(status->Part(0), QString());  // 7 names no machine
    QCOMPARE(status->Part(3), "(R)  " + mark + "work.fd");  // the mark stays on the track's column
  }

  // The machine's part and the tape's, configuration by configuration: the
  // name whole, a mark while the processor is paused (the Pause key), and a
  // listing under the name the user chose rather than its .k7.
  void StatusBarTextsPerConfiguration_data() {
    QTest::addColumn<int>("machineType");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<QString>("machine");
    QTest::newRow("MC10") << 0 << int(kFrench) << false << "MC10";
    QTest::newRow("Alice32+16K, English") << 6 << int(kEnglish) << false << "Alice32+16K";
    QTest::newRow("Alice4K+32K+Disk, paused") << 9 << int(kFrench) << true << "Alice4K+32K+Disk  en pause";
    QTest::newRow("MC10+32K+Disk, paused, English") << 8 << int(kEnglish) << true << "MC10+32K+Disk  paused";
    QTest::newRow("Alice90+Disk, paused") << 11 << int(kFrench) << true << "Alice90+Disk  en pause";
  }
  void StatusBarTextsPerConfiguration() {
    QFETCH(int, machineType);
    QFETCH(int, language);
    QFETCH(bool, paused);
    QFETCH(QString, machine);
    Fixture f(true, machineType);
    f.m().settings.language = language;
    f.window->ApplyLanguage();
    StatusBar* status = f.window->statusBarWidget();
    f.directory.WriteText("prog.txt", "10 PRINT 1\n");
    f.window->OpenFiles({f.P("prog.txt")});
    if (paused) f.Press(Qt::Key_Pause, 119);
    QCOMPARE(f.window->controller().Paused(), paused);
    QCOMPARE(status->Part(0), machine);
    QCOMPARE(status->Part(1), QString("0000/0000"));
    QCOMPARE(status->Part(2), QString("(R) prog.txt"));
    QCOMPARE(f.m().tape.fileName, std::string("prog.k7"));  // where it is written back
    // The pause ends: the mark goes with it.
    if (paused) f.Press(Qt::Key_Pause, 119);
    QCOMPARE(status->Part(0), QString(kMachineTable[machineType].label));
    // Another tape in its place goes by its own name.
    f.directory.WriteFile("prog.k7", std::vector<uint8_t>(600, 0x55));
    f.window->OpenFiles({f.P("prog.k7")});
    QCOMPARE(status->Part(2), QString("(R) prog.k7"));
  }

  // A host that cannot keep up: the sound output takes a buffer only every
  // 46 ms, half of real time, with the window's own timer running. The pace
  // shows after the name, and goes once the host keeps up again.
  void StatusBarShowsThePaceBelowRealTime() {
    struct SlowSink : AudioSink {
      int FreeBuffers() override { return clock.isValid() && clock.elapsed() < period ? 0 : 1; }
      void Queue(const uint8_t*) override { clock.start(); }
      void Clear() override {}
      QElapsedTimer clock;
      qint64 period = 46;
    };
    TempDirectory directory("korvane-ui");
    korvane::test::WriteDefaultSettings(directory, 11);
    MainWindow window(std::make_unique<RecordingBoxes>());
    StartOptions options;
    options.programDirectory = directory.Directory();
    auto sink = std::make_unique<SlowSink>();
    SlowSink* slow = sink.get();
    options.audioSink = std::move(sink);
    options.openJoysticks = false;
    window.Start(std::move(options));
    StatusBar* status = window.statusBarWidget();
    QTRY_VERIFY_WITH_TIMEOUT(status->Part(0).startsWith(QString::fromUtf8("Alice90+Disk  \u00D70.")), 6000);
    slow->period = 0;
    QTRY_COMPARE_WITH_TIMEOUT(status->Part(0), QString("Alice90+Disk"), 6000);
  }

  // F11 saves under the first free number and says so in the status bar,
  // with no box to click away.
  void QuickSnapshotsTakeTheFirstFreeNumber() {
    Fixture f;
    f.directory.WriteText("korvane01.mrx", "x");
    f.directory.WriteText("korvane03.mrx", "x");
    f.Press(Qt::Key_F11, 87);
    QVERIFY(f.directory.Exists("korvane02.mrx"));
    QVERIFY(f.boxes->shown.empty());
    QCOMPARE(f.window->statusBarWidget()->Note(), Row(kMessageMenuQuickNote).replace("%s", f.P("korvane02.mrx")));
    QVERIFY(!f.window->controller().Paused());  // paused only while it saved

    // F8 restores what this run saved, without a box.
    f.m().memory.ram[0x4000] = 0x12;
    f.Press(Qt::Key_F8, 66);
    QVERIFY(f.boxes->shown.empty());
    QVERIFY(f.m().memory.ram[0x4000] != 0x12);
    // Deleted since, it cannot be restored, and the box says so.
    std::filesystem::remove(f.directory.Path("korvane02.mrx"));
    f.Press(Qt::Key_F8, 66);
    QCOMPARE(f.LastCaption(), Row(kMessageSnapshotError));

    for (int n = 1; n <= 99; ++n) f.directory.WriteText(QString::asprintf("korvane%02d.mrx", n).toStdString(), "x");
    f.Press(Qt::Key_F11, 87);
    QCOMPARE(f.LastCaption(), Row(kMessageSnapshotError));
    QCOMPARE(f.LastText(), Row(kMessageSnapshotNumbersUsed));
  }

  // F8 in a new run restores the newest quick snapshot of the program
  // directory, the one an earlier run's F11 saved last.
  void QuickRestoreFindsTheNewestSnapshotOfEarlierRuns() {
    Fixture later;
    {
      Fixture earlier;
      earlier.m().memory.ram[0x4000] = 0x33;
      earlier.Press(Qt::Key_F11, 87);
      earlier.m().memory.ram[0x4000] = 0x5A;
      earlier.Press(Qt::Key_F11, 87);
      for (const char* name : {"korvane01.mrx", "korvane02.mrx"})
        std::filesystem::copy_file(earlier.directory.Path(name), later.directory.Path(name));
    }
    // The newest by its time, not by its number: 01 was saved again since.
    std::filesystem::last_write_time(later.directory.Path("korvane02.mrx"),
                                     std::filesystem::last_write_time(later.directory.Path("korvane01.mrx")) -
                                         std::chrono::hours(1));
    later.m().memory.ram[0x4000] = 0;
    later.Press(Qt::Key_F8, 66);
    QVERIFY(later.boxes->shown.empty());
    QCOMPARE(later.m().memory.ram[0x4000], uint8_t{0x33});

    // With none at all, F8 says so in the status bar.
    Fixture none;
    none.Press(Qt::Key_F8, 66);
    QVERIFY(none.boxes->shown.empty());
    QVERIFY(none.window->statusBarWidget()->Note().startsWith(Row(kMessageNoQuickSnapshot).left(10)));
  }

  void QuickScreenshotsNumberLikeSnapshotsAndKeepQuietInFullScreen() {
    Fixture f;
    f.directory.WriteText("korvane01.bmp", "x");
    f.Press(Qt::Key_F12, kInputF12);
    QCOMPARE(f.directory.ReadFile("korvane02.bmp").size(), size_t{362934});
    QCOMPARE(f.window->statusBarWidget()->Note(), Row(kMessageMenuQuickNote).replace("%s", f.P("korvane02.bmp")));

    f.window->SetFullScreen(true);
    const size_t boxes = f.boxes->shown.size();
    f.Press(Qt::Key_F12, kInputF12);
    f.Press(Qt::Key_F11, 87);
    QVERIFY(f.directory.Exists("korvane03.bmp"));
    QVERIFY(f.directory.Exists("korvane01.mrx"));
    QCOMPARE(f.boxes->shown.size(), boxes);
    QVERIFY(f.window->IsFullScreen());  // saved without leaving full screen
  }

  // A quick screenshot that cannot be written says why.
  void AFailedQuickScreenshotSaysWhy() {
    if (::geteuid() == 0) QSKIP("root writes into a read-only folder");
    Fixture f;
    std::filesystem::permissions(f.directory.Directory(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    f.Press(Qt::Key_F12, kInputF12);
    std::filesystem::permissions(f.directory.Directory(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    QCOMPARE(f.LastCaption(), Row(kMessageScreenshotError));
    QVERIFY2(f.LastText().contains(QString::fromLocal8Bit(std::strerror(EACCES))), qPrintable(f.LastText()));
  }

  // Without a sound device the machine runs silent; the status bar says so
  // in one line, with no box holding up the start.
  void NoSoundIsAStatusBarNote() {
    TempDirectory directory("korvane-silent");
    korvane::test::WriteDefaultSettings(directory, kDefaultMachineType);
    qputenv("SDL_AUDIODRIVER", "korvane-no-such-driver");
    auto recording = std::make_unique<RecordingBoxes>();
    RecordingBoxes* boxes = recording.get();
    MainWindow window(std::move(recording));
    StartOptions options;
    options.programDirectory = directory.Directory();
    options.openJoysticks = false;
    options.startTimer = false;
    window.Start(std::move(options));
    qputenv("SDL_AUDIODRIVER", "dummy");
    QVERIFY(boxes->shown.empty());
    const QString note = window.statusBarWidget()->Note();
    QVERIFY2(note.startsWith(Row(kMessageNoSound).left(Row(kMessageNoSound).indexOf("%s"))), qPrintable(note));
    QVERIFY(note.endsWith(Row(kMessageNoSound).mid(Row(kMessageNoSound).indexOf("%s") + 2)));
  }

  void SnapshotMenuCommandsUseTheSnapshotDialog() {
    Fixture f;
    f.boxes->choices.push_back((f.P("mine.mrx")));
    f.window->RunCommand(kSnapshotToFile);
    const FileRequest& save = f.boxes->requests.back();
    QCOMPARE(save.kind, FileKind::kSnapshot);
    QVERIFY(save.proposedName.endsWith("korvane.mrx"));
    QCOMPARE(save.filters, QStringList({"Sauvegardes Korvane (*.mrx)", "Tous les fichiers (*)"}));
    QCOMPARE(f.directory.ReadFile("mine.mrx").size(), size_t(kSnapshotFixedSize + SnapshotStateSize()));
    QCOMPARE(f.LastCaption(), Row(kMessageSnapshotSaved));
    // Saved under a name of the user's, it is a recent file.
    QCOMPARE(f.window->desktopState().recentFiles.front(), f.directory.Path("mine.mrx"));

    f.boxes->choices.push_back((f.P("mine.mrx")));
    f.window->RunCommand(kRestoreSnapshot);
    QCOMPARE(f.LastCaption(), Row(kMessageSnapshotLoaded));

    f.boxes->choices.push_back((f.P("missing.mrx")));
    f.window->RunCommand(kRestoreSnapshot);
    QCOMPARE(f.LastCaption(), Row(kMessageSnapshotError));  // nothing was loaded: not "Snapshot loaded"

    // The screenshot dialog offers no "All Files" filter.
    f.window->RunCommand(kScreenshotToFile);  // cancelled: nothing written, no box
    QCOMPARE(f.boxes->requests.back().filters, QStringList({"Images bitmap (*.bmp)"}));
    QCOMPARE(f.LastCaption(), Row(kMessageSnapshotError));
  }

  // Save snapshot... and Save screenshot... are Save dialogs (they ask
  // before replacing a file, and never whether to create one); each kind's
  // dialog starts in the folder last chosen for it.
  void SaveDialogsAskBeforeReplacing_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("name");
    QTest::newRow("save snapshot") << int(kSnapshotToFile) << true << "korvane.mrx";
    QTest::newRow("save screenshot") << int(kScreenshotToFile) << true << "korvane.bmp";
    QTest::newRow("restore snapshot") << int(kRestoreSnapshot) << false << "korvane.mrx";
  }
  void SaveDialogsAskBeforeReplacing() {
    QFETCH(int, command);
    QFETCH(bool, save);
    QFETCH(QString, name);
    Fixture f;
    std::filesystem::create_directory(f.directory.Path("kept"));
    f.window->RunCommand(command);  // cancelled
    QCOMPARE(f.boxes->requests.back().save, save);
    QVERIFY(!f.boxes->requests.back().createPrompt);
    QCOMPARE(f.boxes->requests.back().proposedName, f.P(name.toStdString()));
    f.boxes->choices.push_back(f.P("kept/" + name.toStdString()));
    f.window->RunCommand(command);
    f.window->RunCommand(command);
    QCOMPARE(f.boxes->requests.back().proposedName, f.P("kept/" + name.toStdString()));
  }

  // Cancel in a load dialog leaves the unit as it was: the medium, where
  // it stood and whether it may be written.
  void CancelledLoadKeepsTheMedium_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("unit");  // -1 the tape, else the drive
    QTest::newRow("load tape") << int(kLoadTape) << -1;
    QTest::newRow("load and run a tape") << int(kLoadAndRunTape) << -1;
    QTest::newRow("load disk 0") << int(kLoadDisk0) << 0;
    QTest::newRow("load disk 1") << int(kLoadDisk1) << 1;
  }
  void CancelledLoadKeepsTheMedium() {
    QFETCH(int, command);
    QFETCH(int, unit);
    Fixture f;
    f.directory.WriteFile("old.k7", std::vector<uint8_t>(2048, 0x55));
    f.directory.WriteFile("old.fd", std::vector<uint8_t>(kDiskImageSize, 0xE5));
    const MediumFile& medium = unit < 0 ? static_cast<const MediumFile&>(f.m().tape) : f.m().disks[unit];
    QVERIFY(unit < 0 ? LoadTapeFile(f.m(), f.directory.Path("old.k7"))
                     : LoadDiskFile(f.m(), unit, f.directory.Path("old.fd")));
    f.m().tape.position = 1024;
    f.m().tape.writeProtect = false;
    for (DiskDrive& disk : f.m().disks) disk.writeProtect = false;
    f.window->RefreshStatusBar();
    const QString status = f.window->statusBarWidget()->Part(unit < 0 ? 2 : 3 + unit);
    f.window->RunCommand(command);
    QCOMPARE(f.boxes->requests.size(), size_t{1});
    QCOMPARE(medium.fileName, std::string(unit < 0 ? "old.k7" : "old.fd"));
    QVERIFY(!medium.writeProtect);
    if (unit < 0) QCOMPARE(f.m().tape.position, 1024);
    f.window->RefreshStatusBar();
    QCOMPARE(f.window->statusBarWidget()->Part(unit < 0 ? 2 : 3 + unit), status);
  }

  // Esc in full screen leaves it and nothing else; in a window it is the
  // machine's reset button.
  void EscLeavesFullScreenFirst() {
    Fixture f;
    f.window->SetFullScreen(true);
    f.m().cpu.pc = 0x1234;
    f.Press(Qt::Key_Escape, kInputEsc);
    f.Release(Qt::Key_Escape, kInputEsc);
    QVERIFY(!f.window->IsFullScreen());
    QCOMPARE(f.m().cpu.pc, uint16_t{0x1234});
    f.Press(Qt::Key_Escape, kInputEsc);
    QVERIFY(f.m().cpu.pc != 0x1234);
  }

  // A name given on the command line that does not exist is "not found":
  // no empty medium is made under it, and Recent files does not keep it.
  void AMissingFileIsNotFoundNeverCreated_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("run");
    QTest::newRow("tape to run") << "TYPO.C10" << true;
    QTest::newRow("tape") << "NEW.k7" << false;
    QTest::newRow("disk") << "NEW.fd" << false;
    QTest::newRow("snapshot") << "GONE.mrx" << false;
  }
  void AMissingFileIsNotFoundNeverCreated() {
    QFETCH(QString, name);
    QFETCH(bool, run);
    Fixture f;
    f.window->OpenFiles({f.P(name.toStdString())}, run);
    QCoreApplication::processEvents();
    QVERIFY(!std::filesystem::exists(f.directory.Path(name.toStdString())));
    QVERIFY(!f.m().tape.loaded);
    QCOMPARE(f.m().disks[0].fileName, std::string());
    QVERIFY(f.window->desktopState().recentFiles.empty());
    QCOMPARE(f.LastText(), Row(kMessageFileNotFound).replace("%s", f.P(name.toStdString())));
  }

  void TapeDialogRemembersItsFolder() {
    Fixture f;
    std::filesystem::create_directory(f.directory.Path("games"));
    f.directory.WriteFile("games/space.k7", std::vector<uint8_t>(64, 0x55));
    f.boxes->choices.push_back(f.P("games/space.k7"));
    f.window->RunCommand(kLoadTape);
    QCOMPARE(f.boxes->requests.back().filters, QStringList({"Toutes les cassettes (*.k7 *.c10 *.cas *.wav *.txt)",
                                                            "Cassettes K7 (*.k7)", "Cassettes C10 (*.c10)",
                                                            "Cassettes CAS (*.cas)", "Enregistrements WAV (*.wav)",
                                                            "Listings BASIC (*.txt)", "Tous les fichiers (*)"}));
    QVERIFY(f.boxes->requests.back().createPrompt);
    QCOMPARE(f.m().tape.directory, f.directory.Path("games/"));
    QCOMPARE(f.m().tape.fileName, std::string("space.k7"));

    // Unloaded, the next dialog still starts where that tape was.
    f.boxes->choices.push_back(f.P("games/space.k7"));
    f.window->RunCommand(kLoadTape);
    QCOMPARE(f.m().tape.fileName, std::string("space.k7"));
    f.window->RunCommand(kUnloadTape);
    f.window->RunCommand(kLoadTape);  // cancelled
    QCOMPARE(f.boxes->requests.back().startFolder, f.P("games/"));
    QCOMPARE(f.m().tape.fileName, std::string());
    QVERIFY(!f.m().tape.loaded);
  }

  void DroppedFilesOpenByTheirExtension() {
    Fixture f;
    f.directory.WriteFile("a.c10", std::vector<uint8_t>(100, 0x55));
    f.directory.WriteFile("0.fd", std::vector<uint8_t>(512, 0));
    f.directory.WriteFile("1.fd", std::vector<uint8_t>(512, 0));
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(f.directory.Path("a.c10"))),
                   QUrl::fromLocalFile(QString::fromStdString(f.directory.Path("0.fd"))),
                   QUrl::fromLocalFile(QString::fromStdString(f.directory.Path("1.fd")))});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window's handler: QApplication only delivers drops
    // that a real drag started.
    static_cast<QObject*>(f.window.get())->event(&drop);
    delete data;
    QVERIFY(drop.isAccepted());
    QCOMPARE(f.m().tape.fileName, std::string("a.c10"));
    QCOMPARE(f.m().tape.length, 100);
    QCOMPARE(f.m().disks[0].fileName, std::string("0.fd"));
    QCOMPARE(f.m().disks[1].fileName, std::string("1.fd"));
    QVERIFY(f.boxes->requests.empty());  // no dialog was shown for them

    SaveSnapshot(f.m(), f.directory.Path("s.mrx"), f.view());
    f.m().memory.ram[0x4000] ^= 0xFF;
    const uint8_t saved = f.m().memory.ram[0x4000] ^ 0xFF;
    f.window->OpenFiles({f.P("s.mrx")});
    QCOMPARE(f.m().memory.ram[0x4000], saved);
  }

  // A dropped recording is decoded into the tape unit; a clean one without
  // a box, one with a damaged block with a box naming it.
  void DroppedRecordingLoadsItsBlocks() {
    Fixture f;
    const std::vector<uint8_t> image = {0x55, 0x55, 0x55, 0x3C, 0xFF, 0x00, 0xFF, 0x55};
    f.directory.WriteFile("a.wav", WavFile(EncodeCassetteSignal(image.data(), image.size()), kCassetteSampleRate));
    f.window->OpenFiles({f.P("a.wav")});
    QCoreApplication::processEvents();
    QCOMPARE(f.m().tape.fileName, std::string("a.wav"));
    QCOMPARE(std::vector<uint8_t>(f.m().tape.image.begin(), f.m().tape.image.begin() + f.m().tape.length), image);
    QVERIFY(f.boxes->shown.empty());

    std::vector<uint8_t> worn = image;
    worn[6] ^= 1;  // the checksum
    f.directory.WriteFile("b.wav", WavFile(EncodeCassetteSignal(worn.data(), worn.size()), kCassetteSampleRate));
    f.window->OpenFiles({f.P("b.wav")});
    QCoreApplication::processEvents();
    QCOMPARE(f.m().tape.fileName, std::string("b.wav"));
    QCOMPARE(f.boxes->shown.size(), size_t{1});
    QVERIFY(f.boxes->shown[0].text.startsWith(QString::fromStdString(f.directory.Path("b.wav")) +
                                              " : blocs lus : 1, somme de contrôle fausse dans les blocs "
                                              "(compteur, secondes) 1 (0000, 0."));
  }

  void DiskDroppedOnADisklessMachineWarns() {
    Fixture f(true, 0);
    f.directory.WriteFile("0.fd", std::vector<uint8_t>(512, 0));
    f.directory.WriteText("notes.doc", "");
    f.window->OpenFiles({f.P("0.fd"), f.P("notes.doc")});
    QCoreApplication::processEvents();  // warnings are shown after the caller returns
    QCOMPARE(f.m().disks[0].fileName, std::string());
    QCOMPARE(f.boxes->shown.size(), size_t{2});
    QVERIFY(f.boxes->shown[0].text.startsWith(Row(kMessageNoDiskDrive)));
    QVERIFY(f.boxes->shown[1].text.endsWith(": " + f.P("notes.doc")));
  }

  void WarningBoxesComeOneAtATimeWithTheirClosingText() {
    Fixture f;
    f.m().lastIllegal = {0x61, 0x4000};
    // While the first box is open, a second warning arrives: it waits for
    // the first to close; the same text again while it waits comes once.
    f.boxes->onMessage = [&] {
      f.boxes->onMessage = nullptr;
      f.m().host->PostWarning(kMessageEndOfTape);
      f.m().host->PostWarning(kMessageEndOfTape);
      f.m().host->PostWarning(kMessageIllegalOpcode);
      QCoreApplication::processEvents();
      QCOMPARE(f.boxes->shown.size(), size_t{1});
    };
    f.m().host->PostWarning(kMessageIllegalOpcode);
    QCoreApplication::processEvents();
    QCOMPARE(f.boxes->shown.size(), size_t{2});
    QCOMPARE(f.boxes->shown[0].caption, Row(kMessageWarningCaption));
    QCOMPARE(f.boxes->shown[0].text,
             Row(kMessageIllegalOpcode) + "\nCode=61\nPC=4000\n\n" + Row(kMessageWarningAdvice));
    QCOMPARE(f.LastText(), Row(kMessageEndOfTape) + "\n\n" + Row(kMessageWarningAdvice));

    // The advice to reset closes only what the running machine brought about.
    f.m().host->PostWarning(kMessageEndOfTape);
    QCoreApplication::processEvents();
    QCOMPARE(f.LastText(), Row(kMessageEndOfTape) + "\n\n" + Row(kMessageWarningAdvice));
    PostWarningAbout(f.m(), kMessageWriteFailed, "korvane.ini");
    QCoreApplication::processEvents();
    QVERIFY(!f.LastText().contains(Row(kMessageWarningAdvice)));
  }

  // Two warnings of one row, opened together, are two boxes, each naming
  // its own file and size, the second shown once the first is closed.
  void TwoShortDisksGiveTwoBoxesEachNamingItsOwn() {
    Fixture f;
    f.directory.WriteFile("a.fd", std::vector<uint8_t>(512, 0));
    f.directory.WriteFile("b.fd", std::vector<uint8_t>(1024, 0));
    f.boxes->onMessage = [&] {
      f.boxes->onMessage = nullptr;
      QCoreApplication::processEvents();  // the second arrives while the first is open
    };
    f.window->OpenFiles({f.P("a.fd"), f.P("b.fd")});
    QCoreApplication::processEvents();
    QCOMPARE(f.boxes->shown.size(), size_t{2});
    QVERIFY2(f.boxes->shown[0].text.contains("a.fd") && f.boxes->shown[0].text.contains("512"),
             qPrintable(f.boxes->shown[0].text));
    QVERIFY2(f.boxes->shown[1].text.contains("b.fd") && f.boxes->shown[1].text.contains("1024"),
             qPrintable(f.boxes->shown[1].text));
  }

  void WarningsNameTheirFile() {
    Fixture f;
    f.directory.WriteFile("small.fd", std::vector<uint8_t>(512, 0));
    f.window->OpenFiles({f.P("small.fd")});
    QCoreApplication::processEvents();
    QVERIFY2(f.LastText().contains("small.fd") && f.LastText().contains("512"), qPrintable(f.LastText()));
  }

  void AMediumThatCannotBeWrittenAtExitSaysSo() {
    Fixture f;
    f.directory.WriteText("file", "");  // a file where the disk's folder should be
    f.m().disks[0].directory = f.directory.Path("file/");
    f.m().disks[0].fileName = "lost.fd";
    f.m().disks[0].modified = true;
    f.window->close();
    // The exit box names the file and why; unanswered, it lets the changes go.
    QVERIFY2(!f.boxes->shown.empty() && f.LastText().contains("lost.fd"), qPrintable(f.LastText()));
    QCOMPARE(f.LastText(), "Le fichier " + f.P("file/lost.fd") + " n'a pas pu être écrit : " +
                               QString::fromLocal8Bit(std::strerror(ENOTDIR)) + ".");
    QCOMPARE(f.boxes->offered.size(), size_t{1});
  }

  void ConfirmationKeepsThePauseAsItWas() {
    Fixture f;
    QVERIFY(f.window->controller().AskConfirmation(kMessageConfirmMachineChange));
    QCOMPARE(f.LastCaption(), Row(kMessageConfirmationCaption));
    QVERIFY(!f.window->controller().Paused());
    f.window->controller().SetPaused(true);
    f.boxes->confirmAnswer = false;
    QVERIFY(!f.window->controller().AskConfirmation(kMessageConfirmMachineChange));
    QVERIFY(f.window->controller().Paused());
  }

  void LanguageLabelsTheMenuAndTitle() {
    Fixture f;
    auto labels = [&] {
      QStringList all;
      for (QAction* popup : f.window->menuBar()->actions()) {
        all << popup->text();
        for (QAction* item : popup->menu()->actions()) all << item->text();
      }
      return all;
    };
    const QStringList french = labels();
    QCOMPARE(f.window->Action(kLoadDisk1)->text(), QString("Charger disquette 1..."));
    QCOMPARE(f.window->Action(kScreenshotToFile)->text(), QString("Copier l'écran..."));
    f.m().settings.language = kEnglish;
    f.window->ApplyLanguage();
    QCOMPARE(f.window->Action(kHardResetCommand)->text(), QString("Hard reset\tScrollLock"));
    // The commands their keys run carry them as shortcuts; the quick keys
    // have items of their own, the dialogs' items none.
    QCOMPARE(f.window->Action(kPauseCommand)->text(), QString("Processor pause"));
    QCOMPARE(f.window->Action(kPauseCommand)->shortcut(), QKeySequence(Qt::Key_Pause));
    QCOMPARE(f.window->Action(kResetProgram)->shortcut(), QKeySequence(Qt::Key_Escape));
    QCOMPARE(f.window->Action(kDebugger)->shortcut(), QKeySequence(Qt::Key_F9));
    QCOMPARE(f.window->Action(kQuickScreenshot)->shortcut(), QKeySequence(Qt::Key_F12));
    QVERIFY(f.window->Action(kScreenshotToFile)->shortcut().isEmpty());
    QCOMPARE(f.window->Action(kQuickSnapshot)->text(), QString("Quick snapshot"));
    QCOMPARE(f.window->Action(kQuickSnapshot)->shortcut(), QKeySequence(Qt::Key_F11));
    QCOMPARE(f.window->Action(kQuickRestore)->shortcut(), QKeySequence(Qt::Key_F8));
    QCOMPARE(f.window->Action(kLoadAndRunTape)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(f.window->Action(kExit)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(f.window->Action(kFullScreenToggle)->text(), QString("Full screen\tPgUp"));
    QCOMPARE(f.window->Action(kZoom200)->text(), QString("Zoom 200 %"));
    f.m().settings.language = kFrench;
    f.window->ApplyLanguage();
    QCOMPARE(labels(), french);
  }

  // Alt and a letter opens one menu straight away in either language: two
  // titles on the same letter would leave the second one a press further.
  void MenuTitlesHaveTheirOwnAltLetters() {
    Fixture f;
    for (int language : {kFrench, kEnglish}) {
      f.m().settings.language = language;
      f.window->ApplyLanguage();
      QSet<QKeySequence> letters;
      for (QAction* popup : f.window->menuBar()->actions()) {
        const QKeySequence letter = QKeySequence::mnemonic(popup->text());
        QVERIFY2(!letter.isEmpty() && !letters.contains(letter), qPrintable(popup->text()));
        letters.insert(letter);
      }
    }
  }

  // Qt's own texts follow the language of the settings, changes included.
  void QtStandardButtonsSpeakTheLanguage() {
    Fixture f;
    auto cancel = [] {
      QMessageBox box(QMessageBox::NoIcon, "", "", QMessageBox::Ok | QMessageBox::Cancel);
      return box.button(QMessageBox::Cancel)->text();
    };
    QCOMPARE(cancel(), QString("Annuler"));
    f.m().settings.language = kEnglish;
    f.window->ApplyLanguage();
    QCOMPARE(cancel(), QString("Cancel"));
    f.m().settings.language = kFrench;
    f.window->ApplyLanguage();
    QCOMPARE(cancel(), QString("Annuler"));
  }

  void CommandsOpenTheirWindowsOnce() {
    Fixture f;
    f.window->RunCommand(kHelp);
    f.window->RunCommand(kHelp);
    f.window->RunCommand(kAliceKeyboard);
    f.window->RunCommand(kMc10Keyboard);
    int helpWindows = 0;
    for (QDialog* dialog : f.window->findChildren<QDialog*>())
      if (dialog->findChild<QWidget*>("helpText")) ++helpWindows;
    QCOMPARE(helpWindows, 1);
    QVERIFY(f.window->findChild<QDialog*>("ALICEKEYMAP"));
    QVERIFY(f.window->findChild<QDialog*>("MC10KEYMAP"));
    f.window->RunCommand(kAbout);
    f.window->RunCommand(kSettings);
    QCOMPARE(f.boxes->modals, std::vector<QString>({"KORVANEABOUT", "KORVANEOPTIONS"}));
    f.window->RunCommand(kTapeUnit);
    f.window->RunCommand(kTapeUnit);
    QCOMPARE(f.window->findChildren<QDialog*>("KORVANECASSETTE").size(), 1);
  }

  void TheDebuggerFreezesThePause_data() {
    QTest::addColumn<bool>("pausedBefore");
    QTest::newRow("running") << false;
    QTest::newRow("paused") << true;
  }
  void TheDebuggerFreezesThePause() {
    QFETCH(bool, pausedBefore);
    Fixture f;
    f.window->controller().SetPaused(pausedBefore);
    f.Press(Qt::Key_F9, 67);
    QVERIFY(f.window->DebuggerOpen());
    QVERIFY(f.window->controller().Paused());
    QDialog* debugger = f.window->findChild<QDialog*>("KORVANEDEBUG");
    QVERIFY(debugger);
    f.Press(Qt::Key_F9, 67);  // already open: nothing more
    QCOMPARE(f.window->findChildren<QDialog*>("KORVANEDEBUG").size(), 1);
    f.Press(Qt::Key_Pause, 119);
    f.window->Action(kPauseCommand)->trigger();
    QVERIFY(f.window->controller().Paused());
    QVERIFY(f.window->Action(kPauseCommand)->isChecked());
    delete debugger;
    QVERIFY(!f.window->DebuggerOpen());
    QCOMPARE(f.window->controller().Paused(), pausedBefore);
  }

  void KeyboardSimulationGraysTheSettingsWhileOpen() {
    Fixture f;
    f.window->RunCommand(kSimulateKeyboard);
    QDialog* simulation = f.window->findChild<QDialog*>("KORVANEKEYBSIMULATION");
    QVERIFY(simulation);
    QVERIFY(!f.window->Action(kSettings)->isEnabled());
    QVERIFY(!f.window->Action(kKeyboardCustomisation)->isEnabled());
    StartTypingText(f.m(), "PRINT 1\r");
    delete simulation;  // closing stops the typing at once
    QCOMPARE(f.m().keyboardSimulation.state, SimulationState::kIdle);
    QVERIFY(f.window->Action(kSettings)->isEnabled());
    QVERIFY(f.window->Action(kKeyboardCustomisation)->isEnabled());
  }

  void ScrollLockShowsBlackForASecondThenHardResets() {
    Fixture f;
    f.window->controller().Tick();
    f.m().memory.ram[0x4000] = 0x5A;
    f.Press(Qt::Key_ScrollLock, 70);
    QVERIFY(f.window->controller().IsBlanking());
    QVERIFY(f.window->screen()->Image().pixel(500, 100) == qRgb(0, 0, 0));
    const uint64_t cycles = f.m().scheduler.totalCycles;
    f.window->controller().Tick();
    QCOMPARE(f.m().scheduler.totalCycles, cycles);  // the machine waits meanwhile
    QTRY_VERIFY_WITH_TIMEOUT(!f.window->controller().IsBlanking(), 3000);
    QVERIFY(f.m().memory.ram[0x4000] != 0x5A);
  }

  // With no korvane.ini the first start speaks the locale's language; a
  // stored choice wins over the locale.
  void FirstStartSpeaksTheLocalesLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("language");
    QTest::newRow("fr_FR.UTF-8") << "fr_FR.UTF-8" << int(kFrench);
    QTest::newRow("fr_CA") << "fr_CA" << int(kFrench);
    QTest::newRow("en_US") << "en_US" << int(kEnglish);
    QTest::newRow("de_DE") << "de_DE" << int(kEnglish);
    QTest::newRow("C") << "C" << int(kEnglish);
  }
  void FirstStartSpeaksTheLocalesLanguage() {
    QFETCH(QString, locale);
    QFETCH(int, language);
    Fixture first(false, kDefaultMachineType, locale);
    QCOMPARE(first.m().settings.language, language);
    QCOMPARE(first.window->menuBar()->actions().first()->text(), Row(kMessageMenuFile, language));
    Fixture stored(true, kDefaultMachineType, locale);  // korvane.ini says French
    QCOMPARE(stored.m().settings.language, int(kFrench));
  }

  void FirstRunShowsAboutThenWritesTheSettings() {
    TempDirectory kept("korvane-first");
    {
      Fixture f(false);
      QCOMPARE(f.boxes->modals, std::vector<QString>({"KORVANEABOUT"}));
      f.directory.WriteText("marker", "");
      f.window->close();
      const std::vector<uint8_t> ini = f.directory.ReadFile("korvane.ini");
      QCOMPARE(ini, std::vector<uint8_t>({0x04, 0x00, 0x0B, 0x47, 0x03, 0xE8, 0x00, 0x00, 0xC8, 0x00, 0xC8, 0x00,
                                          0x00, 0xF0, 0x00, 0x04, 0x00, 0x00, 0x00}));
    }
    Fixture again;
    QVERIFY(again.boxes->modals.empty());
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
