// Running a tape's program from the desktop: korvane --run, a drop with
// Ctrl held (a plain drop only inserts), the tape unit's double click, and
// fast-forward with its key, its menu item, its silence and its speed.
#include <QAction>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QUrl>
#include <QtTest>

#include "devices/program_start.h"
#include "support/tape_blocks.h"
#include "ui/status_bar.h"
#include "ui/tape_unit_dialog.h"
#include "ui/window_fixture.h"

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr int kAlice32Type = 2;
constexpr int kInputTab = 15;

// Machine code at 0x4500, once per name: by default it prints K on the
// printer (through the ROM's printer entry) and returns.
std::vector<uint8_t> MachineCodeTape(const std::vector<std::string>& names,
                                     const std::vector<uint8_t>& code = {0x86, 'K', 0xBD, 0xF9, 0xCE, 0x39}) {
  std::vector<uint8_t> tape;
  for (const std::string& name : names) {
    std::vector<uint8_t> header(name.begin(), name.end());
    header.resize(8, ' ');
    header.insert(header.end(), {2, 0, 0, 0x45, 0x00, 0x45, 0x00});
    PutLeaderAndBlock(tape, 0x00, header);
    PutLeaderAndBlock(tape, 0x01, code);
    PutLeaderAndBlock(tape, 0xFF, {});
  }
  return tape;
}

void Drop(Fixture& f, const QString& path, Qt::KeyboardModifiers modifiers) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, modifiers);
  // Straight to the window's handler: QApplication only delivers drops
  // inside a drag.
  static_cast<QObject*>(f.window.get())->event(&event);
}

// Ticks until the start has typed its last command; false when it has not
// after a few seconds.
bool TickThroughStart(Fixture& f) {
  QElapsedTimer clock;
  clock.start();
  while (ProgramStarting(f.m().programStart)) {
    if (clock.elapsed() > 10000) return false;
    f.window->controller().Tick();
  }
  return true;
}

}  // namespace

class RunProgramTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void plainDropInsertsCtrlDropRuns();
  void runOptionStartsTheProgram();
  void tapeUnitDoubleClickRunsThatFile();
  void fastForwardIsFastSilentAndShown();
  void aBasicListingRunsOnAMachineWithBasic();
};

void RunProgramTest::plainDropInsertsCtrlDropRuns() {
  Fixture f(true, kAlice32Type);
  f.directory.WriteFile("code.k7", MachineCodeTape({"CODE"}));

  Drop(f, f.P("code.k7"), Qt::NoModifier);
  QVERIFY(f.m().tape.loaded);
  QVERIFY(!ProgramStarting(f.m().programStart));

  Drop(f, f.P("code.k7"), Qt::ControlModifier);
  QVERIFY(ProgramStarting(f.m().programStart));
  QVERIFY(f.window->controller().FastForward());
  QVERIFY(TickThroughStart(f));
  QCOMPARE(f.m().programStart.outcome, StartOutcome::kRunning);
  QVERIFY(!f.window->controller().FastForward());  // real time again once the program starts
}

// The real program, as the desktop entry starts it: the program runs (its K
// reaches the printer file) and the window stays up until SIGTERM.
void RunProgramTest::runOptionStartsTheProgram() {
  TempDirectory home("korvane-run");
  WriteDefaultSettings(home, kAlice32Type);  // no first-run box
  home.WriteFile("code.k7", MachineCodeTape({"CODE"}));
  QProcess korvane;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("SDL_AUDIODRIVER", "dummy");
  korvane.setProcessEnvironment(env);
  korvane.start(KORVANE_APP_PATH, {"--home", QString::fromStdString(home.Directory()), "--language", "en", "--run",
                                   QString::fromStdString(home.Path("code.k7"))});
  QVERIFY(korvane.waitForStarted());
  QTest::qWait(1500);
  QCOMPARE(korvane.state(), QProcess::Running);
  korvane.terminate();
  QVERIFY(korvane.waitForFinished(10000));
  QCOMPARE(korvane.exitCode(), 0);
  QCOMPARE(QString::fromStdString(home.ReadText("korvane-printer.txt")), QString("K"));
}

void RunProgramTest::tapeUnitDoubleClickRunsThatFile() {
  Fixture f(true, kAlice32Type);
  f.directory.WriteFile("two.k7", MachineCodeTape({"FIRST", "SECOND"}));
  f.window->OpenFiles({f.P("two.k7")});
  f.window->RunCommand(ui::kTapeUnit);
  QListWidget* list = f.window->tapeUnit()->findChild<QListWidget*>("tapeFileList");
  QVERIFY(list);
  QCOMPARE(list->count(), 2);
  Q_EMIT list->itemDoubleClicked(list->item(1));
  QVERIFY(ProgramStarting(f.m().programStart));
  QCOMPARE(QString::fromStdString(f.m().programStart.program.name), QString("SECOND"));
  QVERIFY(TickThroughStart(f));
  QCOMPARE(f.m().programStart.outcome, StartOutcome::kRunning);
}

// A fresh program folder: the default Alice 90 has only the monitor. A
// BASIC listing dropped with Ctrl, with a second one, runs on the MC-10,
// the status bar says so, and the second is on the same tape.
void RunProgramTest::aBasicListingRunsOnAMachineWithBasic() {
  Fixture f(true, kDefaultMachineType);
  f.directory.WriteText("GAME.TXT", "10 PRINT \"GAME\"\n");
  f.directory.WriteText("DATA.TXT", "10 PRINT \"DATA\"\n");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(f.P("GAME.TXT")), QUrl::fromLocalFile(f.P("DATA.TXT"))});
  QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
  static_cast<QObject*>(f.window.get())->event(&event);
  QCOMPARE(f.m().settings.machineType, 0);
  QVERIFY(TickThroughStart(f));
  QCOMPARE(f.m().programStart.outcome, StartOutcome::kRunning);
  auto* status = f.window->findChild<ui::StatusBar*>();
  QVERIFY(status);
  f.window->RefreshStatusBar();
  QCOMPARE(status->Part(0), QString("MC10"));
  QCOMPARE(status->Note(), QString::fromUtf8("GAME.TXT demande le BASIC : Korvane est passé sur MC10 pour le lancer"));
  QStringList names;
  for (const TapeBlock& block : FindTapeBlocks(f.m().tape.image.data(), f.m().tape.length))
    if (block.type == kTapeNameBlock)
      names << QString::fromStdString(FindTapeProgram(f.m().tape.image.data(), f.m().tape.length, block.offset).name);
  QCOMPARE(names, QStringList({"GAME TX", "DATA TX"}));
}

void RunProgramTest::fastForwardIsFastSilentAndShown() {
  Fixture f(true, kAlice32Type);
  ui::EmulatorController& c = f.window->controller();
  QAction* toggle = f.window->Action(ui::kFastForward);
  QVERIFY(toggle && toggle->isCheckable());

  // The menu item: no sound is queued, what was queued is dropped, and the
  // status bar shows the speed once measured.
  const int queued = f.sink->queued;
  const uint64_t cyclesBefore = f.m().scheduler.totalCycles;
  toggle->trigger();
  QVERIFY(c.FastForward());
  QCOMPARE(f.sink->cleared, 1);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 700) c.Tick();
  QCOMPARE(f.sink->queued, queued);
  const QString shown = f.window->statusBarWidget()->Part(0);
  QVERIFY2(shown.contains(QChar(0xD7)), qPrintable(shown));
  // Far past real time: 700 ms of ticks ran more than a few emulated seconds.
  QVERIFY(f.m().scheduler.totalCycles - cyclesBefore > 5'000'000);

  toggle->trigger();
  QVERIFY(!c.FastForward());
  QCOMPARE(f.sink->cleared, 2);
  c.Tick();
  QCOMPARE(f.sink->queued, queued + 1);  // sound and pace are back at once
  QVERIFY(!f.window->statusBarWidget()->Part(0).contains(QChar(0xD7)));

  // The Tab key holds it while down and never reaches the machine.
  f.Press(Qt::Key_Tab, kInputTab);
  QVERIFY(c.FastForward());
  f.Press(Qt::Key_Tab, kInputTab, true);
  f.Release(Qt::Key_Tab, kInputTab, true);
  QVERIFY(c.FastForward());  // a repeat's release is not the key going up
  f.Release(Qt::Key_Tab, kInputTab);
  QVERIFY(!c.FastForward());
  QVERIFY(!toggle->isChecked());
}

QTEST_MAIN(RunProgramTest)
#include "run_program_test.moc"
