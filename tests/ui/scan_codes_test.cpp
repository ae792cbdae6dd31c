// Linux key codes to set-1 scan words, and on through the library's key
// index to the default key map.
#include <linux/input-event-codes.h>

#include <QtTest>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "devices/keyboard.h"
#include "ui/scan_codes.h"

namespace korvane::ui {

namespace {
// Checks the translation of key codes in two steps. Tables of cases pin single results of the two
// conversion functions, with -1 for input that gives no key. Two sweeps over the Linux codes 0 to
// 255 then carry each valid word on through PcKeyIndex, one to compare it with the default key
// map, the other to find codes that end on the same index. The tests share no state, so they can
// run in any order.
constexpr int kExtended = kExtendedKeyFlag;
}

class ScanCodesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Several pairs of keys share a low byte and differ only in the flag: KEY_KP7 gives 0x47 and
  // KEY_HOME 0x47 | kExtended. NumLock and Pause are such a pair on 0x45, and it is NumLock that
  // carries the flag. The last rows lie outside the known keys, on both sides, and must give -1
  // like a code without a key.
  void linuxKeysGiveSetOneWords_data() {
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("word");
    const std::vector<std::pair<const char*, std::pair<int, int>>> cases = {
        {"Esc", {KEY_ESC, 0x01}},
        {"1", {KEY_1, 0x02}},
        {"0", {KEY_0, 0x0B}},
        {"Backspace", {KEY_BACKSPACE, 0x0E}},
        {"Q", {KEY_Q, 0x10}},
        {"P", {KEY_P, 0x19}},
        {"Enter", {KEY_ENTER, 0x1C}},
        {"left Ctrl", {KEY_LEFTCTRL, 0x1D}},
        {"A", {KEY_A, 0x1E}},
        {"L", {KEY_L, 0x26}},
        {"left Shift", {KEY_LEFTSHIFT, 0x2A}},
        {"Z", {KEY_Z, 0x2C}},
        {"M", {KEY_M, 0x32}},
        {"/", {KEY_SLASH, 0x35}},
        {"right Shift", {KEY_RIGHTSHIFT, 0x36}},
        {"Space", {KEY_SPACE, 0x39}},
        {"F1", {KEY_F1, 0x3B}},
        {"F10", {KEY_F10, 0x44}},
        {"NumLock", {KEY_NUMLOCK, 0x45 | kExtended}},
        {"Scroll Lock", {KEY_SCROLLLOCK, 0x46}},
        {"keypad 7", {KEY_KP7, 0x47}},
        {"keypad 5", {KEY_KP5, 0x4C}},
        {"keypad +", {KEY_KPPLUS, 0x4E}},
        {"keypad .", {KEY_KPDOT, 0x53}},
        {"ISO extra key", {KEY_102ND, 0x56}},
        {"F11", {KEY_F11, 0x57}},
        {"F12", {KEY_F12, 0x58}},
        {"keypad Enter", {KEY_KPENTER, 0x1C | kExtended}},
        {"right Ctrl", {KEY_RIGHTCTRL, 0x1D | kExtended}},
        {"keypad /", {KEY_KPSLASH, 0x35 | kExtended}},
        {"Print Screen", {KEY_SYSRQ, 0x37 | kExtended}},
        {"right Alt", {KEY_RIGHTALT, 0x38 | kExtended}},
        {"Home", {KEY_HOME, 0x47 | kExtended}},
        {"Up", {KEY_UP, 0x48 | kExtended}},
        {"Page Up", {KEY_PAGEUP, 0x49 | kExtended}},
        {"Left", {KEY_LEFT, 0x4B | kExtended}},
        {"Right", {KEY_RIGHT, 0x4D | kExtended}},
        {"End", {KEY_END, 0x4F | kExtended}},
        {"Down", {KEY_DOWN, 0x50 | kExtended}},
        {"Page Down", {KEY_PAGEDOWN, 0x51 | kExtended}},
        {"Insert", {KEY_INSERT, 0x52 | kExtended}},
        {"Delete", {KEY_DELETE, 0x53 | kExtended}},
        {"Pause", {KEY_PAUSE, 0x45}},
        {"left Windows", {KEY_LEFTMETA, 0x5B | kExtended}},
        {"right Windows", {KEY_RIGHTMETA, 0x5C | kExtended}},
        {"Menu", {KEY_COMPOSE, 0x5D | kExtended}},
        {"keypad =", {KEY_KPEQUAL, 0x59}},
        {"keypad ,", {KEY_KPCOMMA, 0x7E}},
        {"Ro", {KEY_RO, 0x73}},
        {"Yen", {KEY_YEN, 0x7D}},
        {"Henkan", {KEY_HENKAN, 0x79}},
        {"Muhenkan", {KEY_MUHENKAN, 0x7B}},
        {"F13", {KEY_F13, 0x64}},
        {"F23", {KEY_F23, 0x6E}},
        {"F24", {KEY_F24, 0x76}},
        {"Mute", {KEY_MUTE, 0x20 | kExtended}},
        {"no key", {KEY_RESERVED, -1}},
        {"unassigned code 84", {84, -1}},
        {"Linefeed", {KEY_LINEFEED, -1}},
        {"Macro", {KEY_MACRO, -1}},
        {"negative", {-1, -1}},
        {"past X11's key codes", {KEY_F24 + 200, -1}},
        {"far beyond", {KEY_MAX, -1}},
    };
    // The values are streamed in the order of the addColumn calls, Linux code first, and the name
    // is what a failure reports.
    for (const auto& [name, c] : cases) QTest::newRow(name) << c.first << c.second;
  }
  void linuxKeysGiveSetOneWords() {
    QFETCH(int, input);
    QFETCH(int, word);
    QCOMPARE(ScanWordFromLinuxKeyCode(input), word);
  }

  // The inputs are a Linux code plus 8: KEY_ESC is 1 and comes in as 9, KEY_ENTER is 28 and comes
  // in as 36.
  void nativeScanCodesAreLinuxCodesPlusEight_data() {
    QTest::addColumn<quint32>("native");
    QTest::addColumn<int>("word");
    QTest::newRow("Esc") << quint32{9} << 0x01;
    QTest::newRow("Return") << quint32{36} << 0x1C;
    QTest::newRow("keypad Enter") << quint32{104} << (0x1C | kExtended);
    QTest::newRow("Up") << quint32{111} << (0x48 | kExtended);
    QTest::newRow("right Shift") << quint32{62} << 0x36;
    // 0 and 7 lie below the offset, where an unsigned subtraction of 8 would wrap round to a huge
    // number. 8 leaves code 0, which is KEY_RESERVED and no key either.
    QTest::newRow("reserved 0") << quint32{0} << -1;
    QTest::newRow("reserved 7") << quint32{7} << -1;
    QTest::newRow("8, evdev 0") << quint32{8} << -1;
    QTest::newRow("huge") << quint32{0xFFFFFFFF} << -1;
  }
  void nativeScanCodesAreLinuxCodesPlusEight() {
    QFETCH(quint32, native);
    QFETCH(int, word);
    QCOMPARE(ScanWordFromNativeScanCode(native), word);
  }

  // Every PC key the default map gives a machine key must be reachable
  // from some Linux key, or a key (or joystick direction) could never be
  // pressed on this desktop.
  void everyDefaultMappedKeyCanBeTyped() {
    std::set<int> reachable;
    for (int input = 0; input < 256; ++input) {
      const int word = ScanWordFromLinuxKeyCode(input);
      // Negative words mean no key and must not reach PcKeyIndex.
      if (word >= 0) reachable.insert(PcKeyIndex(word));
    }
    const KeyMap& defaults = DefaultKeyMap();
    for (int index = 0; index < 256; ++index) {
      if (defaults[index] == kNoKey) continue;
      QVERIFY2(reachable.count(index), qPrintable(QString("PC key index 0x%1").arg(index, 2, 16, QChar('0'))));
    }
  }

  // Distinct keys stay distinct in the key map, apart from the folds the
  // keyboard makes on purpose: right Shift acts as left Shift, and F24
  // shares its code with Zenkaku/Hankaku on PC keyboards.
  void onlyKnownKeysShareAKeyIndex() {
    // The map sorts by index and the loop appends codes in rising order, so the groups come out in
    // one fixed order and can be compared as a whole.
    std::map<int, std::vector<int>> inputsByIndex;
    for (int input = 0; input < 256; ++input) {
      const int word = ScanWordFromLinuxKeyCode(input);
      if (word >= 0) inputsByIndex[PcKeyIndex(word)].push_back(input);
    }
    std::vector<std::vector<int>> shared;
    for (const auto& [index, inputs] : inputsByIndex) {
      if (inputs.size() > 1) shared.push_back(inputs);
    }
    const std::vector<std::vector<int>> expected = {{KEY_LEFTSHIFT, KEY_RIGHTSHIFT},
                                                    {KEY_ZENKAKUHANKAKU, KEY_F24}};
    // An exact comparison: a new collision fails, and so does the loss of one of the two intended
    // ones.
    QCOMPARE(shared, expected);
  }
};

}  // namespace korvane::ui

// No application object is made, which is enough for plain functions; a test that creates a widget
// would need QTEST_MAIN.
QTEST_APPLESS_MAIN(korvane::ui::ScanCodesTest)
#include "scan_codes_test.moc"
