// The debugger window as the user drives it: opening and closing around the
// pause, the run modes, register edits, patching, binary files, the EF9345
// group, the dump's reads and the clipboard copy.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFontMetrics>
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

QString Row(int row, int language = kFrench) { return QString::fromUtf8(MessageText(row, language)); }

// Code in the MC-10's 4 KB of RAM, above the screen.
constexpr uint16_t kCode = 0x4400;

struct Debugger {
  explicit Debugger(int machineType = kMc10) : f(true, machineType) {
    f.window->RunCommand(kDebugger);
    dialog = f.window->findChild<QDialog*>("KORVANEDEBUG");
    window = qobject_cast<DebuggerWindow*>(dialog);
  }

  QLineEdit* Edit(const char* name) const { return dialog->findChild<QLineEdit*>(name); }
  QListWidget* List(const char* name) const { return dialog->findChild<QListWidget*>(name); }
  QString Text(const char* name) const { return Edit(name)->text(); }
  void Type(const char* name, const QString& text) const { Edit(name)->setText(text); }
  void Click(const char* name) const { dialog->findChild<QAbstractButton*>(name)->click(); }
  QString Line(const char* list, int row) const { return List(list)->item(row)->text(); }

  void Poke(uint16_t address, std::initializer_list<uint8_t> bytes) {
    for (uint8_t byte : bytes) WriteMemory(f.m(), address++, byte);
  }
  // Registers as the user sets them: typed, then confirmed.
  void SetRegisters(const QString& pc, const QString& a = "00", const QString& cc = "d0") {
    Type("915", pc);
    Type("916", a);
    Type("919", cc);
    Type("913", "4f00");
    Click("920");
  }
  void Exec(const char* modeRadio, const QString& breakpoint = "0000") {
    dialog->findChild<QRadioButton*>(modeRadio)->setChecked(true);
    Type("932", breakpoint);
    Click("933");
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

class DebuggerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void LinesHaveTheirFormats() {
    Ef9345State ef;
    for (int i = 0; i < 16; ++i) ef.memory[0x3FF0 + i] = static_cast<uint8_t>(0x30 + i);
    std::array<uint8_t, kDumpLineBytes> edges{0x00, 0x1F, 0x20, 0x41, 0x7E, 0x7F, 0x80, 0xFF,
                                              0x61, 0x2E, 0x09, 0x0D, 0x0A, 0x7A, 0x30, 0x5C};
    struct Case {
      const char* what;
      std::string actual;
      std::string expected;
    };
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
    const Case cases[] = {
        {"4000", 4, 0x4000}, {"ABcd", 4, 0xABCD}, {"12345", 4, 0x1234}, {"1fz", 4, 0x1F}, {"zz12", 4, 0},
        {"", 4, 0},          {"  7", 2, 7},       {"fff", 2, 0xFF},     {"g", 2, 0},       {"0x12", 4, 0},
    };
    for (const Case& c : cases) QVERIFY2(ParseHexField(c.text, c.digits) == c.expected, c.text);
  }

  void OpeningAndClosingGiveThePauseBack() {
    for (bool paused : {true, false}) {
      Fixture f(true, kMc10);
      f.window->controller().SetPaused(paused);
      f.window->RunCommand(kDebugger);
      QVERIFY(f.window->DebuggerOpen());
      QVERIFY(f.window->controller().Paused());
      f.window->RunCommand(kDebugger);  // F9 again: still the one window
      QCOMPARE(f.window->findChildren<QDialog*>("KORVANEDEBUG").size(), 1);
      f.window->RunCommand(kPauseCommand);  // frozen while the debugger is open
      f.window->controller().SetPaused(false);
      QVERIFY(f.window->controller().Paused());
      auto* dialog = f.window->findChild<QDialog*>("KORVANEDEBUG");
      QVERIFY(dialog->isVisible());
      QCOMPARE(dialog->windowTitle(), Row(kMessageDebuggerCaption));
      if (paused) {
        dialog->close();
      } else {
        QTest::keyClick(dialog, Qt::Key_Escape);  // the dialog's own cancel
      }
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QVERIFY(!f.window->findChild<QDialog*>("KORVANEDEBUG"));
      QVERIFY(!f.window->DebuggerOpen());
      QCOMPARE(f.window->controller().Paused(), paused);
    }
  }

  void ControlsCarryTheirNumbersTextsAndNames() {
    Debugger d;
    for (int number : {910, 915, 916, 917, 911, 913, 919, 922, 923, 920, 921, 925, 924, 926, 927, 928, 930, 931, 932,
                       933, 934, 935, 936, 937, 938, 940, 941, 942, 943, 944, 945, 946, 950, 951, 952, 958, 980, 981,
                       982, 983, 984, 985, 986, 987, 900, 901, 902, 903, 904, 905, 906, 959, 953})
      QVERIFY2(d.dialog->findChild<QWidget*>(QString::number(number)), qPrintable(QString::number(number)));
    QCOMPARE(d.dialog->findChild<QAbstractButton*>("951")->text(), Row(kMessageModify));
    QCOMPARE(d.dialog->findChild<QLabel*>("953")->text(), Row(kMessageListHint));
    const std::pair<const char*, QString> names[] = {
        {"915", "PC"},         {"916", "A"},          {"917", "B"},          {"911", "X"},
        {"913", "S"},          {"919", "CC"},         {"932", "Point d'arrêt"}, {"944", "Adresse"},
        {"946", "Valeur"},     {"922", "Bits de CC : H I N Z V C"}, {"986", "R6"}, {"906", "Index"},
    };
    for (const auto& [name, accessible] : names) QCOMPARE(d.Edit(name)->accessibleName(), accessible);
    QCOMPARE(d.List("928")->accessibleName(), Row(kMessagePcDisassembly));
    QCOMPARE(d.List("959")->accessibleName(), Row(kMessageEf9345Group));
    QVERIFY(d.dialog->findChild<QRadioButton*>("937")->isChecked());  // Next step on opening
    for (const char* list : {"924", "926", "928", "941", "942", "959"}) {
      const QFontMetrics metrics(d.List(list)->font());  // fixed pitch: every character as wide
      QCOMPARE(metrics.horizontalAdvance("iiii"), metrics.horizontalAdvance("MMMM"));
    }

    d.f.m().settings.language = kEnglish;
    d.f.window->ApplyLanguage();
    QCOMPARE(d.dialog->windowTitle(), Row(kMessageDebuggerCaption, kEnglish));
    QCOMPARE(d.Edit("932")->accessibleName(), QString("Breakpoint"));
  }

  void NextStepRunsOneInstructionAndRedraws() {
    Debugger d;
    d.Poke(kCode, {0x86, 0x41, 0xB7, 0x40, 0x00});  // LDAA #$41; STAA $4000
    d.SetRegisters("4400");
    QVERIFY(d.Line("928", 0).startsWith("4400 8641"));
    QVERIFY(d.Line("928", 0).contains("LDAA  #$41"));  // upper case
    QCOMPARE(d.List("928")->count(), kPcDisassemblyLines);
    const uint64_t before = d.f.m().scheduler.totalInstructions;
    d.Exec("937");
    QCOMPARE(d.f.m().scheduler.totalInstructions, before + 1);
    QCOMPARE(d.f.m().cpu.pc, uint16_t{0x4402});
    QCOMPARE(d.Text("916"), QString("41"));
    QVERIFY(d.Line("928", 0).startsWith("4402 B74000"));
    QVERIFY(!d.window->Running());

    const std::vector<uint32_t> picture = d.f.m().frame.pixels;
    d.Exec("937");
    QCOMPARE(ReadMemory(d.f.m(), 0x4000), uint8_t{0x41});
    QVERIFY(d.f.m().frame.pixels != picture);  // the screen followed the step
  }

  void StepOverRunsTheWholeCall() {
    Debugger d;
    d.Poke(kCode, {0xBD, 0x44, 0x10, 0x01});     // JSR $4410; NOP
    d.Poke(0x4410, {0x4C, 0x4C, 0x39});          // INCA; INCA; RTS
    d.SetRegisters("4400", "05");
    QCOMPARE(d.window->StepOverReturn().value_or(0), uint16_t{0x4403});
    d.Exec("938", "1234");
    QVERIFY(d.window->Running());
    d.window->RunTimerTick();
    QVERIFY(!d.window->Running());
    QCOMPARE(d.f.m().cpu.pc, uint16_t{0x4403});
    QCOMPARE(d.f.m().cpu.a, uint8_t{0x07});
    QCOMPARE(d.Text("932"), QString("1234"));  // the typed breakpoint stays
    QCOMPARE(d.f.m().settings.breakpointAddress, uint16_t{0x1234});

    // NOP has no "SR": one instruction, as Next step.
    QVERIFY(!d.window->StepOverReturn());
    const uint64_t before = d.f.m().scheduler.totalInstructions;
    d.Exec("938", "1234");
    QVERIFY(!d.window->Running());
    QCOMPARE(d.f.m().scheduler.totalInstructions, before + 1);
    QCOMPARE(d.f.m().cpu.pc, uint16_t{0x4404});
  }

  void StaticBreakpointAtPcStopsOnTheWayBack() {
    Debugger d;
    d.Poke(kCode, {0x4C, 0x20, 0xFD});  // INCA; BRA $4400
    d.SetRegisters("4400");
    d.Exec("936", "4400");
    QVERIFY(d.window->Running());
    d.window->RunTimerTick();
    QVERIFY(!d.window->Running());
    QCOMPARE(d.f.m().cpu.pc, kCode);
    QCOMPARE(d.f.m().cpu.a, uint8_t{1});  // one trip round the loop
    QCOMPARE(d.Text("916"), QString("01"));
  }

  void InactiveRunsUntilStop() {
    Debugger d;
    d.Poke(kCode, {0x4C, 0x20, 0xFD});
    d.SetRegisters("4400");
    d.Exec("935", "4400");
    d.window->RunTimerTick();
    QVERIFY(d.window->Running());
    QCOMPARE(d.f.m().cpu.a, uint8_t{2500 % 256});  // 5000 instructions, half of them INCA
    QCOMPARE(d.Text("916"), QString("c4"));
    d.window->RunTimerTick();
    QCOMPARE(d.f.m().cpu.a, uint8_t{5000 % 256});
    d.Click("934");
    QVERIFY(!d.window->Running());
    QVERIFY(d.Line("928", 0).startsWith("4400"));
  }

  void UndefinedOpcodeEndsTheRunOnlyWhenTheSettingsStopOnIt() {
    for (bool stop : {true, false}) {
      Debugger d;
      d.f.m().settings.stopOnInvalidOpcode = stop;
      d.Poke(kCode, {0x4C, 0x00, 0x20, 0xFC});  // INCA; undefined; BRA $4400
      d.SetRegisters("4400");
      d.Exec("935");
      d.window->RunTimerTick();
      QCOMPARE(d.window->Running(), !stop);
      if (stop) {
        QCOMPARE(d.f.m().cpu.pc, uint16_t{0x4402});  // just past the undefined byte
        QCOMPARE(d.f.m().cpu.a, uint8_t{1});
      }
    }
  }

  void RegisterEditsApplyOrCancel() {
    Debugger d;
    d.Type("915", "4400");
    d.Type("916", "zz");  // junk gives 0
    d.Type("917", "7");
    d.Type("911", "ABCD");
    d.Type("913", "4f00");
    d.Type("919", "c5");
    d.Click("920");
    const CpuState& cpu = d.f.m().cpu;
    QCOMPARE(cpu.pc, uint16_t{0x4400});
    QCOMPARE(cpu.a, uint8_t{0});
    QCOMPARE(cpu.b, uint8_t{7});
    QCOMPARE(cpu.x, uint16_t{0xABCD});
    QCOMPARE(cpu.sp, uint16_t{0x4F00});
    QCOMPARE(cpu.cc, uint8_t{0xC5});
    QCOMPARE(d.Text("916"), QString("00"));
    QCOMPARE(d.Text("917"), QString("07"));
    QCOMPARE(d.Text("911"), QString("abcd"));
    QCOMPARE(d.Text("922"), QString(" 0 0 0 1 0 1"));
    QVERIFY(d.Line("928", 0).startsWith("4400"));

    d.Type("915", "1111");
    d.Type("916", "99");
    d.Click("921");
    QCOMPARE(cpu.pc, uint16_t{0x4400});
    QCOMPARE(d.Text("915"), QString("4400"));
    QCOMPARE(d.Text("916"), QString("00"));
  }

  void ModifyWritesTheScreenByteAndMovesOn() {
    Debugger d;
    QCOMPARE(d.Text("944"), QString("f000"));  // the default patch address
    d.Type("944", "4000");
    d.Type("946", "41");
    d.Click("951");
    Machine& m = d.f.m();
    QCOMPARE(ReadMemory(m, 0x4000), uint8_t{0x41});
    QCOMPARE(m.settings.patchAddress, uint16_t{0x4001});
    QCOMPARE(d.Text("944"), QString("4001"));
    QCOMPARE(d.Text("946"), QString::fromStdString(Hex2(ReadMemory(m, 0x4001))));
    QVERIFY(d.Line("941", 0).startsWith("4001 "));
    QVERIFY(d.Line("942", 0).startsWith("4001\t"));
  }

  // Several bytes go in one after the other; anything but bytes stores none.
  void ModifyStoresEveryByteGiven() {
    Debugger d;
    Machine& m = d.f.m();
    d.Type("944", "4000");
    d.Type("946", "41 42 c");
    d.Click("951");
    QCOMPARE(ReadMemory(m, 0x4000), uint8_t{0x41});
    QCOMPARE(ReadMemory(m, 0x4001), uint8_t{0x42});
    QCOMPARE(ReadMemory(m, 0x4002), uint8_t{0x0C});
    QCOMPARE(m.settings.patchAddress, uint16_t{0x4003});
    for (const char* refused : {"41 4243", "41 zz", ""}) {
      d.Type("946", refused);
      d.Click("951");
      QCOMPARE(m.settings.patchAddress, uint16_t{0x4003});
      QCOMPARE(ReadMemory(m, 0x4004), uint8_t{0x00});
    }
  }

  void PatchAreaCoversFourKilobytes() {
    Debugger d;
    d.Type("944", "4000");
    d.Click("950");
    QCOMPARE(d.List("942")->count(), 256);
    QVERIFY(d.Line("942", 255).startsWith("4ff0\t"));
    const QString last = d.Line("941", d.List("941")->count() - 1);
    const unsigned lastAddress = last.left(4).toUInt(nullptr, 16);
    QVERIFY(lastAddress < 0x5000 && lastAddress >= 0x4FFD);
    // Near the top the area ends at 0xFFFF, and a line reads on from 0x0000.
    d.Type("944", "fff8");
    d.Click("950");
    QCOMPARE(d.List("942")->count(), 1);
    QCOMPARE(d.Line("942", 0).toStdString(), MemoryDumpLine(d.f.m(), 0xFFF8));
  }

  void BinaryFileWrapsAtTheTop() {
    Debugger d;
    Machine& m = d.f.m();
    std::vector<uint8_t> bytes(0x84, 0x00);
    bytes[0x82] = 0x5A;  // lands at 0x0080, internal RAM
    bytes[0x83] = 0xA5;
    d.f.directory.WriteFile("program.bin", bytes);
    const uint8_t romByte = ReadMemory(m, 0xFFFE);
    d.Type("944", "fffe");
    d.Click("950");

    d.Click("952");  // cancelled: nothing changes
    QCOMPARE(ReadMemory(m, 0x0080), uint8_t{0x80});

    d.f.boxes->choices.push_back(d.f.P("program.bin"));
    d.Click("952");
    QCOMPARE(d.f.boxes->requests.back().kind, FileKind::kBinary);
    QCOMPARE(ReadMemory(m, 0x0080), uint8_t{0x5A});
    QCOMPARE(ReadMemory(m, 0x0081), uint8_t{0xA5});
    QCOMPARE(ReadMemory(m, 0xFFFE), romByte);  // through the memory map: the ROM stays
    QCOMPARE(m.settings.patchAddress, uint16_t{0xFFFE});
    QCOMPARE(d.Text("944"), QString("fffe"));

    d.f.boxes->choices.push_back(d.f.P("missing.bin"));  // a file that cannot be opened
    d.Click("952");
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
      d.Click("921");
      QCOMPARE(d.Text("906"), QString("0200"));
      QCOMPARE(d.Text("986"), QString("08"));
      QCOMPARE(d.Text("900"), QString("12"));
      QCOMPARE(d.Text("904"), QString("34"));
      QCOMPARE(d.Text("905"), QString("84"));
      QVERIFY(d.Edit("980")->isEnabled());
      QCOMPARE(d.List("959")->count(), kEf9345DumpLines);
      QVERIFY(d.Line("959", kEf9345DumpLines - 1).startsWith("3ff0\t"));
    }
    {
      Debugger d(kMc10);
      for (const char* name : {"980", "987", "900", "904", "905", "906"}) {
        QVERIFY(!d.Edit(name)->isEnabled());
        QVERIFY(d.Text(name).isEmpty());
      }
      QCOMPARE(d.List("959")->count(), 0);
    }
  }

  void DumpReadsTheEf9345WithoutSideEffects() {
    constexpr int kBf20Line = 0xBF20 / kDumpStartStep;
    {
      Debugger d(kAlice32);
      Ef9345State& ef = d.f.m().ef9345;
      ef.registers[kR0] = 0x01;  // KRF with a step: a processor read of 0xBF28 would run it
      ef.registers[kR1] = 0x55;
      ef.registers[kR6] = 8;
      ef.status = 0x84;
      const Ef9345State before = ef;
      d.List("924")->setCurrentRow(kBf20Line);
      QVERIFY(d.Line("926", 0).startsWith("bf20\t84\t55\t00\t00\t00\t00\t08\t00\t84\t55\t"));
      QVERIFY(ef.registers == before.registers);
      QVERIFY(ef.memory == before.memory);
      QCOMPARE(ef.status, before.status);
      QCOMPARE(ef.busyCount, before.busyCount);
    }
    {
      // No EF9345 on an MC-10: those addresses read as the processor reads them.
      Debugger d(kMc10);
      d.f.m().ef9345.status = 0x84;
      d.f.m().ef9345.registers[kR1] = 0x55;
      d.List("924")->setCurrentRow(kBf20Line);
      std::array<uint8_t, kDumpLineBytes> expected{};
      for (int i = 0; i < kDumpLineBytes; ++i) expected[i] = ReadMemory(d.f.m(), static_cast<uint16_t>(0xBF20 + i));
      QCOMPARE(d.Line("926", 0).toStdString(), DumpLine(0xBF20, expected));
    }
  }

  void DumpAtTheTimerClearsItsFlags() {
    Debugger d;
    constexpr uint8_t kOcfTof = 0x60;
    d.List("924")->setCurrentRow(1);
    d.f.m().timer.tcsr |= kOcfTof;
    const uint8_t shown = d.f.m().timer.tcsr;
    d.List("924")->setCurrentRow(0);
    QCOMPARE(d.f.m().timer.tcsr & kOcfTof, 0);
    QCOMPARE(d.Line("926", 0).section('\t', 9, 9), QString::fromStdString(Hex2(shown)));  // byte 8
    QCOMPARE(d.List("926")->count(), kMemoryDumpLines);
    QVERIFY(d.Line("926", 2).startsWith("0020\t"));
  }

  void DoubleClickCopiesTheSelectedLines() {
    Debugger d;
    QListWidget* dump = d.List("926");
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("before");
    d.f.boxes->confirmAnswer = false;
    dump->selectAll();
    Q_EMIT dump->doubleClicked(dump->model()->index(0, 0));
    QCOMPARE(clipboard->text(), QString("before"));  // Cancel leaves the clipboard alone
    QCOMPARE(d.f.LastCaption(), Row(kMessageConfirmationCaption));
    QCOMPARE(d.f.LastText(), Row(kMessageCopyToClipboard));

    d.f.boxes->confirmAnswer = true;
    // Shift and a double click on the last line: the three lines.
    dump->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    const QPoint last = dump->visualItemRect(dump->item(2)).center();
    QTest::mouseClick(dump->viewport(), Qt::LeftButton, Qt::ShiftModifier, last);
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
    QCOMPARE(text.size(), size_t{99} * 1002);  // the 100th line would pass 99995
    QCOMPARE(ClipboardText({"a\tb"}), std::string("a b\r\n"));
  }
};

QTEST_MAIN(DebuggerTest)
#include "debugger_test.moc"
