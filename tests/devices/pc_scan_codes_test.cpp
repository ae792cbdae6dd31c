#include "devices/pc_scan_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "devices/keyboard.h"

namespace korvane::test {
namespace {

// The browser names keys by their place on a US keyboard; each name gives
// the word the desktop gets for the same key.
TEST(PcScanCodesTest, BrowserCodeNamesGiveTheDesktopsWords) {
  struct Case {
    const char* code;
    int linuxCode;  // the same key on the desktop, 0 for none
    int word;
  } cases[] = {
      {"Escape", 1, 0x01},
      {"Digit1", 2, 0x02},
      {"KeyQ", 16, 0x10},
      {"KeyA", 30, 0x1E},
      {"KeyH", 35, 0x23},
      {"Enter", 28, 0x1C},
      {"ShiftRight", 54, 0x36},
      {"NumLock", 69, 0x45 | kExtendedKeyFlag},
      {"Pause", 119, 0x45},
      {"ScrollLock", 70, 0x46},
      {"IntlBackslash", 86, 0x56},
      {"NumpadEnter", 96, 0x1C | kExtendedKeyFlag},
      {"ArrowUp", 103, 0x48 | kExtendedKeyFlag},
      {"Numpad8", 72, 0x48},
      {"F12", 88, 0x58},
      {"F24", 194, 0x76},
      {"MetaLeft", 125, 0x5B | kExtendedKeyFlag},
      {"", 0, -1},
      {"KanaMode", 93, 0x70},
      {"keya", 0, -1},          // names are case-sensitive
      {"KeyA\n", 0, -1},        // and whole
      {"Unidentified", 0, -1},  // what a browser reports for a key it cannot place
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScanWordFromKeyCodeName(c.code), c.word) << c.code;
    // Back from the word to a name of a key that gives it (F24 and
    // Zenkaku/Hankaku share one).
    if (c.word >= 0) {
      ASSERT_NE(KeyCodeNameOfScanWord(c.word), nullptr) << c.code;
      EXPECT_EQ(ScanWordFromKeyCodeName(KeyCodeNameOfScanWord(c.word)), c.word) << c.code;
    }
    if (c.linuxCode) {
      EXPECT_EQ(ScanWordFromLinuxKeyCode(c.linuxCode), c.word) << c.code;
    }
  }
}

// Every PC key the default map gives a machine key can be typed in the
// browser too.
TEST(PcScanCodesTest, EveryDefaultMappedKeyHasABrowserName) {
  std::vector<std::string> names = {"Escape", "Minus", "Equal", "Backspace", "Tab", "BracketLeft", "BracketRight",
                                    "Enter", "ControlLeft", "ControlRight", "Semicolon", "Quote", "Backquote",
                                    "ShiftLeft", "ShiftRight", "Backslash", "Comma", "Period", "Slash", "Space",
                                    "CapsLock", "AltLeft", "AltRight", "IntlBackslash", "NumpadMultiply",
                                    "NumpadSubtract", "NumpadAdd", "NumpadDecimal", "NumpadEnter", "NumpadDivide",
                                    "NumLock", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Home", "End",
                                    "PageUp", "PageDown", "Insert", "Delete"};
  auto add = [&](const char* prefix, const char* suffixes) {
    for (const char* suffix = suffixes; *suffix; ++suffix) names.push_back(std::string(prefix) + *suffix);
  };
  add("Key", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  add("Digit", "0123456789");
  add("Numpad", "0123456789");
  add("F", "123456789");
  for (const char* f : {"F10", "F11", "F12"}) names.push_back(f);
  std::vector<bool> reachable(256, false);
  for (const std::string& name : names) {
    const int word = ScanWordFromKeyCodeName(name);
    ASSERT_GE(word, 0) << name;
    reachable[PcKeyIndex(word)] = true;
  }
  const KeyMap& defaults = DefaultKeyMap();
  for (int index = 0; index < 256; ++index) {
    if (defaults[index] != kNoKey) {
      EXPECT_TRUE(reachable[index]) << "PC key index " << index;
    }
  }
}

}  // namespace
}  // namespace korvane::test
