// The keyboard customisation window as the user drives it: clicking a
// machine key, pressing the PC key that should drive it, the question when
// that PC key is taken, the defaults, korvane.key and the menu around it.
#include <linux/input-event-codes.h>

#include <QAction>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

#include "core/machine_table.h"
#include "core/messages.h"
#include "devices/keyboard.h"
#include "ui/keyboard_customisation_window.h"
#include "ui/main_window.h"
#include "ui/window_fixture.h"

using namespace korvane;
using namespace korvane::ui;
using korvane::test::Fixture;
using korvane::test::kNativeOffset;

namespace {

// Expected wording comes from the message table itself, so a test that uses Row checks which
// message is shown and in which language, not how it is phrased.
QString Row(int row, int language = kFrench) { return QString::fromUtf8(MessageText(row, language)); }

// Machine key codes and PC key indexes of the default map the tests lean on.
constexpr int kCodeE = 5;         // PC key E, index 0x12
// Code 1 is a place on the keyboard rather than a letter: the MC-10 labels it A, the Alice Q.
constexpr int kCodeA = 1;         // MC-10 A, PC key A, index 0x1E
constexpr int kCodeS = 19;        // PC key S, index 0x1F
constexpr int kCodeShift = 55;    // PC left Shift, index 0x2A
// Backspace, index 0x0E, drives this code as well, so one machine key can have two PC keys.
constexpr int kCodeLeft = 51;     // PC Left arrow, index 0xCB
// Stick 0 has codes 64 to 68 and stick 1 has 80 to 84, each in the order up, down, left, right,
// fire. Left on stick 1 is therefore 80 + 2 = 82.
constexpr int kStick1Left = 82;   // PC keypad 7, index 0x47
// An index is a position in the KeyMap, and the entry there is the machine key code it drives.
// Extended PC keys sit 0x80 higher: Left, scan code 0x4B, is at 0xCB, and the window shows it as
// 14b.
constexpr int kIndexE = 0x12;
constexpr int kIndexA = 0x1E;
constexpr int kIndexS = 0x1F;
constexpr int kIndexF2 = 0x3C;

// The open window and what a user sees and touches on it.
struct Window {
  // Opens the window through the same command as the menu, then finds it by its object name. The
  // fixture has to outlive this object, and the dialog pointer is good only until a closed
  // window's deletion is carried out.
  explicit Window(Fixture& fixture) : f(fixture) {
    f.window->RunCommand(kKeyboardCustomisation);
    dialog = f.window->findChild<QDialog*>("KORVANEKEYBCUSTOMISATION");
  }

  QPushButton* Button(const char* name) const { return dialog->findChild<QPushButton*>(name); }
  QPushButton* Key(int code) const { return dialog->findChild<QPushButton*>(KeyButtonName(code)); }
  void Click(int code) const { Key(code)->click(); }
  QString Field(const char* name) const { return dialog->findChild<QLineEdit*>(name)->text(); }
  // The order is machine key code, PC key code, PC key name. Both codes are in hexadecimal, and a
  // leading 1 in the PC code marks an extended key: code 54 driven by Up reads 36, 148, Up.
  QStringList Fields() const { return {Field("machineKeyCode"), Field("pcKeyCode"), Field("pcKeyName")}; }
  QString Title(const char* group) const { return dialog->findChild<QGroupBox*>(group)->title(); }

  // A PC key pressed while the window has the focus.
  void Press(int inputCode, int qtKey = 0, bool autoRepeat = false) const {
    // The native scan code carries the Linux input code plus an offset, which is how the window
    // can tell physical keys apart, such as right Shift from left. The Qt key may stay 0 where
    // only the physical key matters.
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, inputCode + kNativeOffset, 0, 0, QString(), autoRepeat);
    // sendEvent delivers straight to the dialog and returns once it is handled, so the map, the
    // fields and any box can be checked right after Press.
    QCoreApplication::sendEvent(dialog, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, inputCode + kNativeOffset, 0, 0);
    QCoreApplication::sendEvent(dialog, &release);
  }

  // Empty means that no key is selected. A plain 0 could not say so, because 0 is the code of a
  // real machine key.
  std::optional<int> Selection() const { return f.window->keyboardCustomisation()->Selection(); }

  // Looks at every button instead of stopping at the first checked one, so a key that failed to
  // pop out when another was selected shows up as a second entry.
  std::vector<int> CheckedKeys() const {
    std::vector<int> checked;
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->isChecked()) checked.push_back(KeyButtonCode(button->objectName()));
    return checked;
  }

  Fixture& f;
  QDialog* dialog = nullptr;
};

// Lets a closed window finish its deletion, as the event loop would.
void SettleClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A file that does not exist gives an empty vector, the same as an empty file, so callers that
// need a saved map check for that first.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Puts a map in the form ReadFile returns. Comparing the two directly means that korvane.key is
// expected to hold the map's entries and nothing else.
std::vector<uint8_t> Bytes(const KeyMap& map) { return {map.begin(), map.end()}; }

// One enabled action is enough for true, so it is the false result that says something about both.
bool MenuEnabled(Fixture& f) {
  return f.window->Action(kSettings)->isEnabled() || f.window->Action(kKeyboardCustomisation)->isEnabled();
}

}  // namespace

// Each case starts from its own Fixture, and a Window is opened on it. Keys sent through
// Window::Press go to the customisation window, while Fixture::Press goes to the main window and
// so shows what the machine would receive.
class KeyboardCustomisationTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The map is searched from the lowest index up: with code 5 at both 0x01 and 0x12, the fields
  // show 001, Esc. Entries at scan code 0, plain or extended, do not count as a PC key.
  void FieldsShowThePcKeyThatDrivesTheSelectedKey() {
    struct Case {
      const char* name;
      std::function<void(KeyMap&)> prepare;
      int code;
      QStringList fields;
    } cases[] = {
        {"a letter", nullptr, 17, {"11", "010", "Q"}},
        {"CONTROL", nullptr, 48, {"30", "01d", "Ctrl"}},
        {"an arrow, an extended key", nullptr, 54, {"36", "148", "Up"}},
        {"stick 0 fire on keypad Enter", nullptr, 68, {"44", "11c", "Keypad Enter"}},
        {"stick 1 up on keypad /", nullptr, 80, {"50", "135", "Keypad /"}},
        {"no PC key", [](KeyMap& m) { m[kIndexE] = kNoKey; }, kCodeE, {"05", "000", Row(kMessageNotEmulated)}},
        {"only the extended scan code 0", [](KeyMap& m) { m[kIndexE] = kNoKey; m[0x80] = kCodeE; }, kCodeE,
         {"05", "000", Row(kMessageNotEmulated)}},
        {"only scan code 0", [](KeyMap& m) { m[kIndexE] = kNoKey; m[0x00] = kCodeE; }, kCodeE,
         {"05", "000", Row(kMessageNotEmulated)}},
        {"a PC key without a name", [](KeyMap& m) { m[kIndexE] = kNoKey; m[0x79] = kCodeE; }, kCodeE,
         {"05", "079", Row(kMessageKeyTextUnknown)}},
        {"the first of two PC keys", [](KeyMap& m) { m[0x01] = kCodeE; }, kCodeE, {"05", "001", "Esc"}},
    };
    Fixture f(true, kMc10);
    Window w(f);
    QCOMPARE(w.Fields(), QStringList({"", "", ""}));
    for (const Case& c : cases) {
      // All rows share one window, so the default map is put back first. Otherwise the E key freed
      // by one row would still be missing in the next.
      f.m().keyMap = DefaultKeyMap();
      // Rows without a change leave prepare empty, and calling an empty std::function would throw.
      if (c.prepare) c.prepare(f.m().keyMap);
      // The last five rows all click E. A click on the key already selected must therefore keep it
      // selected and read the map again, not switch it off.
      w.Click(c.code);
      QVERIFY2(w.Fields() == c.fields, c.name);
      QVERIFY2(w.CheckedKeys() == std::vector<int>{c.code}, c.name);
    }
  }

  void ThePressedPcKeyTakesTheSelectedKeyAtOnce() {
    Fixture f;
    Window w(f);
    w.Click(kCodeE);
    w.Press(KEY_F2, Qt::Key_F2);
    QCOMPARE(f.m().keyMap[kIndexF2], kCodeE);
    // The assignment moves the key rather than adding a second one: the entry that drove E until
    // now is freed.
    QCOMPARE(f.m().keyMap[kIndexE], kNoKey);
    QCOMPARE(w.Fields(), QStringList({"05", "03c", "F2"}));
    // F2 drives nothing in the default map, so there is no machine key to lose and nothing to ask.
    QVERIFY(f.boxes->shown.empty());
    QVERIFY2(!f.MachineKeyDown(kCodeE), "keys pressed in the window never reach the machine");
    // The main window's keys follow the new map without saving it.
    f.Press(Qt::Key_F2, KEY_F2);
    QVERIFY(f.MachineKeyDown(kCodeE));
    f.Release(Qt::Key_F2, KEY_F2);
    // F2 and E stand for the same machine key here. The F2 press has to be over before E is tried,
    // or the key still being down would look like E's doing.
    f.RunUntilKeysSeen();
    f.Press(Qt::Key_E, KEY_E);
    QVERIFY(!f.MachineKeyDown(kCodeE));
  }

  // The two entries tell the outcome apart. After OK, index 0x1F holds code 1 and 0x1E is free;
  // after Cancel they hold 19 and 1 as before. The question has to name the machine key that would
  // be lost, S, not the one selected.
  void APcKeyInUseAsksFirst() {
    struct Case {
      const char* name;
      int language;
      bool answer;
      int entryS, entryA;
      const char* text;
    } cases[] = {
        {"OK moves the key", kFrench, true, kCodeA, kNoKey,
         "Cette touche du PC est déjà utilisée. Si vous répondez OK, la touche S de la machine ne sera plus émulée."},
        {"Cancel leaves both as they were", kEnglish, false, kCodeS, kCodeA,
         "This PC key is already in use. If you click OK, the machine's S key will no longer be emulated."},
    };
    for (const Case& c : cases) {
      Fixture f(true, kMc10);
      f.m().settings.language = c.language;
      Window w(f);
      // The answer must be in place before the key press, because the box is shown and answered
      // while Press is still running.
      f.boxes->confirmAnswer = c.answer;
      w.Click(kCodeA);
      w.Press(KEY_S, Qt::Key_S);
      QVERIFY2(f.boxes->shown.size() == 1, c.name);
      QCOMPARE(f.LastCaption(), Row(kMessageConfirmationCaption, c.language));
      QCOMPARE(f.LastText(), QString::fromUtf8(c.text));
      QVERIFY2(f.m().keyMap[kIndexS] == c.entryS, c.name);
      QVERIFY2(f.m().keyMap[kIndexA] == c.entryA, c.name);
      // The selected key is still A, so its PC code reads 01f once it has moved to S, and 01e if
      // it stayed.
      QVERIFY2(w.Fields()[1] == (c.answer ? "01f" : "01e"), c.name);
    }
  }

  // Without a selection there is no key to assign, so a press only clears the entry of that PC
  // key. The question comes only if the entry was in use.
  void WithNoKeySelectedAPressFreesThePcKey() {
    struct Case {
      const char* name;
      int index;
      bool answer;
      size_t questions;
      int entry;
    } cases[] = {
        {"in use, OK", kIndexS, true, 1, kNoKey},
        {"in use, Cancel", kIndexS, false, 1, kCodeS},
        {"already free", kIndexF2, true, 0, kNoKey},
    };
    for (const Case& c : cases) {
      Fixture f;
      Window w(f);
      f.boxes->confirmAnswer = c.answer;
      w.Press(c.index == kIndexS ? KEY_S : KEY_F2);
      QVERIFY2(f.boxes->shown.size() == c.questions, c.name);
      QVERIFY2(f.m().keyMap[c.index] == c.entry, c.name);
      // Puts the one entry under test back to its default in a copy. If the copy then equals the
      // whole default map, no other entry was touched.
      KeyMap others = f.m().keyMap;
      others[c.index] = DefaultKeyMap()[c.index];
      QVERIFY2(others == DefaultKeyMap(), c.name);
    }
  }

  // S is in use, but by the very key that is selected. Nothing would be lost, so the question for
  // a taken key must not appear.
  void ThePcKeyOfTheSelectedKeyChangesNothing() {
    Fixture f;
    Window w(f);
    w.Click(kCodeS);
    w.Press(KEY_S, Qt::Key_S);
    QVERIFY(f.boxes->shown.empty());
    QVERIFY(f.m().keyMap == DefaultKeyMap());
  }

  // Enter is a key to assign here, not the window's own; right Shift keeps
  // its own place.
  void EveryKeyIsAssignedLikeAnyOther() {
    struct Case {
      const char* name;
      int input;
      int qtKey;
      int index;
    } cases[] = {
        {"Enter", KEY_ENTER, Qt::Key_Return, 0x1C},
        {"right Shift", KEY_RIGHTSHIFT, Qt::Key_Shift, 0x36},
    };
    for (const Case& c : cases) {
      Fixture f;
      Window w(f);
      w.Click(kCodeE);
      w.Press(c.input, c.qtKey);
      QVERIFY2(f.m().keyMap[c.index] == kCodeE, c.name);
      // In an ordinary dialog Enter would press the default button and close it, so the window has
      // to take the key before that happens.
      QVERIFY2(w.dialog->isVisible(), c.name);
      // The selection outlasts the assignment, so another PC key can be tried without clicking
      // again.
      QVERIFY2(w.Selection() == kCodeE, c.name);
      QVERIFY2(!f.window->controller().Paused(), c.name);
    }
  }

  // Tab (fast-forward), Esc, Pause and the other keys of Korvane's commands
  // never reach the machine: the window says so and assigns nothing, and
  // neither closes nor loses the selected key.
  void KorvanesOwnKeysAreRefusedWithABox_data() {
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<QString>("name");
    // The casts give each value the exact type of its column. A Qt::Key passed as it is would not
    // match a column declared as int.
    QTest::newRow("Tab") << int(KEY_TAB) << int(Qt::Key_Tab) << "Tab";
    QTest::newRow("Esc") << int(KEY_ESC) << int(Qt::Key_Escape) << "Esc";
    QTest::newRow("Pause") << int(KEY_PAUSE) << int(Qt::Key_Pause) << "Pause";
    QTest::newRow("F12") << int(KEY_F12) << int(Qt::Key_F12) << "F12";
  }
  void KorvanesOwnKeysAreRefusedWithABox() {
    QFETCH(int, input);
    QFETCH(int, qtKey);
    QFETCH(QString, name);
    Fixture f;
    Window w(f);
    const KeyMap before = f.m().keyMap;
    w.Click(kCodeE);
    w.Press(input, qtKey);
    QVERIFY(f.m().keyMap == before);
    QCOMPARE(f.LastCaption(), Row(kMessageWarningCaption));
    // The message has a %s where the window puts the PC key's name, so the box must name the key
    // that was pressed.
    QCOMPARE(f.LastText(), Row(kMessageKeyKeptByKorvane).replace("%s", name));
    QVERIFY(w.dialog->isVisible());
    QVERIFY(w.Selection() == kCodeE);
  }

  // The keys the main window keeps from the machine are not assigned.
  void SystemKeysAreNotAssigned() {
    struct Case {
      const char* name;
      int input;
      int qtKey;
      Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"Alt", KEY_LEFTALT, Qt::Key_Alt, Qt::NoModifier},
        {"F10", KEY_F10, Qt::Key_F10, Qt::NoModifier},
        {"F2 with Alt", KEY_F2, Qt::Key_F2, Qt::AltModifier},
    };
    for (const Case& c : cases) {
      Fixture f;
      Window w(f);
      w.Click(kCodeE);
      // Built by hand because Window::Press sends no modifiers. F2 alone can be assigned, so in
      // the last row it is Alt that makes the difference.
      QKeyEvent press(QEvent::KeyPress, c.qtKey, c.modifiers, c.input + kNativeOffset, 0, 0);
      QCoreApplication::sendEvent(w.dialog, &press);
      QVERIFY2(f.m().keyMap == DefaultKeyMap(), c.name);
      QVERIFY2(w.Fields()[1] == "012", c.name);
    }
  }

  // The window can store a machine key at right Shift's own index, 0x36, but the main window
  // handles right Shift by left Shift's entry, 0x2A. The machine's Shift therefore goes down, and
  // E does not.
  void RightShiftStillDrivesTheMachineShift() {
    Fixture f;
    Window w(f);
    w.Click(kCodeE);
    w.Press(KEY_RIGHTSHIFT, Qt::Key_Shift);
    QCOMPARE(f.m().keyMap[0x2A], kCodeShift);
    f.Press(Qt::Key_Shift, KEY_RIGHTSHIFT);
    QVERIFY(f.MachineKeyDown(kCodeShift));
    QVERIFY(!f.MachineKeyDown(kCodeE));
  }

  void AHeldKeyAsksOnce() {
    Fixture f;
    Window w(f);
    // Cancel keeps S in use, so a repeat treated as a new press would ask a second time. After OK
    // the key would already belong to A, and the test could not fail.
    f.boxes->confirmAnswer = false;
    w.Click(kCodeA);
    w.Press(KEY_S, Qt::Key_S);
    w.Press(KEY_S, Qt::Key_S, true);
    QCOMPARE(f.boxes->shown.size(), size_t{1});
  }

  void AJoystickDirectionOnAnArrowKey() {
    Fixture f;
    Window w(f);
    w.Click(kStick1Left);
    QCOMPARE(w.Fields(), QStringList({"52", "047", "Keypad 7"}));
    w.Press(KEY_LEFT, Qt::Key_Left);
    QVERIFY2(f.LastText().contains("touche < de la machine"), qPrintable(f.LastText()));  // the machine's left arrow gives it up
    // The fixture answers OK unless told otherwise, so the entry passes from the machine's left
    // arrow, 51, to the stick, 82.
    QCOMPARE(f.m().keyMap[0xCB], kStick1Left);
    QCOMPARE(w.Fields(), QStringList({"52", "14b", "Left"}));
    // Only the entry of the PC key that was pressed changes hands. The machine's left arrow loses
    // Left but keeps its other PC key.
    QCOMPARE(f.m().keyMap[0x0E], kCodeLeft);  // Backspace still deletes
    f.Press(Qt::Key_Left, KEY_LEFT);
    QVERIFY(f.MachineKeyDown(kStick1Left));
    QVERIFY(!f.MachineKeyDown(kCodeLeft));
  }

  // Default values acts at once in memory; the file changes only with OK.
  void DefaultValuesRestoreTheMapAndOnlyOkWritesIt() {
    struct Case {
      const char* name;
      const char* closeButton;
      bool savedDefaults;
    } cases[] = {
        {"then Cancel", "cancel", false},
        {"then OK", "ok", true},
    };
    for (const Case& c : cases) {
      Fixture f;
      const std::string path = f.directory.Path("korvane.key");
      {
        // This first window saves an edited map, so that there is a file whose contents differ
        // from the defaults.
        Window w(f);
        w.Click(kCodeE);
        w.Press(KEY_F2, Qt::Key_F2);
        w.Button("ok")->click();
      }
      // The closed dialog stays a child of the main window until its deletion is delivered, and
      // the next Window looks its dialog up by the same object name.
      SettleClosedWindows();
      const std::vector<uint8_t> edited = ReadFile(path);
      // The later checks tell the saved edit from the defaults, so they would prove nothing if the
      // file were missing or equal to the default map.
      QVERIFY2(!edited.empty() && edited != Bytes(DefaultKeyMap()), c.name);
      Window w(f);
      w.Click(kCodeS);
      w.Button("defaults")->click();
      QVERIFY2(f.m().keyMap == DefaultKeyMap(), c.name);
      QVERIFY2(ReadFile(path) == edited, c.name);  // nothing written or deleted yet
      QVERIFY2(w.CheckedKeys().empty(), c.name);
      QVERIFY2(!w.Selection(), c.name);
      QVERIFY2(w.Fields() == QStringList({"", "", ""}), c.name);
      w.Button(c.closeButton)->click();
      QVERIFY2(ReadFile(path) == (c.savedDefaults ? Bytes(DefaultKeyMap()) : edited), c.name);
      f.window->controller().HardReset();
      // The hard reset reads the map from the file again. After Cancel, memory held the defaults
      // but the file still held F2 for E, so the edit comes back.
      QVERIFY2(Bytes(f.m().keyMap) == (c.savedDefaults ? Bytes(DefaultKeyMap()) : edited), c.name);
    }
  }

  // OK keeps the map for the next hard reset; Cancel keeps it in memory
  // only, until then.
  void TheMapLastsUntilTheNextHardResetUnlessSaved() {
    struct Case {
      const char* name;
      const char* closeButton;
      bool saved;
    } cases[] = {
        {"OK", "ok", true},
        {"Cancel", "cancel", false},
        {"the close box", nullptr, false},
    };
    for (const Case& c : cases) {
      Fixture f;
      const std::string path = f.directory.Path("korvane.key");
      Window w(f);
      w.Click(kCodeE);
      w.Press(KEY_F2, Qt::Key_F2);
      const KeyMap edited = f.m().keyMap;
      // A null name stands for closing the window without either button, which has to behave like
      // Cancel.
      if (c.closeButton)
        w.Button(c.closeButton)->click();
      else
        w.dialog->close();
      SettleClosedWindows();
      QVERIFY2(!f.window->findChild<QDialog*>("KORVANEKEYBCUSTOMISATION"), c.name);
      QVERIFY2(f.m().keyMap == edited, c.name);
      QVERIFY2(std::filesystem::exists(path) == c.saved, c.name);
      if (c.saved) QVERIFY2(ReadFile(path) == Bytes(edited), c.name);
      // Spoils the map in memory, so that the next check passes only if the reset really loads
      // one. Otherwise the saved case would pass with the edit simply left in place.
      f.m().keyMap.fill(0);
      f.window->controller().HardReset();
      // With no korvane.key to read, the reset falls back on the default map.
      QVERIFY2(f.m().keyMap == (c.saved ? edited : DefaultKeyMap()), c.name);
    }
  }

  void TheMenuStaysGrayedWhileTheWindowIsOpen() {
    // The type is spelled out because a list that mixes strings of different lengths with nullptr
    // gives the compiler no single type to deduce.
    for (const char* closeButton : std::initializer_list<const char*>{"ok", "cancel", nullptr}) {
      Fixture f;
      QVERIFY(MenuEnabled(f));
      Window w(f);
      QVERIFY(!f.window->Action(kSettings)->isEnabled());
      QVERIFY(!f.window->Action(kKeyboardCustomisation)->isEnabled());
      f.window->RefreshMenuState();  // the main window refreshes it for its own reasons
      QVERIFY(!MenuEnabled(f));
      if (closeButton)
        w.Button(closeButton)->click();
      else
        w.dialog->close();
      // Checked without SettleClosedWindows, so the menu must come back at the close itself and
      // not wait until the window is deleted.
      QVERIFY(f.window->Action(kSettings)->isEnabled());
      QVERIFY(f.window->Action(kKeyboardCustomisation)->isEnabled());
    }
  }

  void TheCommandAgainReinitialisesTheOpenWindow() {
    Fixture f(true, kMc10);
    Window w(f);
    w.Click(kCodeE);
    f.m().settings.machineType = kAlice32;
    f.window->RunCommand(kKeyboardCustomisation);
    QCOMPARE(f.window->findChildren<QDialog*>("KORVANEKEYBCUSTOMISATION").size(), 1);
    // The same dialog must be reused, not replaced by a new one, which also keeps w's pointer good
    // for the checks below.
    QCOMPARE(f.window->findChild<QDialog*>("KORVANEKEYBCUSTOMISATION"), w.dialog);
    QVERIFY(!w.Selection());
    QVERIFY(w.CheckedKeys().empty());
    QCOMPARE(w.Fields(), QStringList({"", "", ""}));
    // Key 17 read Q when the window opened on the MC-10. Reading A now shows that the legends were
    // redone for the Alice chosen meanwhile.
    QCOMPARE(w.Key(17)->text(), QString("A"));
    // With nothing selected a press frees the PC key.
    w.Press(KEY_E, Qt::Key_E);
    QCOMPARE(f.m().keyMap[kIndexE], kNoKey);
  }

  void LegendsAndCaptionFollowTheMachine() {
    struct Case {
      int machineType;
      const char* caption;
      const char* codeLabel;
      const char* legends[7];  // keys 17, 23, 1, 26, 43, 13, 47
    } cases[] = {
        {kMc10, "Clavier MC10 QWERTY", "Scancode MC10", {"Q", "W", "A", "Z", ";", "M", "/"}},
        {kAlice4K, "Clavier Alice AZERTY", "Scancode Alice", {"A", "Z", "Q", "W", "M", "/", ";"}},
        {kDefaultMachineType, "Clavier Alice AZERTY", "Scancode Alice", {"A", "Z", "Q", "W", "M", "/", ";"}},
        {kMc10 + 8, "Clavier MC10 QWERTY", "Scancode MC10", {"Q", "W", "A", "Z", ";", "M", "/"}},
    };
    // These are keys whose legends differ between the two layouts, in the same order as the
    // legends in each row. Key 43, for example, reads ; on the MC-10 and M on the Alice.
    const int keys[7] = {17, 23, 1, 26, 43, 13, 47};
    for (const Case& c : cases) {
      Fixture f(true, c.machineType);
      Window w(f);
      QCOMPARE(w.dialog->windowTitle(), QString::fromUtf8(c.caption));
      QCOMPARE(w.dialog->findChild<QLabel*>("machineKeyCodeLabel")->text(), QString::fromUtf8(c.codeLabel));
      for (int k = 0; k < 7; ++k) QCOMPARE(w.Key(keys[k])->text(), QString::fromUtf8(c.legends[k]));
      // The rest of the keyboard reads alike on both machines.
      QCOMPARE(w.Key(50)->text(), QString("Brk"));
      QCOMPARE(w.Key(30)->text(), QString("Ent"));
    }
  }

  void EveryMachineKeyHasItsButton() {
    Fixture f;
    Window w(f);
    std::vector<int> codes;
    for (QPushButton* button : w.dialog->findChildren<QPushButton*>()) {
      const int code = KeyButtonCode(button->objectName());
      // OK, Cancel and the defaults button are push buttons too. Their names give a negative code,
      // which keeps them out of the list.
      if (code >= 0) codes.push_back(code);
    }
    // findChildren returns the buttons in the order of the widget tree. Sorting allows an exact
    // comparison, in which a missing, extra or doubled button fails.
    std::sort(codes.begin(), codes.end());
    std::vector<int> expected;
    // Codes 27, 28, 29 and 49 have no button, which leaves 52 keyboard keys. The two sticks add
    // five each, 62 in all.
    for (int code = 0; code <= 55; ++code)
      if (code <= 26 || (code >= 30 && code != 49)) expected.push_back(code);
    for (int stick : {64, 80})
      for (int k = 0; k < 5; ++k) expected.push_back(stick + k);
    QCOMPARE(codes, expected);
  }

  void TextsFollowTheLanguage() {
    struct Case {
      int language;
      const char* caption;
      QStringList texts;  // the code label, the three groups, stick 0's five keys, the two help lines, the buttons
    } cases[] = {
        {kFrench,
         "Clavier Alice AZERTY",
         {"Scancode Alice", "clavier", "manette 0", "manette 1", "haut", "bas", "gauche", "droite", "¤",
          "Pour changer la configuration : cliquez sur la touche Alice, puis tapez la touche correspondante du PC",
          "N'utilisez ni les touches spéciales du système, ni les raccourcis de Korvane Échap et Pause",
          "Valeurs par défaut", "Annuler", "OK"}},
        {kEnglish,
         "Alice AZERTY keyboard",
         {"Alice scancode", "keyboard", "joystick #0", "joystick #1", "up", "down", "left", "right", "¤",
          "To change the keyboard map: click the Alice key, then press the corresponding PC key",
          "Use neither the system's special keys nor Korvane's shortcuts Esc and Pause", "Default values", "Cancel",
          "OK"}},
    };
    Fixture f;
    Window w(f);
    // Without a PC key for E, the name field shows a translated message instead of a key name, so
    // it can reveal whether the fields follow the language.
    f.m().keyMap[kIndexE] = kNoKey;
    w.Click(kCodeE);
    for (const Case& c : cases) {
      f.m().settings.language = c.language;
      // The window stays open through both languages, so its texts have to change in place. The
      // key selected before the loop must stay selected, or the name field would be empty.
      f.window->ApplyLanguage();
      QCOMPARE(w.dialog->windowTitle(), QString::fromUtf8(c.caption));
      auto label = [&](const char* n) { return w.dialog->findChild<QLabel*>(n)->text(); };
      const QStringList texts = {label("machineKeyCodeLabel"), w.Title("keyboardGroup"), w.Title("stick0Group"),
                                 w.Title("stick1Group"), w.Key(64)->text(), w.Key(65)->text(), w.Key(66)->text(),
                                 w.Key(67)->text(), w.Key(68)->text(), label("howTo"), label("avoid"),
                                 w.Button("defaults")->text(), w.Button("cancel")->text(), w.Button("ok")->text()};
      QCOMPARE(texts, c.texts);
      QCOMPARE(w.Key(80)->text(), c.texts[4]);  // stick 1 reads like stick 0
      QCOMPARE(w.Field("pcKeyName"), Row(kMessageNotEmulated, c.language));  // the fields follow too
      // The code field is announced by the same words as the label beside it, so it has to change
      // with the language and the machine as well.
      QCOMPARE(w.dialog->findChild<QLineEdit*>("machineKeyCode")->accessibleName(), c.texts[0]);
      QCOMPARE(w.dialog->findChild<QLineEdit*>("pcKeyCode")->accessibleName(), QString("PC"));
    }
    // The MC-10's window speaks of MC-10 keys.
    f.m().settings.machineType = 0;
    // The loop ended in English and the language is not changed again, so only the machine's name
    // differs from the help line checked last.
    f.window->ApplyLanguage();
    QCOMPARE(w.dialog->findChild<QLabel*>("howTo")->text(),
             QString("To change the keyboard map: click the MC-10 key, then press the corresponding PC key"));
  }
};

// Widgets need a QApplication, which this macro creates before it runs the tests. The moc include
// below it is needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(KeyboardCustomisationTest)
#include "keyboard_customisation_test.moc"
