// The settings dialog as the user drives it: its buttons and boxes, Apply,
// OK and Cancel, a change of language and of machine, and what reaches the
// machine, the main window and korvane.ini.
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>
#include <vector>

#include "core/machine.h"
#include "core/messages.h"
#include "ui/keyboard_customisation_window.h"
#include "ui/main_window.h"
#include "ui/settings_dialog.h"
#include "ui/status_bar.h"
#include "ui/tape_unit_dialog.h"
#include "ui/window_fixture.h"

using namespace korvane;
using namespace korvane::ui;
using korvane::test::Fixture;

namespace {

QString Row(int row, int language = kFrench) { return QString::fromUtf8(MessageText(row, language)); }

// A RAM byte no hard reset leaves alone: RAM starts as its addresses' low
// bytes, so 0x5A at 0x4000 means the machine was never restarted.
constexpr uint16_t kMarker = 0x4000;
constexpr uint8_t kMarkerValue = 0x5A;

// The dialog over a fixture's window, driven without exec(): its controls
// found by their numbers.
struct Dialog {
  explicit Dialog(Fixture& f) : dialog(f.window->controller(), f.window.get()) {}

  template <typename T = QWidget>
  T* Get(const char* number) {
    T* control = dialog.findChild<T*>(number);
    if (!control) qFatal("the settings dialog has no control %s of that kind", number);
    return control;
  }
  void Click(const char* number) { Get<QAbstractButton>(number)->click(); }
  void Clicks(const QString& numbers) {
    for (const QString& number : numbers.split(' ', Qt::SkipEmptyParts)) Click(number.toLatin1().constData());
  }
  bool Checked(const char* number) { return Get<QAbstractButton>(number)->isChecked(); }
  void SetChecked(const char* number, bool on) { Get<QAbstractButton>(number)->setChecked(on); }
  QString Text(const char* number) { return Get<QLineEdit>(number)->text(); }
  void Type(const char* number, const QString& text) { Get<QLineEdit>(number)->setText(text); }

  SettingsDialog dialog;
};

QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible ? accessible->text(QAccessible::Name) : QString();
}

}  // namespace

class SettingsDialogTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void OpensOnTheSettingsInForce() {
    Fixture f(true, 5);
    Settings& s = f.m().settings;
    s.language = kEnglish;
    s.joystickAssignment = 1;
    s.frequencyKhz = 1234;
    s.stopOnInvalidOpcode = true;
    s.optionalRam = true;
    s.volume = 3;
    f.m().tape.writeProtect = false;
    f.m().disks[1].writeProtect = false;
    f.window->ApplyLanguage();
    Dialog d(f);

    QVERIFY(d.Checked("612") && !d.Checked("611"));
    QVERIFY(d.Checked("621"));  // 616 + MachineType 5
    QVERIFY(d.Checked("633") && !d.Checked("632"));
    QCOMPARE(d.Text("661"), QString("1234"));
    QVERIFY(d.Checked("668"));
    QVERIFY(d.Checked("641"));
    QVERIFY(!d.Checked("636"));
    QVERIFY(d.Checked("637"));
    QVERIFY(!d.Checked("638"));
    QCOMPARE(d.Text("674"), QString(24, '|'));
    QCOMPARE(d.dialog.windowTitle(), Row(kMessageSettingsCaption, kEnglish));
    QCOMPARE(d.Get<QAbstractButton>("638")->text(), QString("Disk 1"));
    QCOMPARE(d.Get<QLabel>("686")->text(), QString("Width"));
  }

  void MachineButtonsOfferElevenConfigurations() {
    Fixture f;
    Dialog d(f);
    for (int type = 0; type < kMachineTypeCount; ++type) {
      auto* button = d.Get<QAbstractButton>(QByteArray::number(616 + type).constData());
      QCOMPARE(button->isEnabled(), type != 7);
      QCOMPARE(button->text(), QString(kMachineTable[type].label));
    }
    QCOMPARE(d.Get<QAbstractButton>("623")->text(), QString());
  }

  void EditBoxesAreNamedForScreenReaders() {
    Fixture f;
    Dialog d(f);
    QCOMPARE(AccessibleName(d.Get<QLineEdit>("661")), QString("kHz"));
    QCOMPARE(AccessibleName(d.Get<QLineEdit>("687")), Row(kMessageZoomWidth));
    QCOMPARE(AccessibleName(d.Get<QLineEdit>("690")), Row(kMessageZoomHeight));
    QCOMPARE(AccessibleName(d.Get<QLineEdit>("674")), Row(kMessageVolume));
    QVERIFY(!d.Get<QLineEdit>("674")->isEnabled());
  }

  void NumberBoxesTakeDigitsOnly() {
    Fixture f;
    Dialog d(f);
    for (const char* number : {"661", "687", "690"}) {
      QLineEdit* box = d.Get<QLineEdit>(number);
      box->clear();
      QTest::keyClicks(box, "1a-2 .3");
      QCOMPARE(box->text(), QString("123"));
    }
  }

  void FrequencyButtons_data() {
    QTest::addColumn<int>("machineType");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("after");
    QTest::newRow("halve") << 11 << "2001" << "663" << "1000";
    QTest::newRow("halve from 150 stops at 100") << 11 << "150" << "663" << "100";
    QTest::newRow("halve an empty box") << 11 << "" << "663" << "100";
    QTest::newRow("down") << 11 << "890" << "664" << "889";
    QTest::newRow("down from 100 stays") << 11 << "100" << "664" << "100";
    QTest::newRow("down from 50 rises to 100") << 11 << "50" << "664" << "100";
    QTest::newRow("up") << 11 << "1000" << "666" << "1001";
    QTest::newRow("up from 9999 stays") << 11 << "9999" << "666" << "9999";
    QTest::newRow("up on an empty box gives 1") << 11 << "" << "666" << "1";
    QTest::newRow("double") << 11 << "4999" << "667" << "9998";
    QTest::newRow("double from 5000 stops at 9999") << 11 << "5000" << "667" << "9999";
    QTest::newRow("double a long number") << 11 << "123456789" << "667" << "9999";
    QTest::newRow("100% on MC10") << 0 << "5000" << "665" << "890";
    QTest::newRow("100% on Alice4K+16K") << 5 << "5000" << "665" << "890";
    QTest::newRow("100% on MC10+32K+Disk") << 8 << "5000" << "665" << "890";
    QTest::newRow("100% on Alice32") << 2 << "5000" << "665" << "1000";
    QTest::newRow("100% on Alice90+Disk") << 11 << "5000" << "665" << "1000";
  }
  void FrequencyButtons() {
    QFETCH(int, machineType);
    QFETCH(QString, before);
    QFETCH(QString, button);
    QFETCH(QString, after);
    Fixture f(true, machineType);
    Dialog d(f);
    d.Type("661", before);
    d.Click(button.toLatin1().constData());
    QCOMPARE(d.Text("661"), after);
    QCOMPARE(f.m().settings.frequencyKhz, 1000);  // nothing applied yet
  }

  void HundredPercentFollowsTheRunningMachineNotTheSelectedButton() {
    Fixture mc10(true, 0);
    Dialog onMc10(mc10);
    onMc10.Click("627");
    onMc10.Click("665");
    QCOMPARE(onMc10.Text("661"), QString("890"));

    Fixture alice(true, 11);
    Dialog onAlice(alice);
    onAlice.Click("616");
    onAlice.Click("665");
    QCOMPARE(onAlice.Text("661"), QString("1000"));
  }

  void FrequencyIsClampedWhenApplied_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("applied");
    QTest::newRow("empty") << "" << 100;
    QTest::newRow("1") << "1" << 100;
    QTest::newRow("50") << "50" << 100;
    QTest::newRow("99") << "99" << 100;
    QTest::newRow("100") << "100" << 100;
    QTest::newRow("101") << "101" << 101;
    QTest::newRow("9998") << "9998" << 9998;
    QTest::newRow("9999") << "9999" << 9999;
    QTest::newRow("10000") << "10000" << 9999;
    QTest::newRow("20000") << "20000" << 9999;
    QTest::newRow("nine digits") << "999999999" << 9999;
  }
  void FrequencyIsClampedWhenApplied() {
    QFETCH(QString, typed);
    QFETCH(int, applied);
    for (const char* button : {"6", "1"}) {
      Fixture f;
      Dialog d(f);
      d.Type("661", typed);
      d.Click(button);
      QCOMPARE(f.m().settings.frequencyKhz, applied);
      QVERIFY(f.boxes->shown.empty());  // clamped without a word
    }
  }

  void VolumeBar_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<int>("volume");
    QTest::newRow("as opened") << 4 << "" << 4;
    QTest::newRow("down") << 4 << "672" << 3;
    QTest::newRow("down to 0 and no further") << 2 << "672 672 672" << 0;
    QTest::newRow("up to 9 and no further") << 7 << "673 673 673 673" << 9;
    QTest::newRow("from 0 to 9") << 0 << "673 673 673 673 673 673 673 673 673" << 9;
    QTest::newRow("down and up") << 5 << "672 673 673" << 6;
  }
  void VolumeBar() {
    QFETCH(int, start);
    QFETCH(QString, clicks);
    QFETCH(int, volume);
    Fixture f;
    f.m().settings.volume = start;
    Dialog d(f);
    d.Clicks(clicks);
    QCOMPARE(d.Text("674"), QString(8 * volume, '|'));
    QCOMPARE(f.m().settings.volume, start);  // the dialog's own copy until Apply
    d.Click("6");
    QCOMPARE(f.m().settings.volume, volume);
  }

  void ApplyStaysOpenOkClosesCancelChangesNothing() {
    Fixture f;
    f.window->show();
    {
      Dialog d(f);
      d.dialog.show();
      d.SetChecked("668", true);
      d.Click("6");
      QVERIFY(d.dialog.isVisible());
      QVERIFY(f.m().settings.stopOnInvalidOpcode);
      d.SetChecked("633", true);
      d.Click("1");
      QVERIFY(!d.dialog.isVisible());
      QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
      QCOMPARE(f.m().settings.joystickAssignment, 1);
    }
    {
      Dialog d(f);
      d.dialog.show();
      d.Clicks("612 616 672 694 636 641 632");
      d.Type("661", "4321");
      d.Click("2");
      QVERIFY(!d.dialog.isVisible());
      const Settings& s = f.m().settings;
      QCOMPARE(s.language, int(kFrench));
      QCOMPARE(s.machineType, 11);
      QCOMPARE(s.volume, 4);
      QCOMPARE(s.zoomWidth, 200);
      QCOMPARE(s.frequencyKhz, 1000);
      QCOMPARE(s.joystickAssignment, 1);
      QVERIFY(f.m().tape.writeProtect);
      QVERIFY(!s.optionalRam);
      QVERIFY(f.boxes->shown.empty());
    }
  }

  void OpeningReadsTheZoomOfADraggedWindow() {
    Fixture f;
    f.window->show();
    QCOMPARE(f.window->screen()->size(), QSize(672, 540));
    f.window->resize(f.window->width() + 504 - 672, f.window->height() + 405 - 540);
    QTRY_COMPARE(f.window->screen()->size(), QSize(504, 405));
    f.window->RunCommand(kSettings);  // the boxes close it at once: Cancel
    QCOMPARE(f.boxes->modals.back(), QString("KORVANEOPTIONS"));
    {
      Dialog d(f);
      QCOMPARE(d.Text("687"), QString("150"));
      QCOMPARE(d.Text("690"), QString("150"));
      d.Click("2");
    }
    // Kept even though the dialog was cancelled.
    QCOMPARE(f.m().settings.zoomWidth, 150);
    QCOMPARE(f.m().settings.zoomHeight, 150);
  }

  void ZoomButtonsAndApplyResizeTheWindow_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QSize>("picture");
    QTest::newRow("100%") << "692" << "" << "" << QSize(336, 270);
    QTest::newRow("300%") << "694" << "" << "" << QSize(1008, 810);
    QTest::newRow("400%") << "695" << "" << "" << QSize(1344, 1080);
    QTest::newRow("typed 150 and 250") << "" << "150" << "250" << QSize(504, 675);
  }
  void ZoomButtonsAndApplyResizeTheWindow() {
    QFETCH(QString, button);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QSize, picture);
    Fixture f;
    f.window->show();
    Dialog d(f);
    if (!button.isEmpty()) {
      d.Click(button.toLatin1().constData());
      QCOMPARE(d.Text("687"), d.Get<QAbstractButton>(button.toLatin1().constData())->text().chopped(1));
      QCOMPARE(d.Text("690"), d.Text("687"));
    } else {
      d.Type("687", width);
      d.Type("690", height);
    }
    QCOMPARE(f.window->screen()->size(), QSize(672, 540));  // not before Apply
    // The window is held to the screen's free area (the offscreen screen is
    // smaller than 400 %).
    const QSize room = f.window->QWidget::screen()->availableGeometry().size();
    const QSize chrome = f.window->size() - f.window->screen()->size();
    d.Click("6");
    if ((picture + chrome).boundedTo(room) == picture + chrome) {
      QTRY_COMPARE(f.window->screen()->size(), picture);
    } else {
      QTRY_VERIFY(f.window->screen()->width() < picture.width());
      const QSize frame = f.window->frameGeometry().size();
      QVERIFY(frame.width() <= room.width() && frame.height() <= room.height());
    }
  }

  void RestoreDefaultsSetsTheControlsOnly() {
    Fixture f(true, 1);
    Settings& s = f.m().settings;
    s.language = kEnglish;
    s.joystickAssignment = 1;
    s.stopOnInvalidOpcode = true;
    s.optionalRam = true;
    s.volume = 9;
    f.m().tape.writeProtect = false;
    f.m().disks[0].writeProtect = false;
    f.m().disks[1].writeProtect = false;
    Dialog d(f);
    d.Type("661", "3000");
    d.Type("687", "100");
    d.Type("690", "300");
    d.Click("4");

    QVERIFY(d.Checked("611"));
    QVERIFY(d.Checked("627"));
    QVERIFY(d.Checked("632"));
    QCOMPARE(d.Text("661"), QString("890"));  // the Alice 4K's own speed
    QVERIFY(!d.Checked("668"));
    QCOMPARE(d.Text("687"), QString("200"));
    QCOMPARE(d.Text("690"), QString("200"));
    QVERIFY(d.Checked("636") && d.Checked("637") && d.Checked("638"));
    QVERIFY(!d.Checked("641"));
    QCOMPARE(d.Text("674"), QString(32, '|'));
    // Nothing is applied yet.
    QCOMPARE(s.language, int(kEnglish));
    QCOMPARE(s.volume, 9);
    QVERIFY(!f.m().tape.writeProtect);
    QVERIFY(f.boxes->shown.empty());
  }

  void ChangeOfLanguageRetitlesTheWindowAndTheDialog_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Apply") << "6";
    QTest::newRow("OK") << "1";
  }
  void ChangeOfLanguageRetitlesTheWindowAndTheDialog() {
    QFETCH(QString, button);
    Fixture f;
    Dialog d(f);
    d.Click("612");
    QCOMPARE(d.dialog.windowTitle(), Row(kMessageSettingsCaption));  // nothing changes before Apply or OK
    QCOMPARE(f.window->Action(kSettings)->text(), Row(kMessageMenuSettings));
    d.Click(button.toLatin1().constData());

    QCOMPARE(f.m().settings.language, int(kEnglish));
    QCOMPARE(f.window->windowTitle(),
             Row(kMessageWindowTitle, kEnglish).replace("%s", QString::fromStdString(f.window->version())));
    QCOMPARE(f.window->Action(kSettings)->text(), Row(kMessageMenuSettings, kEnglish));
    if (button == "6") {
      QCOMPARE(d.dialog.windowTitle(), Row(kMessageSettingsCaption, kEnglish));
      QCOMPARE(d.Get<QGroupBox>("615")->title(), Row(kMessageComputer, kEnglish));
      QCOMPARE(d.Get<QAbstractButton>("637")->text(), QString("Disk 0"));
      QCOMPARE(d.Get<QAbstractButton>("1")->text(), Row(kMessageOk, kEnglish));
      QCOMPARE(d.Get<QAbstractButton>("4")->text(), Row(kMessageRestoreDefaults, kEnglish));
      QCOMPARE(d.Get<QLabel>("691")->text(), Row(kMessageZoomHeightUnit, kEnglish));
      QCOMPARE(AccessibleName(d.Get<QLineEdit>("674")), Row(kMessageVolume, kEnglish));
    }
  }

  void ChangeOfLanguageRetitlesTheOpenWorkingWindows() {
    Fixture f;
    f.window->RunCommand(kTapeUnit);
    f.window->RunCommand(kKeyboardCustomisation);
    const std::vector<QWidget*> windows = {f.window->tapeUnit(), f.window->keyboardCustomisation()};
    QVERIFY(windows[0] && windows[1]);
    std::vector<QString> french;
    for (QWidget* window : windows) french.push_back(window->windowTitle());

    Dialog d(f);
    d.Click("612");
    d.Click("6");
    for (size_t i = 0; i < windows.size(); ++i) QVERIFY(windows[i]->windowTitle() != french[i]);
    d.Click("611");
    d.Click("1");
    for (size_t i = 0; i < windows.size(); ++i) QCOMPARE(windows[i]->windowTitle(), french[i]);
  }

  // MC-10 to the defaults' Alice 90 with disks, and back the other way; an
  // answer of Cancel keeps the running machine and what else was applied.
  void MachineChange_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("choice");  // the clicks before Apply
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("machineType");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("shown");  // the machine button checked afterwards
    QTest::newRow("defaults on MC10, confirmed") << 0 << "4" << true << 11 << 1000 << "Alice90+Disk" << "627";
    QTest::newRow("defaults on MC10, declined") << 0 << "4" << false << 0 << 890 << "MC10" << "627";
    QTest::newRow("to MC10, confirmed") << 11 << "616" << true << 0 << 890 << "MC10" << "616";
    QTest::newRow("to MC10, declined") << 11 << "616" << false << 11 << 1000 << "Alice90+Disk" << "616";
    QTest::newRow("to Alice32+16K, confirmed") << 4 << "622" << true << 6 << 1000 << "Alice32+16K" << "622";
    QTest::newRow("to Alice4K+32K+Disk, confirmed")
        << 3 << "625" << true << 9 << 890 << "Alice4K+32K+Disk" << "625";
  }
  void MachineChange() {
    QFETCH(int, from);
    QFETCH(QString, choice);
    QFETCH(bool, answer);
    QFETCH(int, machineType);
    QFETCH(int, frequency);
    QFETCH(QString, status);
    QFETCH(QString, shown);
    Fixture f(true, from);
    f.m().memory.ram[kMarker] = kMarkerValue;
    f.m().settings.volume = 7;
    f.boxes->confirmAnswer = answer;
    Dialog d(f);
    d.Clicks(choice);
    d.Click("6");

    QCOMPARE(f.boxes->shown.size(), size_t{1});
    QCOMPARE(f.LastCaption(), Row(kMessageConfirmationCaption));
    QCOMPARE(f.LastText(), Row(kMessageConfirmMachineChange));
    QVERIFY(!f.window->controller().Paused());  // paused only while it asked

    const Machine& m = f.m();
    QCOMPARE(m.settings.machineType, machineType);
    QCOMPARE(m.memory.machineType, machineType);
    QCOMPARE(m.memory.ef9345Video, UsesEf9345(machineType));
    QCOMPARE(m.settings.frequencyKhz, frequency);
    QCOMPARE(d.Text("661"), QString::number(frequency));
    QCOMPARE(m.memory.ram[kMarker] == kMarkerValue, !answer);  // restarted only when confirmed
    QCOMPARE(f.window->statusBarWidget()->Part(0), status);
    QCOMPARE(f.window->Action(kLoadDisk0)->isEnabled(), HasDiskDrives(machineType));
    QCOMPARE(f.window->Action(kLoadDisk1)->isEnabled(), HasDiskDrives(machineType));
    // The other values are applied either way; the buttons keep the choice.
    QCOMPARE(m.settings.volume, choice == "4" ? 4 : 7);
    QVERIFY(d.Checked(shown.toLatin1().constData()));
  }

  void DeclinedChangeKeepsATypedFrequency() {
    Fixture f(true, 0);
    f.boxes->confirmAnswer = false;
    Dialog d(f);
    d.Click("619");
    d.Type("661", "5000");
    d.Click("1");
    QCOMPARE(f.m().settings.machineType, 0);
    QCOMPARE(f.m().settings.frequencyKhz, 5000);

    Fixture g(true, 0);
    Dialog e(g);
    e.Click("619");
    e.Type("661", "5000");
    e.Click("1");
    QCOMPARE(g.m().settings.machineType, 3);
    QCOMPARE(g.m().settings.frequencyKhz, 1000);  // the new machine's own speed
  }

  void TheSameMachineNeverAsksNorRestarts() {
    Fixture f(true, 2);
    f.m().memory.ram[kMarker] = kMarkerValue;
    Dialog d(f);
    d.Click("618");
    d.Click("6");
    d.Click("1");
    QVERIFY(f.boxes->shown.empty());
    QCOMPARE(f.m().memory.ram[kMarker], kMarkerValue);
  }

  void ConfirmationSpeaksTheLanguageJustApplied() {
    Fixture f(true, 0);
    Dialog d(f);
    d.Click("612");
    d.Click("627");
    d.Click("6");
    QCOMPARE(f.LastCaption(), QString("Korvane - Confirmation"));
    QCOMPARE(f.LastText(), QString("Restart needed - Do you want to continue?"));
  }

  void WriteProtectionReachesTapeAndDisks_data() {
    QTest::addColumn<bool>("tape");
    QTest::addColumn<bool>("disk0");
    QTest::addColumn<bool>("disk1");
    QTest::newRow("none") << false << false << false;
    QTest::newRow("tape only") << true << false << false;
    QTest::newRow("disk 0 only") << false << true << false;
    QTest::newRow("disk 1 only") << false << false << true;
    QTest::newRow("all") << true << true << true;
  }
  void WriteProtectionReachesTapeAndDisks() {
    QFETCH(bool, tape);
    QFETCH(bool, disk0);
    QFETCH(bool, disk1);
    Fixture f;
    f.directory.WriteFile("game.k7", std::vector<uint8_t>(600, 0x55));
    f.directory.WriteFile("a.fd", std::vector<uint8_t>(512, 0));
    f.directory.WriteFile("b.fd", std::vector<uint8_t>(512, 0));
    f.window->OpenFiles({f.P("game.k7"), f.P("a.fd"), f.P("b.fd")});
    f.window->RunCommand(kTapeUnit);
    auto* recordKey = f.window->tapeUnit()->findChild<QAbstractButton*>("852");
    QVERIFY(recordKey && !recordKey->isChecked());
    Dialog d(f);
    d.SetChecked("636", tape);
    d.SetChecked("637", disk0);
    d.SetChecked("638", disk1);
    d.Click("6");

    QCOMPARE(f.m().tape.writeProtect, tape);
    QCOMPARE(f.m().disks[0].writeProtect, disk0);
    QCOMPARE(f.m().disks[1].writeProtect, disk1);
    auto mark = [](bool on) { return QString(on ? "(R)" : "(W)"); };
    StatusBar* status = f.window->statusBarWidget();
    QVERIFY(status->Part(2).startsWith(mark(tape) + " game.k7"));
    QVERIFY(status->Part(3).startsWith(mark(disk0)));
    QVERIFY(status->Part(4).startsWith(mark(disk1)));
    QCOMPARE(recordKey->isChecked(), !tape);  // the open tape unit's record key follows
  }

  void OptionalRamComesAndGoesAtOnce() {
    Fixture f(true, 0);
    Dialog d(f);
    WriteMemory(f.m(), 0x1000, 0x42);
    QCOMPARE(ReadMemory(f.m(), 0x1000), uint8_t{0xFF});
    d.SetChecked("641", true);
    d.Click("6");
    WriteMemory(f.m(), 0x1000, 0x42);
    QCOMPARE(ReadMemory(f.m(), 0x1000), uint8_t{0x42});
    QVERIFY(f.m().settings.optionalRam);
    d.SetChecked("641", false);
    d.Click("6");
    QCOMPARE(ReadMemory(f.m(), 0x1000), uint8_t{0xFF});
  }

  // The dialog leaves korvane.ini alone; the exit writes what OK applied.
  void SettingsFileAfterOkAndExit() {
    Fixture f;
    const std::vector<uint8_t> before = f.directory.ReadFile("korvane.ini");
    {
      Dialog d(f);
      d.Clicks("612 633 668 641 673 673");
      d.Type("661", "2345");
      d.Type("687", "150");
      d.Type("690", "250");
      d.SetChecked("636", false);
      d.SetChecked("638", false);
      d.Click("1");
    }
    QCOMPARE(f.directory.ReadFile("korvane.ini"), before);
    f.window->close();
    std::vector<uint8_t> expected = {0x04, 0x01, 0x0B,
                                     0x1A,  // disk 0 protected, stop on invalid opcode, optional RAM
                                     0x09, 0x29, 0x01, 0x00, 0x96, 0x00, 0xFA, 0x00, 0x00, 0xF0, 0x00,
                                     0x06};  // volume
    // Three empty units, each remembering the folder the fixture's file gave it.
    const std::string folder = f.directory.Directory() + "/";
    for (int unit = 0; unit < 3; ++unit) {
      expected.insert(expected.end(), folder.begin(), folder.end());
      expected.push_back(0);
    }
    QCOMPARE(f.directory.ReadFile("korvane.ini"), expected);
  }
};

QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"
