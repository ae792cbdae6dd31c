// The debugger window as the user drives it: opening and closing around the
// pause, the run modes, register edits, patching, binary files, the EF9345
// group, the dump's reads and the clipboard copy.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QtTest>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/machine.h"
#include "core/messages.h"
#include "ui/debugger_lines.h"
#include "ui/debugger_window.h"
#include "ui/main_window.h"
#include "ui/window_fixture.h"
#include "video/ef9345.h"

using namespace korvane;
using namespace korvane::ui;
using korvane::test::Fixture;

namespace {

// Drives the debugger window through its widgets, found by object name, and checks both what the
// widgets show and the machine state behind them. Most tests build a Debugger, which opens the
// window over a fresh Fixture machine, then poke a short program into RAM, confirm the registers
// and start a run mode. A run longer than one instruction goes forward when the test itself calls
// RunTimerTick, so its length is known. Expected texts come from the message table, in French
// unless a test changes the language. The formatting and parsing functions are tested directly,
// without a window.
QString Row(int row, int language = kFrench) { return QString::fromUtf8(MessageText(row, language)); }

// Code in the MC-10's 4 KB of RAM, above the screen.
constexpr uint16_t kCode = 0x4400;

struct Debugger {
  // The command has to run before the lookup, because opening the debugger is what creates the
  // dialog. Both pointers are taken from the main window's children, so Qt's parent owns the
  // dialog and nothing here deletes it.
  explicit Debugger(int machineType = kMc10) : f(true, machineType) {
    f.window->RunCommand(kDebugger);
    dialog = f.window->findChild<QDialog*>("KORVANEDEBUG");
    // Kept beside the plain dialog pointer for the calls QDialog lacks: Running, RunTimerTick and
    // StepOverReturn.
    window = qobject_cast<DebuggerWindow*>(dialog);
  }

  // The name must belong to a widget of exactly this kind: findChild gives null otherwise, and the
  // helpers below use the result at once.
  QLineEdit* Edit(const char* name) const { return dialog->findChild<QLineEdit*>(name); }
  QListWidget* List(const char* name) const { return dialog->findChild<QListWidget*>(name); }
  QString Text(const char* name) const { return Edit(name)->text(); }
  // Replaces the whole field in one go. The machine does not see the text until a button such as
  // confirmRegisters, exec or modify is clicked.
  void Type(const char* name, const QString& text) const { Edit(name)->setText(text); }
  void Click(const char* name) const { dialog->findChild<QAbstractButton*>(name)->click(); }
  QString Line(const char* list, int row) const { return List(list)->item(row)->text(); }

  // Bytes go through the machine's memory map, so the target has to be writable RAM. The address
  // is a copy, which leaves the caller's constant alone.
  void Poke(uint16_t address, std::initializer_list<uint8_t> bytes) {
    for (uint8_t byte : bytes) WriteMemory(f.m(), address++, byte);
  }
  // Registers as the user sets them: typed, then confirmed.
  void SetRegisters(const QString& pc, const QString& a = "00", const QString& cc = "d0") {
    // All fields are filled before the single click that applies them together. B and X are not
    // typed, so they keep what the window already showed.
    Type("debuggerPc", pc);
    Type("debuggerA", a);
    Type("debuggerCc", cc);
    // The stack grows down from 0x4F00, well above the code at 0x4400, so a JSR in a test program
    // cannot overwrite it.
    Type("debuggerS", "4f00");
    Click("confirmRegisters");
  }
  // The mode and the breakpoint must be in place before the click on exec, which is what reads
  // them. Checking one radio button unchecks the others of its group.
  void Exec(const char* modeRadio, const QString& breakpoint = "0000") {
    dialog->findChild<QRadioButton*>(modeRadio)->setChecked(true);
    Type("breakpoint", breakpoint);
    Click("exec");
  }
  void Close() {
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  Fixture f;
  QDialog* dialog = nullptr;
  DebuggerWindow* window = nullptr;
};

}  // namespace

// The class keeps no members, so each slot makes its own machine and none depends on another
// having run. Qt Test calls the private slots by itself and pairs a slot ending in _data with its
// namesake.
class DebuggerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void LinesHaveTheirFormats() {
    Ef9345State ef;
    // The last sixteen bytes of the chip's 16 KB get 0x30 to 0x3F, the ASCII codes of '0' to '?',
    // so the text column can be read straight from the values.
    for (int i = 0; i < 16; ++i) ef.memory[0x3FF0 + i] = static_cast<uint8_t>(0x30 + i);
    // Holds both sides of the printable range: 0x1F and 0x7F must show as dots, 0x20 and 0x7E as
    // themselves. The 0x2E is a real dot and looks the same as a replaced byte.
    std::array<uint8_t, kDumpLineBytes> edges{0x00, 0x1F, 0x20, 0x41, 0x7E, 0x7F, 0x80, 0xFF,
                                              0x61, 0x2E, 0x09, 0x0D, 0x0A, 0x7A, 0x30, 0x5C};
    struct Case {
      const char* what;
      std::string actual;
      std::string expected;
    };
    // Addresses keep their low 16 bits, so 0x10010 prints as 0010. Dump starts are 0x20 apart, so
    // the last one, number 1534, is 1534 * 32 = 0xBFC0. Flags print from bit 5 down to bit 0: 0xD5
    // is 1101 0101, which leaves 0 1 0 1 0 1 once the two top bits are dropped.
    const Case cases[] = {
        {"dump line", DumpLine(0x4000, edges),
         "4000\t00\t1f\t20\t41\t7e\t7f\t80\tff\t61\t2e\t09\t0d\t0a\t7a\t30\t5c\t  .. A~...a....z0\\"},
        {"dump address past 0xffff", DumpLine(0x10010, {}).substr(0, 8), "0010\t00\t"},
        {"EF9345 dump line", Ef9345DumpLine(ef, 0x3FF0),
         "3ff0\t30\t31\t32\t33\t34\t35\t36\t37\t38\t39\t3a\t3b\t3c\t3d\t3e\t3f\t  0123456789:;<=>?"},
        {"dump start 0", DumpStartLine(0), "0000"},
        {"last dump start", DumpStartLine(kDumpStartCount - 1), "bfc0"},
        {"flags none", FlagsText(0x00), " 0 0 0 0 0 0"},
        {"flags H", FlagsText(0x20), " 1 0 0 0 0 0"},
        {"flags I N", FlagsText(0x18), " 0 1 1 0 0 0"},
        {"flags Z V C", FlagsText(0x07), " 0 0 0 1 1 1"},
        {"flags bits 6 and 7 not shown", FlagsText(0xD5), " 0 1 0 1 0 1"},
    };
    for (const Case& c : cases) QVERIFY2(c.actual == c.expected, c.what);
    QCOMPARE(kDumpStartCount, 1535);
  }

  void FieldsReadTheHexadecimalTheyStartWith() {
    struct Case {
      const char* text;
      int digits;
      unsigned expected;
    };
    // Reading stops at the first character that is not a hexadecimal digit or once the field's
    // width is used up: "12345" in four digits gives 0x1234 and "1fz" gives 0x1F. Junk in front is
    // not skipped, so "zz12" is 0, and "0x12" ends at the x with 0. Leading blanks do not count
    // against the width, as "  7" in two digits shows.
    const Case cases[] = {
        {"4000", 4, 0x4000}, {"ABcd", 4, 0xABCD}, {"12345", 4, 0x1234}, {"1fz", 4, 0x1F}, {"zz12", 4, 0},
        {"", 4, 0},          {"  7", 2, 7},       {"fff", 2, 0xFF},     {"g", 2, 0},       {"0x12", 4, 0},
    };
    for (const Case& c : cases) QVERIFY2(ParseHexField(c.text, c.digits) == c.expected, c.text);
  }

  void OpeningAndClosingGiveThePauseBack() {
    for (bool paused : {true, false}) {
      // A bare Fixture rather than a Debugger, because the pause has to be set before the window
      // opens: that earlier state is what closing must restore.
      Fixture f(true, kMc10);
      f.window->controller().SetPaused(paused);
      f.window->RunCommand(kDebugger);
      QVERIFY(f.window->DebuggerOpen());
      QVERIFY(f.window->controller().Paused());
      f.window->RunCommand(kDebugger);  // F9 again: still the one window
      QCOMPARE(f.window->findChildren<QDialog*>("KORVANEDEBUG").size(), 1);
      // Both ways of changing the pause are tried, the user's command and the controller's own
      // setter; neither may let the processor run on under the open debugger.
      f.window->RunCommand(kPauseCommand);  // frozen while the debugger is open
      f.window->controller().SetPaused(false);
      QVERIFY(f.window->controller().Paused());
      auto* dialog = f.window->findChild<QDialog*>("KORVANEDEBUG");
      QVERIFY(dialog->isVisible());
      QCOMPARE(dialog->windowTitle(), Row(kMessageDebuggerCaption));
      // Each pass leaves by a different way, so close() and Esc are both shown to delete the
      // window and restore the pause.
      if (paused) {
        dialog->close();
      } else {
        QTest::keyClick(dialog, Qt::Key_Escape);  // the dialog's own cancel
      }
      // The dialog is deleted through a posted event, and no event loop runs here to deliver it.
      // Without this call findChild would still find the closed dialog.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QVERIFY(!f.window->findChild<QDialog*>("KORVANEDEBUG"));
      QVERIFY(!f.window->DebuggerOpen());
      QCOMPARE(f.window->controller().Paused(), paused);
    }
  }

  void ControlsCarryTheirNamesAndTexts() {
    Debugger d;
    // These object names are what the tests use to reach the window, so renaming a widget means
    // changing them here too. The message given to QVERIFY2 tells which one is gone.
    for (const char* name : {"registerGroup", "debuggerPc", "debuggerA", "debuggerB", "debuggerX", "debuggerS",
                             "debuggerCc", "debuggerFlags", "debuggerFlagsLabel", "confirmRegisters",
                             "cancelRegisters", "dumpGroup", "dumpStarts", "dumpLines", "disassemblyGroup",
                             "pcDisassembly", "executionGroup", "breakpointLabel", "breakpoint", "exec", "stop",
                             "modeInactive", "modeStatic", "modeNextStep", "modeStepOver", "patchGroup",
                             "patchDisassembly", "patchDump", "patchAddressLabel", "patchAddress", "patchValueLabel",
                             "patchValue", "refresh", "modify", "loadBinary", "ef9345Group", "ef9345R0", "ef9345R1",
                             "ef9345R2", "ef9345R3", "ef9345R4", "ef9345R5", "ef9345R6", "ef9345R7", "ef9345Tgs",
                             "ef9345Mat", "ef9345Pat", "ef9345Dor", "ef9345Ror", "ef9345Status", "ef9345Index",
                             "ef9345Dump", "helpLine"})
      QVERIFY2(d.dialog->findChild<QWidget*>(name), name);
    QCOMPARE(d.dialog->findChild<QAbstractButton*>("modify")->text(), Row(kMessageModify));
    QCOMPARE(d.dialog->findChild<QLabel*>("helpLine")->text(), Row(kMessageListHint));
    const std::pair<const char*, QString> names[] = {
        {"debuggerPc", "PC"},
        {"debuggerA", "A"},
        {"debuggerB", "B"},
        {"debuggerX", "X"},
        {"debuggerS", "S"},
        {"debuggerCc", "CC"},
        {"breakpoint", "Point d'arrêt"},
        {"patchAddress", "Adresse"},
        {"patchValue", "Valeur"},
        {"debuggerFlags", "Bits de CC : H I N Z V C"},
        {"ef9345R6", "R6"},
        {"ef9345Index", "Index"},
    };
    for (const auto& [name, accessible] : names) QCOMPARE(d.Edit(name)->accessibleName(), accessible);
    QCOMPARE(d.List("pcDisassembly")->accessibleName(), Row(kMessagePcDisassembly));
    QCOMPARE(d.List("ef9345Dump")->accessibleName(), Row(kMessageEf9345Group));
    QVERIFY(d.dialog->findChild<QRadioButton*>("modeNextStep")->isChecked());  // Next step on opening
    for (const char* list :
         {"dumpStarts", "dumpLines", "pcDisassembly", "patchDisassembly", "patchDump", "ef9345Dump"}) {
      // The narrowest and the widest letters can only measure the same in a fixed-pitch font,
      // which the columns of the dumps and disassembly need to line up.
      const QFontMetrics metrics(d.List(list)->font());  // fixed pitch: every character as wide
      QCOMPARE(metrics.horizontalAdvance("iiii"), metrics.horizontalAdvance("MMMM"));
    }

    // The setting is changed first because ApplyLanguage is given no language. A debugger that is
    // already open must change its caption and accessible names too, not just one opened later.
    d.f.m().settings.language = kEnglish;
    d.f.window->ApplyLanguage();
    QCOMPARE(d.dialog->windowTitle(), Row(kMessageDebuggerCaption, kEnglish));
    QCOMPARE(d.Edit("breakpoint")->accessibleName(), QString("Breakpoint"));
  }

  // The whole window fits a 1280 x 800 screen with its title bar, in both
  // languages, and at that size, or its smallest, no label, field or button
  // covers another and every label shows its whole text.
  void FitsA1280By800Screen_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("smallest");
    QTest::newRow("French") << int(kFrench) << false;
    QTest::newRow("English") << int(kEnglish) << false;
    QTest::newRow("French, at its smallest") << int(kFrench) << true;
  }
  void FitsA1280By800Screen() {
    QFETCH(int, language);
    QFETCH(bool, smallest);
    Debugger d(kAlice90);
    d.f.m().settings.language = language;
    d.f.window->ApplyLanguage();
    // Taken after the language change, since the texts decide how much room the layout asks for.
    const QSize whole = d.dialog->sizeHint();
    QVERIFY2(whole.width() <= 1280 && whole.height() <= 800 - 40,
             qPrintable(QString("%1 x %2").arg(whole.width()).arg(whole.height())));
    d.dialog->resize(smallest ? d.dialog->minimumSizeHint() : whole);
    // Forces the layout to place the children at the new size now. Otherwise the loops below could
    // measure the geometry from before the resize.
    d.dialog->layout()->activate();
    QCoreApplication::processEvents();
    // geometry() is relative to a widget's parent, so only siblings can be compared. The dialog
    // and each group box therefore take a turn as the parent of their direct children.
    std::vector<QWidget*> parents = {d.dialog};
    for (QWidget* group : d.dialog->findChildren<QGroupBox*>()) parents.push_back(group);
    for (QWidget* parent : parents) {
      std::vector<QWidget*> controls;
      for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(d.dialog)) controls.push_back(child);
      // Starting j after i compares each pair once and no control with itself.
      for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
          QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                   qPrintable(controls[i]->objectName() + " / " + controls[j]->objectName()));
    }
    for (QLabel* label : d.dialog->findChildren<QLabel*>())
      QVERIFY2(label->width() >= label->minimumSizeHint().width(), qPrintable(label->text()));
    for (QAbstractButton* button : d.dialog->findChildren<QAbstractButton*>())
      QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(button->text()), qPrintable(button->text()));
  }

  void NextStepRunsOneInstructionAndRedraws() {
    Debugger d;
    // The first instruction takes two bytes and the second three, so one step from 0x4400 must end
    // at 0x4402, with A loaded but nothing stored yet.
    d.Poke(kCode, {0x86, 0x41, 0xB7, 0x40, 0x00});  // LDAA #$41; STAA $4000
    d.SetRegisters("4400");
    QVERIFY(d.Line("pcDisassembly", 0).startsWith("4400 8641"));
    QVERIFY(d.Line("pcDisassembly", 0).contains("LDAA  #$41"));  // upper case
    QCOMPARE(d.List("pcDisassembly")->count(), kPcDisassemblyLines);
    // The counter proves that exactly one instruction ran; the registers alone would only show
    // where the processor ended up.
    const uint64_t before = d.f.m().scheduler.totalInstructions;
    d.Exec("modeNextStep");
    QCOMPARE(d.f.m().scheduler.totalInstructions, before + 1);
    QCOMPARE(d.f.m().cpu.pc, uint16_t{0x4402});
    QCOMPARE(d.Text("debuggerA"), QString("41"));
    QVERIFY(d.Line("pcDisassembly", 0).startsWith("4402 B74000"));
    // A single step is finished inside the click on exec, with no timer tick, so the window is
    // already stopped.
    QVERIFY(!d.window->Running());

    // A copy of the pixels taken before the STAA runs. The store changes a byte of screen memory,
    // and the step must redraw the picture without waiting for a normal frame.
    const std::vector<uint32_t> picture = d.f.m().frame.pixels;
    d.Exec("modeNextStep");
    QCOMPARE(ReadMemory(d.f.m(), 0x4000), uint8_t{0x41});
    QVERIFY(d.f.m().frame.pixels != picture);  // the screen followed the step
  }

  void StepOverRunsTheWholeCall() {
    Debugger d;
    d.Poke(kCode, {0xBD, 0x44, 0x10, 0x01});     // JSR $4410; NOP
    // Two INCA take A from 05 to 07. That value shows the subroutine really ran and was not jumped
    // over.
    d.Poke(0x4410, {0x4C, 0x4C, 0x39});          // INCA; INCA; RTS
    d.SetRegisters("4400", "05");
    // JSR is three bytes long, so the call comes back to 0x4400 + 3 = 0x4403. Step over runs until
    // that address.
    QCOMPARE(d.window->StepOverReturn().value_or(0), uint16_t{0x4403});
    d.Exec("modeStepOver", "1234");
    QVERIFY(d.window->Running());
    // One tick is enough for the four instructions of the call: JSR, INCA, INCA and RTS.
    d.window->RunTimerTick();
    QVERIFY(!d.window->Running());
    QCOMPARE(d.f.m().cpu.pc, uint16_t{0x4403});
    QCOMPARE(d.f.m().cpu.a, uint8_t{0x07});
    QCOMPARE(d.Text("breakpoint"), QString("1234"));  // the typed breakpoint stays
    QCOMPARE(d.f.m().settings.breakpointAddress, uint16_t{0x1234});

    // NOP has no "SR": one instruction, as Next step.
    QVERIFY(!d.window->StepOverReturn());
    const uint64_t before = d.f.m().scheduler.totalInstructions;
    d.Exec("modeStepOver", "1234");
    QVERIFY(!d.window->Running());
    QCOMPARE(d.f.m().scheduler.totalInstructions, before + 1);
    QCOMPARE(d.f.m().cpu.pc, uint16_t{0x4404});
  }

  void StaticBreakpointAtPcStopsOnTheWayBack() {
    Debugger d;
    // The branch offset 0xFD is -3, counted from the end of the BRA at 0x4403, which leads back to
    // 0x4400.
    d.Poke(kCode, {0x4C, 0x20, 0xFD});  // INCA; BRA $4400
    d.SetRegisters("4400");
    // The breakpoint equals the PC the run starts from. Were it tested before the first
    // instruction, the run would end at once with A still 0 and could never leave a breakpoint it
    // had stopped on.
    d.Exec("modeStatic", "4400");
    QVERIFY(d.window->Running());
    d.window->RunTimerTick();
    QVERIFY(!d.window->Running());
    QCOMPARE(d.f.m().cpu.pc, kCode);
    QCOMPARE(d.f.m().cpu.a, uint8_t{1});  // one trip round the loop
    QCOMPARE(d.Text("debuggerA"), QString("01"));
  }

  void InactiveRunsUntilStop() {
    Debugger d;
    d.Poke(kCode, {0x4C, 0x20, 0xFD});
    d.SetRegisters("4400");
    // The breakpoint lies on the loop's own start, yet Inactive mode must pass it on every trip.
    d.Exec("modeInactive", "4400");
    d.window->RunTimerTick();
    QVERIFY(d.window->Running());
    // A is eight bits wide and wraps: 2500 - 9 * 256 = 196, or c4. The register field shows it
    // although the run is still going, so each tick redraws the window.
    QCOMPARE(d.f.m().cpu.a, uint8_t{2500 % 256});  // 5000 instructions, half of them INCA
    QCOMPARE(d.Text("debuggerA"), QString("c4"));
    d.window->RunTimerTick();
    QCOMPARE(d.f.m().cpu.a, uint8_t{5000 % 256});
    d.Click("stop");
    QVERIFY(!d.window->Running());
    // Two full ticks make an even number of instructions in a loop of two, so Stop finds the PC
    // back on the INCA.
    QVERIFY(d.Line("pcDisassembly", 0).startsWith("4400"));
  }

  void LockUpEndsTheRunOnlyWhenTheSettingsStopOnIt() {
    for (bool stop : {true, false}) {
      Debugger d;
      // Set before the run starts. With it off, the same locked-up processor leaves the window
      // running, and only the Stop button or closing would end it.
      d.f.m().settings.stopOnInvalidOpcode = stop;
      d.Poke(kCode, {0x4C, 0x4E, 0x20, 0xFC});  // INCA; HCF; BRA $4400
      d.SetRegisters("4400");
      d.Exec("modeInactive");
      d.window->RunTimerTick();
      QCOMPARE(d.window->Running(), !stop);
      if (stop) {
        QCOMPARE(d.f.m().cpu.pc, uint16_t{0x4401});  // on the HCF that locked it up
        QCOMPARE(d.f.m().cpu.a, uint8_t{1});
      }
    }
  }

  void RegisterEditsApplyOrCancel() {
    Debugger d;
    d.Type("debuggerPc", "4400");
    d.Type("debuggerA", "zz");  // junk gives 0
    d.Type("debuggerB", "7");
    d.Type("debuggerX", "ABCD");
    d.Type("debuggerS", "4f00");
    d.Type("debuggerCc", "c5");
    d.Click("confirmRegisters");
    // A reference, not a copy, so the checks after the Cancel click below read the registers as
    // they are then.
    const CpuState& cpu = d.f.m().cpu;
    QCOMPARE(cpu.pc, uint16_t{0x4400});
    QCOMPARE(cpu.a, uint8_t{0});
    QCOMPARE(cpu.b, uint8_t{7});
    QCOMPARE(cpu.x, uint16_t{0xABCD});
    QCOMPARE(cpu.sp, uint16_t{0x4F00});
    QCOMPARE(cpu.cc, uint8_t{0xC5});
    // Confirming also rewrites the fields from the registers in their fixed form: "zz" comes back
    // as 00, "7" as 07 and "ABCD" in lower case.
    QCOMPARE(d.Text("debuggerA"), QString("00"));
    QCOMPARE(d.Text("debuggerB"), QString("07"));
    QCOMPARE(d.Text("debuggerX"), QString("abcd"));
    // c5 is 1100 0101: bits 2 and 0 are set, so only Z and C show 1.
    QCOMPARE(d.Text("debuggerFlags"), QString(" 0 0 0 1 0 1"));
    QVERIFY(d.Line("pcDisassembly", 0).startsWith("4400"));

    d.Type("debuggerPc", "1111");
    d.Type("debuggerA", "99");
    // Cancel drops the typed text and reads the registers again, which is also why other tests
    // click it merely to redraw the window.
    d.Click("cancelRegisters");
    QCOMPARE(cpu.pc, uint16_t{0x4400});
    QCOMPARE(d.Text("debuggerPc"), QString("4400"));
    QCOMPARE(d.Text("debuggerA"), QString("00"));
  }

  void ModifyWritesTheScreenByteAndMovesOn() {
    Debugger d;
    QCOMPARE(d.Text("patchAddress"), QString("f000"));  // the default patch address
    d.Type("patchAddress", "4000");
    d.Type("patchValue", "41");
    d.Click("modify");
    Machine& m = d.f.m();
    QCOMPARE(ReadMemory(m, 0x4000), uint8_t{0x41});
    QCOMPARE(m.settings.patchAddress, uint16_t{0x4001});
    QCOMPARE(d.Text("patchAddress"), QString("4001"));
    // The value field is loaded with the byte at the new address. It is compared with memory
    // rather than a constant, since the test never wrote 0x4001.
    QCOMPARE(d.Text("patchValue"), QString::fromStdString(Hex2(ReadMemory(m, 0x4001))));
    QVERIFY(d.Line("patchDisassembly", 0).startsWith("4001 "));
    QVERIFY(d.Line("patchDump", 0).startsWith("4001\t"));
  }

  // Several bytes go in one after the other; anything but bytes stores none.
  void ModifyStoresEveryByteGiven() {
    Debugger d;
    Machine& m = d.f.m();
    d.Type("patchAddress", "4000");
    // A single digit is a whole byte, so "c" stores 0x0C. Three bytes from 0x4000 leave the patch
    // address at 0x4003.
    d.Type("patchValue", "41 42 c");
    d.Click("modify");
    QCOMPARE(ReadMemory(m, 0x4000), uint8_t{0x41});
    QCOMPARE(ReadMemory(m, 0x4001), uint8_t{0x42});
    QCOMPARE(ReadMemory(m, 0x4002), uint8_t{0x0C});
    QCOMPARE(m.settings.patchAddress, uint16_t{0x4003});
    // One too long, one not hexadecimal, one empty. The first two begin with a valid 41, so the
    // whole text has to be checked before anything is stored; an address that stays at 0x4003
    // shows the refusal.
    for (const char* refused : {"41 4243", "41 zz", ""}) {
      d.Type("patchValue", refused);
      d.Click("modify");
      QCOMPARE(m.settings.patchAddress, uint16_t{0x4003});
      QCOMPARE(ReadMemory(m, 0x4004), uint8_t{0x00});
    }
  }

  void PatchAreaCoversFourKilobytes() {
    Debugger d;
    d.Type("patchAddress", "4000");
    d.Click("refresh");
    // 256 lines of 16 bytes make the 4096 bytes of the area, the last line starting at 0x4FF0.
    QCOMPARE(d.List("patchDump")->count(), 256);
    QVERIFY(d.Line("patchDump", 255).startsWith("4ff0\t"));
    const QString last = d.Line("patchDisassembly", d.List("patchDisassembly")->count() - 1);
    const unsigned lastAddress = last.left(4).toUInt(nullptr, 16);
    // Instructions are one to three bytes long, so the last one starting inside the area begins no
    // earlier than 0x4FFD.
    QVERIFY(lastAddress < 0x5000 && lastAddress >= 0x4FFD);
    // Near the top the area ends at 0xFFFF, and a line reads on from 0x0000.
    d.Type("patchAddress", "fff8");
    d.Click("refresh");
    QCOMPARE(d.List("patchDump")->count(), 1);
    // Eight bytes are left from 0xFFF8 to the top, which gives a single line; its other eight come
    // from 0x0000 on.
    QCOMPARE(d.Line("patchDump", 0).toStdString(), MemoryDumpLine(d.f.m(), 0xFFF8));
  }

  void BinaryFileWrapsAtTheTop() {
    Debugger d;
    Machine& m = d.f.m();
    // Loaded at 0xFFFE, the first two bytes fall on the ROM and the third on 0x0000, so index 0x82
    // reaches 0x0080 and the file ends at 0x0081.
    std::vector<uint8_t> bytes(0x84, 0x00);
    bytes[0x82] = 0x5A;  // lands at 0x0080, internal RAM
    bytes[0x83] = 0xA5;
    d.f.directory.WriteFile("program.bin", bytes);
    const uint8_t romByte = ReadMemory(m, 0xFFFE);
    d.Type("patchAddress", "fffe");
    d.Click("refresh");

    // No choice has been queued for the file box, which stands for the user cancelling it.
    d.Click("loadBinary");  // cancelled: nothing changes
    QCOMPARE(ReadMemory(m, 0x0080), uint8_t{0x80});

    d.f.boxes->choices.push_back(d.f.P("program.bin"));
    d.Click("loadBinary");
    QCOMPARE(d.f.boxes->requests.back().kind, FileKind::kBinary);
    QCOMPARE(ReadMemory(m, 0x0080), uint8_t{0x5A});
    QCOMPARE(ReadMemory(m, 0x0081), uint8_t{0xA5});
    QCOMPARE(ReadMemory(m, 0xFFFE), romByte);  // through the memory map: the ROM stays
    // Unlike Modify, loading a file leaves the patch address at the start of what was loaded.
    QCOMPARE(m.settings.patchAddress, uint16_t{0xFFFE});
    QCOMPARE(d.Text("patchAddress"), QString("fffe"));

    d.f.boxes->choices.push_back(d.f.P("missing.bin"));  // a file that cannot be opened
    d.Click("loadBinary");
    QCOMPARE(ReadMemory(m, 0x0080), uint8_t{0x5A});
  }

  void Ef9345GroupFollowsTheMachine() {
    {
      Debugger d(kAlice32);
      Ef9345State& ef = d.f.m().ef9345;
      ef.registers[kR6] = 8;
      ef.registers[kR7] = 0;
      ef.registers[kTgs] = 0x12;
      ef.registers[kRor] = 0x34;
      ef.status = 0x84;
      // The chip's registers were written directly, which the window cannot notice. Cancel makes
      // it read the machine again and changes nothing there.
      d.Click("cancelRegisters");
      QCOMPARE(d.Text("ef9345Index"), QString("0200"));
      QCOMPARE(d.Text("ef9345R6"), QString("08"));
      QCOMPARE(d.Text("ef9345Tgs"), QString("12"));
      QCOMPARE(d.Text("ef9345Ror"), QString("34"));
      QCOMPARE(d.Text("ef9345Status"), QString("84"));
      QVERIFY(d.Edit("ef9345R0")->isEnabled());
      QCOMPARE(d.List("ef9345Dump")->count(), kEf9345DumpLines);
      QVERIFY(d.Line("ef9345Dump", kEf9345DumpLines - 1).startsWith("3ff0\t"));
    }
    {
      Debugger d(kMc10);
      // Without the chip the fields are disabled and empty rather than showing zeros, which would
      // pass for real register values.
      for (const char* name : {"ef9345R0", "ef9345R7", "ef9345Tgs", "ef9345Ror", "ef9345Status", "ef9345Index"}) {
        QVERIFY(!d.Edit(name)->isEnabled());
        QVERIFY(d.Text(name).isEmpty());
      }
      QCOMPARE(d.List("ef9345Dump")->count(), 0);
    }
  }

  void DumpReadsTheEf9345WithoutSideEffects() {
    // The list of starts begins at 0 in equal steps, so an address divided by the step is its row:
    // 0xBF20 / 0x20 = 1529.
    constexpr int kBf20Line = 0xBF20 / kDumpStartStep;
    {
      Debugger d(kAlice32);
      Ef9345State& ef = d.f.m().ef9345;
      ef.registers[kR0] = 0x01;  // KRF with a step: a processor read of 0xBF28 would run it
      ef.registers[kR1] = 0x55;
      ef.registers[kR6] = 8;
      ef.status = 0x84;
      const Ef9345State before = ef;
      d.List("dumpStarts")->setCurrentRow(kBf20Line);
      // The first byte is the status, not R0, followed by R1 to R7; then the eight repeat from
      // 0xBF28, beginning again with 84 and 55.
      QVERIFY(d.Line("dumpLines", 0).startsWith("bf20\t84\t55\t00\t00\t00\t00\t08\t00\t84\t55\t"));
      QVERIFY(ef.registers == before.registers);
      QVERIFY(ef.memory == before.memory);
      QCOMPARE(ef.status, before.status);
      // A command started by the dump would show here or in the registers, memory and status
      // compared above.
      QCOMPARE(ef.busyCount, before.busyCount);
    }
    {
      // No EF9345 on an MC-10: those addresses read as the processor reads them.
      Debugger d(kMc10);
      // Values planted in chip state this machine does not use. The expected line comes from
      // ReadMemory instead, so a dump that took them from the chip would differ.
      d.f.m().ef9345.status = 0x84;
      d.f.m().ef9345.registers[kR1] = 0x55;
      d.List("dumpStarts")->setCurrentRow(kBf20Line);
      std::array<uint8_t, kDumpLineBytes> expected{};
      for (int i = 0; i < kDumpLineBytes; ++i) expected[i] = ReadMemory(d.f.m(), static_cast<uint16_t>(0xBF20 + i));
      QCOMPARE(d.Line("dumpLines", 0).toStdString(), DumpLine(0xBF20, expected));
    }
  }

  void DumpAtTheTimerClearsItsFlags() {
    Debugger d;
    constexpr uint8_t kOcfTof = 0x60;
    // Moves off row 0 first: selecting a row that is already current signals no change, so the
    // dump would not be read again.
    d.List("dumpStarts")->setCurrentRow(1);
    d.f.m().timer.tcsr |= kOcfTof;
    // Taken before the dump reads the timer. The line must show the byte as it was read, flags
    // still set, although that reading leaves them cleared in the machine.
    const uint8_t shown = d.f.m().timer.tcsr;
    d.List("dumpStarts")->setCurrentRow(0);
    QCOMPARE(d.f.m().timer.tcsr & kOcfTof, 0);
    // Field 0 is the address, so byte n of the line is field n + 1.
    QCOMPARE(d.Line("dumpLines", 0).section('\t', 9, 9), QString::fromStdString(Hex2(shown)));  // byte 8
    QCOMPARE(d.List("dumpLines")->count(), kMemoryDumpLines);
    QVERIFY(d.Line("dumpLines", 2).startsWith("0020\t"));
  }

  void DoubleClickCopiesTheSelectedLines() {
    Debugger d;
    QListWidget* dump = d.List("dumpLines");
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("before");
    d.f.boxes->confirmAnswer = false;
    dump->selectAll();
    // The signal is sent directly, because a real click would replace the selection made by
    // selectAll.
    Q_EMIT dump->doubleClicked(dump->model()->index(0, 0));
    QCOMPARE(clipboard->text(), QString("before"));  // Cancel leaves the clipboard alone
    QCOMPARE(d.f.LastCaption(), Row(kMessageConfirmationCaption));
    QCOMPARE(d.f.LastText(), Row(kMessageCopyToClipboard));

    d.f.boxes->confirmAnswer = true;
    // Shift and a double click on the last line: the three lines.
    dump->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    const QPoint last = dump->visualItemRect(dump->item(2)).center();
    QTest::mouseClick(dump->viewport(), Qt::LeftButton, Qt::ShiftModifier, last);
    // Built by hand so that it carries Shift as well: a plain double click would select its own
    // line alone, and only that line would be copied.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, last, dump->viewport()->mapToGlobal(last), Qt::LeftButton,
                            Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(dump->viewport(), &doubleClick);
    const QString text = clipboard->text();
    const QStringList lines = text.split("\r\n");
    QCOMPARE(lines.size(), 4);  // three lines, each ended by CR LF
    QVERIFY(lines[3].isEmpty());
    QVERIFY(!text.contains('\t'));
    for (int i = 0; i < 3; ++i) QCOMPARE(lines[i], QString(dump->item(i)->text()).replace('\t', ' '));
  }

  void ClipboardTextStopsAtItsBound() {
    const std::string line(1000, 'x');
    const std::vector<std::string> lines(120, line);
    const std::string text = ClipboardText(lines);
    QVERIFY(text.size() <= kClipboardLimit + 2);
    // Each line takes 1000 characters and CR LF, so 99 of them make 99198. The next is left out
    // whole rather than cut to fit.
    QCOMPARE(text.size(), size_t{99} * 1002);  // the 100th line would pass 99995
    QCOMPARE(ClipboardText({"a\tb"}), std::string("a b\r\n"));
  }
};

QTEST_MAIN(DebuggerTest)
#include "debugger_test.moc"
