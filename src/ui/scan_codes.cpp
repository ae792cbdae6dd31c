#include "ui/scan_codes.h"

#include <linux/input-event-codes.h>

#include <QKeyEvent>
#include <array>
#include <cstdint>

namespace korvane::ui {

namespace {

// A run of consecutive input codes whose set-1 codes are consecutive too.
struct KeyRun {
  int firstInput;
  int lastInput;
  int firstSet1;
  bool extended;
};

constexpr KeyRun Plain(int input, int set1) { return {input, input, set1, false}; }
constexpr KeyRun Extended(int input, int set1) { return {input, input, set1, true}; }
constexpr KeyRun PlainRun(int firstInput, int lastInput, int firstSet1) {
  return {firstInput, lastInput, firstSet1, false};
}

// Every key with a set-1 code. The extended ones are those a PC keyboard
// sends behind an 0xE0 prefix. Where Windows reports a key differently from
// its raw bytes (NumLock, Pause), the table follows Windows, since the key
// map is indexed the way Windows key messages name the keys.
constexpr KeyRun kKeyRuns[] = {
    // Esc, the digit row, the letters, Ctrl, Shifts, Alt, Space, Caps Lock,
    // keypad *, F1..F10: the input codes were laid out as the set-1 codes.
    // Right Shift stays 0x36; the key map folds it onto left Shift itself.
    PlainRun(KEY_ESC, KEY_F10, 0x01),
    // Its raw bytes are plain 0x45, but Windows flags NumLock extended and
    // gives plain 0x45 to Pause.
    Extended(KEY_NUMLOCK, 0x45),
    // Scroll Lock, then keypad 7 8 9 - 4 5 6 + 1 2 3 0 .
    PlainRun(KEY_SCROLLLOCK, KEY_KPDOT, 0x46),
    Plain(KEY_ZENKAKUHANKAKU, 0x76),
    Plain(KEY_102ND, 0x56),  // the key beside left Shift on ISO keyboards
    Plain(KEY_F11, 0x57),
    Plain(KEY_F12, 0x58),
    Plain(KEY_RO, 0x73),
    Plain(KEY_KATAKANA, 0x78),
    Plain(KEY_HIRAGANA, 0x77),
    Plain(KEY_HENKAN, 0x79),
    Plain(KEY_KATAKANAHIRAGANA, 0x70),
    Plain(KEY_MUHENKAN, 0x7B),
    Plain(KEY_KPJPCOMMA, 0x5C),
    Extended(KEY_KPENTER, 0x1C),
    Extended(KEY_RIGHTCTRL, 0x1D),
    Extended(KEY_KPSLASH, 0x35),
    Extended(KEY_SYSRQ, 0x37),  // Print Screen
    Extended(KEY_RIGHTALT, 0x38),
    // The navigation block shares its codes with the keypad keys below the
    // same legends, told apart by the prefix.
    Extended(KEY_HOME, 0x47),
    Extended(KEY_UP, 0x48),
    Extended(KEY_PAGEUP, 0x49),
    Extended(KEY_LEFT, 0x4B),
    Extended(KEY_RIGHT, 0x4D),
    Extended(KEY_END, 0x4F),
    Extended(KEY_DOWN, 0x50),
    Extended(KEY_PAGEDOWN, 0x51),
    Extended(KEY_INSERT, 0x52),
    Extended(KEY_DELETE, 0x53),
    Extended(KEY_MUTE, 0x20),
    Extended(KEY_VOLUMEDOWN, 0x2E),
    Extended(KEY_VOLUMEUP, 0x30),
    Extended(KEY_POWER, 0x5E),
    Plain(KEY_KPEQUAL, 0x59),
    Plain(KEY_PAUSE, 0x45),
    Plain(KEY_KPCOMMA, 0x7E),
    // The Korean keys send a single byte with bit 7 set and no release.
    Plain(KEY_HANGEUL, 0xF2),
    Plain(KEY_HANJA, 0xF1),
    Plain(KEY_YEN, 0x7D),
    Extended(KEY_LEFTMETA, 0x5B),
    Extended(KEY_RIGHTMETA, 0x5C),
    Extended(KEY_COMPOSE, 0x5D),  // Menu
    Extended(KEY_STOP, 0x68),
    Extended(KEY_CALC, 0x21),
    Extended(KEY_SLEEP, 0x5F),
    Extended(KEY_WAKEUP, 0x63),
    Extended(KEY_MAIL, 0x6C),
    Extended(KEY_BOOKMARKS, 0x66),
    Extended(KEY_BACK, 0x6A),
    Extended(KEY_FORWARD, 0x69),
    Extended(KEY_NEXTSONG, 0x19),
    Extended(KEY_PLAYPAUSE, 0x22),
    Extended(KEY_PREVIOUSSONG, 0x10),
    Extended(KEY_STOPCD, 0x24),
    Extended(KEY_HOMEPAGE, 0x32),
    Extended(KEY_REFRESH, 0x67),
    PlainRun(KEY_F13, KEY_F23, 0x64),
    Plain(KEY_F24, 0x76),
    Extended(KEY_SEARCH, 0x65),
};

// X11 key codes stop at 255, so no key Qt reports lies beyond this.
constexpr int kInputCodeCount = 256;

constexpr bool RunsAreWellFormed() {
  for (const KeyRun& run : kKeyRuns) {
    if (run.firstInput <= 0 || run.lastInput < run.firstInput || run.lastInput >= kInputCodeCount) return false;
    if (run.firstSet1 <= 0 || run.firstSet1 + (run.lastInput - run.firstInput) > 0xFF) return false;
  }
  return true;
}
static_assert(RunsAreWellFormed(), "every run stays within the input codes and the 8-bit set-1 codes");

constexpr bool NoInputCodeTwice() {
  std::array<bool, kInputCodeCount> seen{};
  for (const KeyRun& run : kKeyRuns) {
    for (int input = run.firstInput; input <= run.lastInput; ++input) {
      if (seen[input]) return false;
      seen[input] = true;
    }
  }
  return true;
}
static_assert(NoInputCodeTwice(), "an input code names one key");

constexpr std::array<int16_t, kInputCodeCount> BuildScanWords() {
  std::array<int16_t, kInputCodeCount> words{};
  for (int16_t& word : words) word = -1;
  for (const KeyRun& run : kKeyRuns) {
    for (int input = run.firstInput; input <= run.lastInput; ++input) {
      const int set1 = run.firstSet1 + (input - run.firstInput);
      words[input] = static_cast<int16_t>(set1 | (run.extended ? kExtendedKeyFlag : 0));
    }
  }
  return words;
}

constexpr std::array<int16_t, kInputCodeCount> kScanWords = BuildScanWords();

// The XKB key code of an evdev key: X11 reserves key codes 0..7.
constexpr quint32 kXkbKeyCodeOffset = 8;

}  // namespace

int ScanWordFromLinuxKeyCode(int evdevCode) {
  if (evdevCode < 0 || evdevCode >= kInputCodeCount) return -1;
  return kScanWords[evdevCode];
}

int ScanWordFromNativeScanCode(quint32 native) {
  if (native < kXkbKeyCodeOffset || native - kXkbKeyCodeOffset >= kInputCodeCount) return -1;
  return ScanWordFromLinuxKeyCode(static_cast<int>(native - kXkbKeyCodeOffset));
}

bool IsSystemKey(const QKeyEvent* event) {
  return event->key() == Qt::Key_Alt || event->key() == Qt::Key_F10 || (event->modifiers() & Qt::AltModifier);
}

}  // namespace korvane::ui
