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

// Decodes the table's UTF-8 text. French is the default argument because a fixture starts in
// French, so a test passes kEnglish only once it has switched.
QString Row(int row, int language = kFrench) { return QString::fromUtf8(MessageText(row, language)); }

// A RAM byte no hard reset leaves alone: RAM starts as its addresses' low
// bytes, so 0x5A at 0x4000 means the machine was never restarted.
constexpr uint16_t kMarker = 0x4000;
// The low byte of 0x4000 is 0x00, which is what a restart would put back, so the marker has to be
// something other than zero to tell the two apart.
constexpr uint8_t kMarkerValue = 0x5A;

// The dialog over a fixture's window, driven without exec(): its controls
// found by their names.
struct Dialog {
  // The dialog works on the fixture's controller and window, so the fixture must outlive it. The
  // tests declare the Fixture first, and C++ destroys locals in reverse order, which takes the
  // dialog down before the window.
  explicit Dialog(Fixture& f) : dialog(f.window->controller(), f.window.get()) {}

  // Looks the control up by object name and type together, at any depth below the dialog. A name
  // that belongs to another kind of widget counts as not found.
  template <typename T = QWidget>
  T* Get(const char* name) {
    T* control = dialog.findChild<T*>(name);
    // qFatal ends the whole test program, so a misspelt name is reported at once and no caller has
    // to check for null.
    if (!control) qFatal("the settings dialog has no control %s of that kind", name);
    return control;
  }
  // Goes through click(), so a check box flips, a disabled button does nothing, and the dialog's
  // handlers run as they would for a mouse click.
  void Click(const char* name) { Get<QAbstractButton>(name)->click(); }
  // Takes names separated by spaces and clicks them from left to right. Empty parts are skipped,
  // so an empty string clicks nothing, which the "as opened" row of VolumeBar depends on.
  void Clicks(const QString& names) {
    // The temporary byte array lives until the end of the full statement, so the pointer remains
    // valid for the whole of Click.
    for (const QString& name : names.split(' ', Qt::SkipEmptyParts)) Click(name.toLatin1().constData());
  }
  bool Checked(const char* name) { return Get<QAbstractButton>(name)->isChecked(); }
  // Sets a given state whatever the control showed before, where Click would flip a check box. Qt
  // emits toggled if the state changes, but not clicked.
  void SetChecked(const char* name, bool on) { Get<QAbstractButton>(name)->setChecked(on); }
  QString Text(const char* name) { return Get<QLineEdit>(name)->text(); }
  // setText replaces the whole content without consulting a validator, so a test can put in an
  // empty text or an overlong number. NumberBoxesTakeDigitsOnly sends key presses instead, because
  // it is the filtering of typed input that it checks.
  void Type(const char* name, const QString& text) { Get<QLineEdit>(name)->setText(text); }

  SettingsDialog dialog;
};

// Asks Qt's accessibility layer for the name, as a screen reader would, rather than reading the
// widget's property. A widget without an accessible interface gives an empty string, so the
// comparison fails cleanly instead of following a null pointer.
QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible ? accessible->text(QAccessible::Name) : QString();
}

}  // namespace

// QtTest runs each private slot as a test. A slot ending in _data builds a table, and the slot of
// the same name without the suffix runs once per row and reads it with QFETCH. Each test builds
// its own Fixture, so nothing applied in one is seen by the next. What is read through f.m() is
// the state in force; the dialog's controls are a working copy until Apply or OK.
class SettingsDialogTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void OpensOnTheSettingsInForce() {
    // The second argument is the machine type, and 5 is the one whose button is
    // machineAlice4KWith16K. The language, frequency and volume set below differ from the French,
    // 1000 kHz and 4 a fixture starts with, so a control that ignored the settings would show.
    Fixture f(true, 5);
    Settings& s = f.m().settings;
    s.language = kEnglish;
    s.joystickAssignment = 1;
    s.frequencyKhz = 1234;
    s.stopOnInvalidOpcode = true;
    s.optionalRam = true;
    s.volume = 3;
    f.m().tape.writeProtect = false;
    // Disk 0 is left protected, so a dialog that mixed up the two drives would tick the wrong box.
    f.m().disks[1].writeProtect = false;
    f.window->ApplyLanguage();
    // Built last, because the dialog fills its controls from the settings as it opens.
    Dialog d(f);

    QVERIFY(d.Checked("english") && !d.Checked("french"));
    QVERIFY(d.Checked("machineAlice4KWith16K"));
    QVERIFY(d.Checked("stick1") && !d.Checked("stick0"));
    QCOMPARE(d.Text("frequency"), QString("1234"));
    QVERIFY(d.Checked("stopOnInvalidOpcode"));
    QVERIFY(d.Checked("optionalRam"));
    QVERIFY(!d.Checked("tapeProtect"));
    QVERIFY(d.Checked("disk0Protect"));
    QVERIFY(!d.Checked("disk1Protect"));
    // The bar draws eight strokes for each step of volume: 3 * 8 = 24.
    QCOMPARE(d.Text("volumeBar"), QString(24, '|'));
    QCOMPARE(d.dialog.windowTitle(), Row(kMessageSettingsCaption, kEnglish));
    QCOMPARE(d.Get<QAbstractButton>("disk1Protect")->text(), QString("Disk 1"));
    QCOMPARE(d.Get<QLabel>("zoomWidthLabel")->text(), QString("Width"));
  }

  void MachineButtonsOfferElevenConfigurations() {
    Fixture f;
    Dialog d(f);
    for (int type = 0; type < kMachineTypeCount; ++type) {
      auto* button = d.Get<QAbstractButton>(MachineButtonName(type));
      // Type 7 has a table row and a button like the others, but its button is disabled; every
      // other type can be chosen.
      QCOMPARE(button->isEnabled(), type != 7);
      QCOMPARE(button->text(), QString(kMachineTable[type].label));
    }
    QCOMPARE(d.Get<QAbstractButton>("machineNone")->text(), QString());
  }

  void EditBoxesAreNamedForScreenReaders() {
    Fixture f;
    Dialog d(f);
    QCOMPARE(AccessibleName(d.Get<QLineEdit>("frequency")), QString("kHz"));
    QCOMPARE(AccessibleName(d.Get<QLineEdit>("zoomWidth")), Row(kMessageZoomWidth));
    QCOMPARE(AccessibleName(d.Get<QLineEdit>("zoomHeight")), Row(kMessageZoomHeight));
    QCOMPARE(AccessibleName(d.Get<QLineEdit>("volumeBar")), Row(kMessageVolume));
    // The bar is a line edit used as a display. It stays disabled so that nobody types into it,
    // and the volume is moved with the buttons beside it.
    QVERIFY(!d.Get<QLineEdit>("volumeBar")->isEnabled());
  }

  // Buttons whose face is arrows are read aloud by what they do, in the
  // dialog's language.
  void ArrowButtonsAreNamedForScreenReaders() {
    Fixture f;
    {
      Dialog d(f);
      QCOMPARE(AccessibleName(d.Get<QAbstractButton>("frequencyHalve")), QString("Diviser la fréquence par deux"));
      QCOMPARE(AccessibleName(d.Get<QAbstractButton>("volumeUp")), QString("Monter le volume"));
      // Apply renames the controls of the dialog that is already open. The second dialog below is
      // built in English from the start, so both ways to a translated name are covered.
      d.Clicks("english apply");
      QCOMPARE(AccessibleName(d.Get<QAbstractButton>("frequencyDouble")), QString("Double the frequency"));
    }
    Dialog d(f);
    for (const char* name : {"frequencyHalve", "frequencyDown", "frequencyNominal", "frequencyUp", "frequencyDouble",
                             "volumeDown", "volumeUp"}) {
      const QString spoken = AccessibleName(d.Get<QAbstractButton>(name));
      // More than four characters and no angle bracket rules out a button whose spoken name is
      // still its arrow face.
      QVERIFY2(spoken.size() > 4 && !spoken.contains('<') && !spoken.contains('>'), name);
    }
    QCOMPARE(AccessibleName(d.Get<QAbstractButton>("volumeDown")), QString("Lower the volume"));
  }

  void NumberBoxesTakeDigitsOnly() {
    Fixture f;
    Dialog d(f);
    for (const char* name : {"frequency", "zoomWidth", "zoomHeight"}) {
      QLineEdit* box = d.Get<QLineEdit>(name);
      // The box opens with a value in it, so it is emptied first. Of the keys typed next, the
      // letter, the hyphen, the space and the point are dropped, which leaves 123.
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
    // Halving is whole-number division, 2001 / 2 = 1000, and a result under 100 becomes 100. So
    // 150 / 2 = 75 gives 100, and an empty box, counted as 0, gives 100 too.
    QTest::newRow("halve") << 11 << "2001" << "frequencyHalve" << "1000";
    QTest::newRow("halve from 150 stops at 100") << 11 << "150" << "frequencyHalve" << "100";
    QTest::newRow("halve an empty box") << 11 << "" << "frequencyHalve" << "100";
    QTest::newRow("down") << 11 << "890" << "frequencyDown" << "889";
    QTest::newRow("down from 100 stays") << 11 << "100" << "frequencyDown" << "100";
    // The lower limit is put on the result, not on the starting value: 50 - 1 = 49 is raised to
    // 100.
    QTest::newRow("down from 50 rises to 100") << 11 << "50" << "frequencyDown" << "100";
    QTest::newRow("up") << 11 << "1000" << "frequencyUp" << "1001";
    QTest::newRow("up from 9999 stays") << 11 << "9999" << "frequencyUp" << "9999";
    // Stepping up has an upper limit only. The empty box counts as 0 and becomes 1, and a value
    // that low is allowed to stand in the box until Apply clamps it.
    QTest::newRow("up on an empty box gives 1") << 11 << "" << "frequencyUp" << "1";
    QTest::newRow("double") << 11 << "4999" << "frequencyDouble" << "9998";
    QTest::newRow("double from 5000 stops at 9999") << 11 << "5000" << "frequencyDouble" << "9999";
    QTest::newRow("double a long number") << 11 << "123456789" << "frequencyDouble" << "9999";
    // The 100% button ignores what is in the box and goes by the machine type: 895 kHz for types
    // 0, 5 and 8, and 1000 kHz for types 2 and 11.
    QTest::newRow("100% on MC10") << 0 << "5000" << "frequencyNominal" << "895";
    QTest::newRow("100% on Alice4K+16K") << 5 << "5000" << "frequencyNominal" << "895";
    QTest::newRow("100% on MC10+32K+Disk") << 8 << "5000" << "frequencyNominal" << "895";
    QTest::newRow("100% on Alice32") << 2 << "5000" << "frequencyNominal" << "1000";
    QTest::newRow("100% on Alice90+Disk") << 11 << "5000" << "frequencyNominal" << "1000";
  }
  void FrequencyButtons() {
    QFETCH(int, machineType);
    QFETCH(QString, before);
    QFETCH(QString, button);
    QFETCH(QString, after);
    Fixture f(true, machineType);
    Dialog d(f);
    d.Type("frequency", before);
    d.Click(button.toLatin1().constData());
    QCOMPARE(d.Text("frequency"), after);
    // A fixture holds 1000 kHz whatever its machine type, so the same figure serves the rows for
    // the 895 kHz machines.
    QCOMPARE(f.m().settings.frequencyKhz, 1000);  // nothing applied yet
  }

  void HundredPercentFollowsTheRunningMachineNotTheSelectedButton() {
    Fixture mc10(true, 0);
    Dialog onMc10(mc10);
    // Only the button changes here. Nothing is applied, so the MC10 is still the running machine
    // and its 895 kHz is what counts. The second half tries the reverse, from 1000 kHz, so that a
    // fixed answer could not pass both.
    onMc10.Click("machineAlice90WithDisks");
    onMc10.Click("frequencyNominal");
    QCOMPARE(onMc10.Text("frequency"), QString("895"));

    Fixture alice(true, 11);
    Dialog onAlice(alice);
    onAlice.Click("machineMc10");
    onAlice.Click("frequencyNominal");
    QCOMPARE(onAlice.Text("frequency"), QString("1000"));
  }

  void FrequencyIsClampedWhenApplied_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("applied");
    // Applying reads an empty box as 0 and brings the value into 100 to 9999. The rows take both
    // limits and their neighbours, so a comparison that is off by one would show.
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
    // Each button gets a fresh fixture, because the first one leaves its clamped value in the
    // settings and the second would then prove nothing.
    for (const char* button : {"apply", "ok"}) {
      Fixture f;
      Dialog d(f);
      d.Type("frequency", typed);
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
    QTest::newRow("down") << 4 << "volumeDown" << 3;
    // Two clicks bring 2 down to 0 and the third has no effect, which leaves an empty bar. At the
    // other end 9 is the limit, drawn as 72 strokes.
    QTest::newRow("down to 0 and no further") << 2 << "volumeDown volumeDown volumeDown" << 0;
    QTest::newRow("up to 9 and no further") << 7 << "volumeUp volumeUp volumeUp volumeUp" << 9;
    QTest::newRow("from 0 to 9") << 0 << "volumeUp volumeUp volumeUp volumeUp volumeUp volumeUp volumeUp volumeUp volumeUp" << 9;
    QTest::newRow("down and up") << 5 << "volumeDown volumeUp volumeUp" << 6;
  }
  void VolumeBar() {
    QFETCH(int, start);
    QFETCH(QString, clicks);
    QFETCH(int, volume);
    Fixture f;
    f.m().settings.volume = start;
    Dialog d(f);
    d.Clicks(clicks);
    QCOMPARE(d.Text("volumeBar"), QString(8 * volume, '|'));
    QCOMPARE(f.m().settings.volume, start);  // the dialog's own copy until Apply
    // The same dialog must now hand over its own copy, so the clicks above reach the machine in
    // one step.
    d.Click("apply");
    QCOMPARE(f.m().settings.volume, volume);
  }

  void ApplyStaysOpenOkClosesCancelChangesNothing() {
    Fixture f;
    f.window->show();
    {
      Dialog d(f);
      d.dialog.show();
      d.SetChecked("stopOnInvalidOpcode", true);
      d.Click("apply");
      QVERIFY(d.dialog.isVisible());
      QVERIFY(f.m().settings.stopOnInvalidOpcode);
      // Ticked after Apply, so this choice can reach the settings only through OK.
      d.SetChecked("stick1", true);
      d.Click("ok");
      QVERIFY(!d.dialog.isVisible());
      QCOMPARE(d.dialog.result(), int(QDialog::Accepted));
      QCOMPARE(f.m().settings.joystickAssignment, 1);
    }
    {
      Dialog d(f);
      d.dialog.show();
      // Each click and the typed frequency ask for something other than what is in force, so a
      // single value slipping past Cancel would fail a check below. The tapeProtect click clears a
      // box that was ticked.
      d.Clicks("english machineMc10 volumeDown zoom300 tapeProtect optionalRam stick0");
      d.Type("frequency", "4321");
      d.Click("cancel");
      QVERIFY(!d.dialog.isVisible());
      const Settings& s = f.m().settings;
      QCOMPARE(s.language, int(kFrench));
      QCOMPARE(s.machineType, 11);
      QCOMPARE(s.volume, 4);
      QCOMPARE(f.view().zoomWidth, 200);
      QCOMPARE(s.frequencyKhz, 1000);
      // This 1 was set by OK in the first dialog. The stick0 click just cancelled must not have
      // replaced it.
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
    // Changes the window by the difference between the two picture sizes, which leaves the room
    // taken by menu and status bar as it is. The picture goes from 672 x 540 at 200 % to 504 x
    // 405, which is 150 % of 336 x 270.
    f.window->resize(f.window->width() + 504 - 672, f.window->height() + 405 - 540);
    // The new size arrives through the event loop, so the check is repeated until it holds or
    // times out.
    QTRY_COMPARE(f.window->screen()->size(), QSize(504, 405));
    // Opens the dialog by the menu command, the way a user does, so that the reading of the zoom
    // is also tried on that path.
    f.window->RunCommand(kSettings);  // the boxes close it at once: Cancel
    QCOMPARE(f.boxes->modals.back(), QString("KORVANEOPTIONS"));
    {
      Dialog d(f);
      QCOMPARE(d.Text("zoomWidth"), QString("150"));
      QCOMPARE(d.Text("zoomHeight"), QString("150"));
      d.Click("cancel");
    }
    // Kept even though the dialog was cancelled.
    QCOMPARE(f.view().zoomWidth, 150);
    // The dragged size was taken over when the dialog opened, not when it was left, so Cancel does
    // not put 200 back.
    QCOMPARE(f.view().zoomHeight, 150);
  }

  void ZoomButtonsAndApplyResizeTheWindow_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QSize>("picture");
    // At 100 % the picture is 336 x 270, and each other size is a multiple of it. An empty button
    // name means that the width and height columns are typed instead.
    QTest::newRow("100%") << "zoom100" << "" << "" << QSize(336, 270);
    QTest::newRow("300%") << "zoom300" << "" << "" << QSize(1008, 810);
    QTest::newRow("400%") << "zoom400" << "" << "" << QSize(1344, 1080);
    // The two directions scale on their own: 336 * 1.5 = 504 and 270 * 2.5 = 675.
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
      // The button's face is the number with a percent sign, so cutting the last character of
      // "300%" gives the text expected in both boxes.
      QCOMPARE(d.Text("zoomWidth"), d.Get<QAbstractButton>(button.toLatin1().constData())->text().chopped(1));
      QCOMPARE(d.Text("zoomHeight"), d.Text("zoomWidth"));
    } else {
      d.Type("zoomWidth", width);
      d.Type("zoomHeight", height);
    }
    QCOMPARE(f.window->screen()->size(), QSize(672, 540));  // not before Apply
    // The window is held to the screen's free area (the offscreen screen is
    // smaller than 400 %).
    const QSize room = f.window->QWidget::screen()->availableGeometry().size();
    // What the window needs around the picture. It is measured before Apply, while the size of the
    // picture is known.
    const QSize chrome = f.window->size() - f.window->screen()->size();
    d.Click("apply");
    // boundedTo returns the smaller of each dimension, so it equals the wanted size only when that
    // size fits the free area in both directions.
    if ((picture + chrome).boundedTo(room) == picture + chrome) {
      QTRY_COMPARE(f.window->screen()->size(), picture);
    } else {
      // When the request does not fit there is no exact size to expect. It is enough that the
      // picture came out narrower than asked and that the frame stays within the free area.
      QTRY_VERIFY(f.window->screen()->width() < picture.width());
      const QSize frame = f.window->frameGeometry().size();
      QVERIFY(frame.width() <= room.width() && frame.height() <= room.height());
    }
  }

  void RestoreDefaultsSetsTheControlsOnly() {
    Fixture f(true, 1);
    // A reference to the live settings, not a copy, so the checks at the end see whatever the
    // dialog may have written.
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
    // These are typed away from the defaults, so that each box has to be changed by the button to
    // pass.
    d.Type("frequency", "3000");
    d.Type("zoomWidth", "100");
    d.Type("zoomHeight", "300");
    d.Click("defaults");

    // The language is the user's, not a default to restore.
    QVERIFY(d.Checked("english"));
    QVERIFY(d.Checked("typeByCharacter"));
    QVERIFY(d.Checked("machineAlice90WithDisks"));
    QVERIFY(d.Checked("stick0"));
    // The defaults tick the Alice 90 with disks, whose speed is 1000, but the frequency is that of
    // the machine still running, type 1.
    QCOMPARE(d.Text("frequency"), QString("895"));  // the Alice 4K's own speed
    QVERIFY(!d.Checked("stopOnInvalidOpcode"));
    QCOMPARE(d.Text("zoomWidth"), QString("200"));
    QCOMPARE(d.Text("zoomHeight"), QString("200"));
    QVERIFY(d.Checked("tapeProtect") && d.Checked("disk0Protect") && d.Checked("disk1Protect"));
    QVERIFY(!d.Checked("optionalRam"));
    QCOMPARE(d.Text("volumeBar"), QString(32, '|'));
    // Nothing is applied yet.
    QCOMPARE(s.language, int(kEnglish));
    QCOMPARE(s.volume, 9);
    QVERIFY(!f.m().tape.writeProtect);
    QVERIFY(f.boxes->shown.empty());
  }

  void ChangeOfLanguageRetitlesTheWindowAndTheDialog_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Apply") << "apply";
    QTest::newRow("OK") << "ok";
  }
  void ChangeOfLanguageRetitlesTheWindowAndTheDialog() {
    QFETCH(QString, button);
    Fixture f;
    Dialog d(f);
    d.Click("english");
    QCOMPARE(d.dialog.windowTitle(), Row(kMessageSettingsCaption));  // nothing changes before Apply or OK
    QCOMPARE(f.window->Action(kSettings)->text(), Row(kMessageMenuSettings));
    d.Click(button.toLatin1().constData());

    QCOMPARE(f.m().settings.language, int(kEnglish));
    QCOMPARE(f.window->Action(kSettings)->text(), Row(kMessageMenuSettings, kEnglish));
    // OK closes the dialog, so its own texts are looked at only after Apply. The menu text above
    // is checked for both buttons.
    if (button == "apply") {
      QCOMPARE(d.dialog.windowTitle(), Row(kMessageSettingsCaption, kEnglish));
      QCOMPARE(d.Get<QGroupBox>("machineGroup")->title(), Row(kMessageComputer, kEnglish));
      QCOMPARE(d.Get<QAbstractButton>("disk0Protect")->text(), QString("Disk 0"));
      QCOMPARE(d.Get<QAbstractButton>("ok")->text(), Row(kMessageOk, kEnglish));
      QCOMPARE(d.Get<QAbstractButton>("defaults")->text(), Row(kMessageRestoreDefaults, kEnglish));
      QCOMPARE(d.Get<QLabel>("zoomHeightUnit")->text(), Row(kMessageZoomHeightUnit, kEnglish));
      QCOMPARE(AccessibleName(d.Get<QLineEdit>("volumeBar")), Row(kMessageVolume, kEnglish));
    }
  }

  void ChangeOfLanguageRetitlesTheOpenWorkingWindows() {
    Fixture f;
    f.window->RunCommand(kTapeUnit);
    f.window->RunCommand(kKeyboardCustomisation);
    const std::vector<QWidget*> windows = {f.window->tapeUnit(), f.window->keyboardCustomisation()};
    // Both windows must be open before the change. The loops below read their titles through these
    // pointers.
    QVERIFY(windows[0] && windows[1]);
    std::vector<QString> french;
    // The French titles are kept as they were shown, so the way back can be compared with them and
    // needs no table row for each window.
    for (QWidget* window : windows) french.push_back(window->windowTitle());

    Dialog d(f);
    d.Click("english");
    d.Click("apply");
    for (size_t i = 0; i < windows.size(); ++i) QVERIFY(windows[i]->windowTitle() != french[i]);
    // Returns by OK where the first change went by Apply, so both buttons have to pass the
    // language on to the open windows.
    d.Click("french");
    d.Click("ok");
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
    QTest::newRow("defaults on MC10, confirmed") << 0 << "defaults" << true << 11 << 1000 << "Alice90+Disk" << "machineAlice90WithDisks";
    // Declining keeps machine 0, and the frequency is still 895, because the defaults button put
    // the running machine's speed in the box and that value is applied. The dialog goes on showing
    // the Alice 90 that was picked.
    QTest::newRow("defaults on MC10, declined") << 0 << "defaults" << false << 0 << 895 << "MC10" << "machineAlice90WithDisks";
    QTest::newRow("to MC10, confirmed") << 11 << "machineMc10" << true << 0 << 895 << "MC10" << "machineMc10";
    QTest::newRow("to MC10, declined") << 11 << "machineMc10" << false << 11 << 1000 << "Alice90+Disk" << "machineMc10";
    QTest::newRow("to Alice32+16K, confirmed") << 4 << "machineAlice32With16K" << true << 6 << 1000 << "Alice32+16K" << "machineAlice32With16K";
    QTest::newRow("to Alice4K+32K+Disk, confirmed")
        << 3 << "machineAlice4KWithDisks" << true << 9 << 895 << "Alice4K+32K+Disk" << "machineAlice4KWithDisks";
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
    // Put in before the dialog opens. If it is still there after Apply, the machine was not
    // restarted.
    f.m().memory.ram[kMarker] = kMarkerValue;
    // Differs from the default of 4, so the check at the end tells whether the defaults were
    // applied.
    f.m().settings.volume = 7;
    // The answer has to be set beforehand, because the confirmation comes up and is answered
    // inside the click on Apply.
    f.boxes->confirmAnswer = answer;
    Dialog d(f);
    d.Clicks(choice);
    d.Click("apply");

    // Exactly one box: the question is asked once, and nothing else is reported after it.
    QCOMPARE(f.boxes->shown.size(), size_t{1});
    QCOMPARE(f.LastCaption(), Row(kMessageConfirmationCaption));
    QCOMPARE(f.LastText(), Row(kMessageConfirmMachineChange));
    QVERIFY(!f.window->controller().Paused());  // paused only while it asked

    const Machine& m = f.m();
    QCOMPARE(m.settings.machineType, machineType);
    // The machine type is held in the settings and again in the memory. The two must agree, or the
    // settings would name one machine while another one runs.
    QCOMPARE(m.memory.machineType, machineType);
    QCOMPARE(m.memory.ef9345Video, UsesEf9345(machineType));
    QCOMPARE(m.settings.frequencyKhz, frequency);
    QCOMPARE(d.Text("frequency"), QString::number(frequency));
    // The comparison gives whether the marker survived, and that has to be the opposite of the
    // answer: confirmed means restarted, declined means untouched.
    QCOMPARE(m.memory.ram[kMarker] == kMarkerValue, !answer);  // restarted only when confirmed
    QCOMPARE(f.window->statusBarWidget()->Part(0), status);
    QCOMPARE(f.window->Action(kLoadDisk0)->isEnabled(), HasDiskDrives(machineType));
    QCOMPARE(f.window->Action(kLoadDisk1)->isEnabled(), HasDiskDrives(machineType));
    // The other values are applied either way; the buttons keep the choice.
    QCOMPARE(m.settings.volume, choice == "defaults" ? 4 : 7);
    QVERIFY(d.Checked(shown.toLatin1().constData()));
  }

  void DeclinedChangeKeepsATypedFrequency() {
    Fixture f(true, 0);
    f.boxes->confirmAnswer = false;
    Dialog d(f);
    d.Click("machineAlice90");
    // With the change declined there is no new machine to impose its speed, so the typed 5000 is
    // applied like any other value.
    d.Type("frequency", "5000");
    d.Click("ok");
    QCOMPARE(f.m().settings.machineType, 0);
    QCOMPARE(f.m().settings.frequencyKhz, 5000);

    // The same steps with the confirmation left at the fixture's own answer, which lets the change
    // through.
    Fixture g(true, 0);
    Dialog e(g);
    e.Click("machineAlice90");
    e.Type("frequency", "5000");
    e.Click("ok");
    QCOMPARE(g.m().settings.machineType, 3);
    QCOMPARE(g.m().settings.frequencyKhz, 1000);  // the new machine's own speed
  }

  void TheSameMachineNeverAsksNorRestarts() {
    Fixture f(true, 2);
    f.m().memory.ram[kMarker] = kMarkerValue;
    Dialog d(f);
    d.Click("machineAlice32");
    d.Click("apply");
    // A second round on the same dialog: Apply must not leave it believing that a change is still
    // to be made.
    d.Click("ok");
    QVERIFY(f.boxes->shown.empty());
    QCOMPARE(f.m().memory.ram[kMarker], kMarkerValue);
  }

  void ConfirmationSpeaksTheLanguageJustApplied() {
    Fixture f(true, 0);
    Dialog d(f);
    d.Click("english");
    d.Click("machineAlice90WithDisks");
    d.Click("apply");
    // The language is applied before the question is put, so a user who changes both at once is
    // asked in English.
    QCOMPARE(f.LastCaption(), QString("Korvane - Confirmation"));
    QCOMPARE(f.LastText(), QString("Restart needed - Do you want to continue?"));
  }

  void WriteProtectionReachesTapeAndDisks_data() {
    QTest::addColumn<bool>("tape");
    QTest::addColumn<bool>("disk0");
    QTest::addColumn<bool>("disk1");
    QTest::newRow("none") << false << false << false;
    // Each unit has a row in which it alone is protected, so two units swapped on the way would be
    // noticed.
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
    // The tape unit is open before the settings dialog, because the last check needs a window that
    // is already there to follow the change.
    f.window->RunCommand(kTapeUnit);
    auto* recordKey = f.window->tapeUnit()->findChild<QAbstractButton*>("recordKey");
    QVERIFY(recordKey && !recordKey->isChecked());
    Dialog d(f);
    d.SetChecked("tapeProtect", tape);
    d.SetChecked("disk0Protect", disk0);
    d.SetChecked("disk1Protect", disk1);
    d.Click("apply");

    QCOMPARE(f.m().tape.writeProtect, tape);
    QCOMPARE(f.m().disks[0].writeProtect, disk0);
    QCOMPARE(f.m().disks[1].writeProtect, disk1);
    auto mark = [](bool on) { return QString(on ? "(R)" : "(W)"); };
    StatusBar* status = f.window->statusBarWidget();
    // Parts 2, 3 and 4 of the status bar belong to the tape, disk 0 and disk 1, and each begins
    // with its mark, (R) for protected and (W) for writable.
    QVERIFY(status->Part(2).startsWith(mark(tape) + " game.k7"));
    QVERIFY(status->Part(3).startsWith(mark(disk0)));
    QVERIFY(status->Part(4).startsWith(mark(disk1)));
    QCOMPARE(recordKey->isChecked(), !tape);  // the open tape unit's record key follows
  }

  void OptionalRamComesAndGoesAtOnce() {
    Fixture f(true, 0);
    Dialog d(f);
    // Without the optional RAM nothing on this machine answers at 0x1000, so the write is lost and
    // the address reads 0.
    WriteMemory(f.m(), 0x1000, 0x42);
    QCOMPARE(ReadMemory(f.m(), 0x1000), uint8_t{0x00});
    d.SetChecked("optionalRam", true);
    d.Click("apply");
    // The write is made again after Apply, since the first one had no RAM to land in.
    WriteMemory(f.m(), 0x1000, 0x42);
    QCOMPARE(ReadMemory(f.m(), 0x1000), uint8_t{0x42});
    QVERIFY(f.m().settings.optionalRam);
    d.SetChecked("optionalRam", false);
    d.Click("apply");
    QCOMPARE(ReadMemory(f.m(), 0x1000), uint8_t{0x00});
  }

  // Whole multiples only: kept with the zoom, in korvane.ini's flags.
  void IntegerScalingIsKeptWithTheZoom() {
    Fixture f;
    {
      Dialog d(f);
      QVERIFY(!d.Checked("integerScaling"));
      d.SetChecked("integerScaling", true);
      d.Click("ok");
    }
    QVERIFY(f.view().integerScaling);
    f.window->close();
    // Byte 3 holds flags, and only the 0x20 bit is tested so that the others may change. at()
    // throws if the file is too short.
    QCOMPARE(f.directory.ReadFile("korvane.ini").at(3) & 0x20, 0x20);
  }

  // The dialog leaves korvane.ini alone; the exit writes what OK applied.
  void SettingsFileAfterOkAndExit() {
    Fixture f;
    // Read before the dialog opens, so it can be shown that OK leaves the file byte for byte as it
    // was.
    const std::vector<uint8_t> before = f.directory.ReadFile("korvane.ini");
    {
      Dialog d(f);
      d.Clicks("english stick1 stopOnInvalidOpcode optionalRam volumeUp volumeUp");
      d.Type("frequency", "2345");
      d.Type("zoomWidth", "150");
      d.Type("zoomHeight", "250");
      d.SetChecked("tapeProtect", false);
      d.SetChecked("disk1Protect", false);
      d.Click("ok");
    }
    QCOMPARE(f.directory.ReadFile("korvane.ini"), before);
    f.window->close();
    // The frequency is stored high byte first: 0x0929 is 2345. The zooms typed above appear as
    // 0x96 for 150 and 0xFA for 250, and the last byte, 6, is the starting volume of 4 plus two
    // clicks up.
    std::vector<uint8_t> expected = {0x04, 0x01, 0x0B,
                                     0x5A,  // disk 0 protected, stop on invalid opcode, optional RAM, typing by character
                                     0x09, 0x29, 0x01, 0x00, 0x96, 0x00, 0xFA, 0x00, 0x00, 0xF0, 0x00,
                                     0x06};  // volume
    // Three empty units, each remembering the folder the fixture's file gave it.
    const std::string folder = f.directory.Directory() + "/";
    // Each unit adds its folder as text closed by a 0 byte, so the length of the file depends on
    // where the scratch directory lies.
    for (int unit = 0; unit < 3; ++unit) {
      expected.insert(expected.end(), folder.begin(), folder.end());
      expected.push_back(0);
    }
    QCOMPARE(f.directory.ReadFile("korvane.ini"), expected);
  }
};

// Supplies main with a QApplication, which the widgets need. The class is declared in a source
// file, so the moc output has to be included after it.
QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"
