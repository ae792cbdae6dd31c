#include "devices/pc_scan_codes.h"

#include <array>
#include <cstdint>

namespace korvane {

namespace {

struct PcKeyCode {
  int linuxCode;
  int scanWord;
  const char* codeName;  // KeyboardEvent.code; null for a key browsers do not name
};

// Every key with a set-1 code. The extended ones are those a PC keyboard
// sends behind an 0xE0 prefix. Where Windows reports a key differently from
// its raw bytes (NumLock, Pause), the table follows Windows, since the key
// map is indexed the way Windows key messages name the keys. The navigation
// block shares its codes with the keypad keys below the same legends, told
// apart by the prefix.
// clang-format off
constexpr PcKeyCode kPcKeyCodes[] = {
    {1, 0x001, "Escape"},  // KEY_ESC
    {2, 0x002, "Digit1"},  // KEY_1
    {3, 0x003, "Digit2"},  // KEY_2
    {4, 0x004, "Digit3"},  // KEY_3
    {5, 0x005, "Digit4"},  // KEY_4
    {6, 0x006, "Digit5"},  // KEY_5
    {7, 0x007, "Digit6"},  // KEY_6
    {8, 0x008, "Digit7"},  // KEY_7
    {9, 0x009, "Digit8"},  // KEY_8
    {10, 0x00A, "Digit9"},  // KEY_9
    {11, 0x00B, "Digit0"},  // KEY_0
    {12, 0x00C, "Minus"},  // KEY_MINUS
    {13, 0x00D, "Equal"},  // KEY_EQUAL
    {14, 0x00E, "Backspace"},  // KEY_BACKSPACE
    {15, 0x00F, "Tab"},  // KEY_TAB
    {16, 0x010, "KeyQ"},  // KEY_Q
    {17, 0x011, "KeyW"},  // KEY_W
    {18, 0x012, "KeyE"},  // KEY_E
    {19, 0x013, "KeyR"},  // KEY_R
    {20, 0x014, "KeyT"},  // KEY_T
    {21, 0x015, "KeyY"},  // KEY_Y
    {22, 0x016, "KeyU"},  // KEY_U
    {23, 0x017, "KeyI"},  // KEY_I
    {24, 0x018, "KeyO"},  // KEY_O
    {25, 0x019, "KeyP"},  // KEY_P
    {26, 0x01A, "BracketLeft"},  // KEY_LEFTBRACE
    {27, 0x01B, "BracketRight"},  // KEY_RIGHTBRACE
    {28, 0x01C, "Enter"},  // KEY_ENTER
    {29, 0x01D, "ControlLeft"},  // KEY_LEFTCTRL
    {30, 0x01E, "KeyA"},  // KEY_A
    {31, 0x01F, "KeyS"},  // KEY_S
    {32, 0x020, "KeyD"},  // KEY_D
    {33, 0x021, "KeyF"},  // KEY_F
    {34, 0x022, "KeyG"},  // KEY_G
    {35, 0x023, "KeyH"},  // KEY_H
    {36, 0x024, "KeyJ"},  // KEY_J
    {37, 0x025, "KeyK"},  // KEY_K
    {38, 0x026, "KeyL"},  // KEY_L
    {39, 0x027, "Semicolon"},  // KEY_SEMICOLON
    {40, 0x028, "Quote"},  // KEY_APOSTROPHE
    {41, 0x029, "Backquote"},  // KEY_GRAVE
    {42, 0x02A, "ShiftLeft"},  // KEY_LEFTSHIFT
    {43, 0x02B, "Backslash"},  // KEY_BACKSLASH
    {44, 0x02C, "KeyZ"},  // KEY_Z
    {45, 0x02D, "KeyX"},  // KEY_X
    {46, 0x02E, "KeyC"},  // KEY_C
    {47, 0x02F, "KeyV"},  // KEY_V
    {48, 0x030, "KeyB"},  // KEY_B
    {49, 0x031, "KeyN"},  // KEY_N
    {50, 0x032, "KeyM"},  // KEY_M
    {51, 0x033, "Comma"},  // KEY_COMMA
    {52, 0x034, "Period"},  // KEY_DOT
    {53, 0x035, "Slash"},  // KEY_SLASH
    {54, 0x036, "ShiftRight"},  // KEY_RIGHTSHIFT: the key map folds it onto left Shift itself
    {55, 0x037, "NumpadMultiply"},  // KEY_KPASTERISK
    {56, 0x038, "AltLeft"},  // KEY_LEFTALT
    {57, 0x039, "Space"},  // KEY_SPACE
    {58, 0x03A, "CapsLock"},  // KEY_CAPSLOCK
    {59, 0x03B, "F1"},  // KEY_F1
    {60, 0x03C, "F2"},  // KEY_F2
    {61, 0x03D, "F3"},  // KEY_F3
    {62, 0x03E, "F4"},  // KEY_F4
    {63, 0x03F, "F5"},  // KEY_F5
    {64, 0x040, "F6"},  // KEY_F6
    {65, 0x041, "F7"},  // KEY_F7
    {66, 0x042, "F8"},  // KEY_F8
    {67, 0x043, "F9"},  // KEY_F9
    {68, 0x044, "F10"},  // KEY_F10
    {69, 0x145, "NumLock"},  // KEY_NUMLOCK: raw bytes plain 0x45, but Windows flags it extended and gives plain 0x45 to Pause
    {70, 0x046, "ScrollLock"},  // KEY_SCROLLLOCK
    {71, 0x047, "Numpad7"},  // KEY_KP7
    {72, 0x048, "Numpad8"},  // KEY_KP8
    {73, 0x049, "Numpad9"},  // KEY_KP9
    {74, 0x04A, "NumpadSubtract"},  // KEY_KPMINUS
    {75, 0x04B, "Numpad4"},  // KEY_KP4
    {76, 0x04C, "Numpad5"},  // KEY_KP5
    {77, 0x04D, "Numpad6"},  // KEY_KP6
    {78, 0x04E, "NumpadAdd"},  // KEY_KPPLUS
    {79, 0x04F, "Numpad1"},  // KEY_KP1
    {80, 0x050, "Numpad2"},  // KEY_KP2
    {81, 0x051, "Numpad3"},  // KEY_KP3
    {82, 0x052, "Numpad0"},  // KEY_KP0
    {83, 0x053, "NumpadDecimal"},  // KEY_KPDOT
    {85, 0x076, "Lang5"},  // KEY_ZENKAKUHANKAKU
    {86, 0x056, "IntlBackslash"},  // KEY_102ND: the key beside left Shift on ISO keyboards
    {87, 0x057, "F11"},  // KEY_F11
    {88, 0x058, "F12"},  // KEY_F12
    {89, 0x073, "IntlRo"},  // KEY_RO
    {90, 0x078, "Lang3"},  // KEY_KATAKANA
    {91, 0x077, "Lang4"},  // KEY_HIRAGANA
    {92, 0x079, "Convert"},  // KEY_HENKAN
    {93, 0x070, "KanaMode"},  // KEY_KATAKANAHIRAGANA
    {94, 0x07B, "NonConvert"},  // KEY_MUHENKAN
    {95, 0x05C, nullptr},  // KEY_KPJPCOMMA
    {96, 0x11C, "NumpadEnter"},  // KEY_KPENTER
    {97, 0x11D, "ControlRight"},  // KEY_RIGHTCTRL
    {98, 0x135, "NumpadDivide"},  // KEY_KPSLASH
    {99, 0x137, "PrintScreen"},  // KEY_SYSRQ
    {100, 0x138, "AltRight"},  // KEY_RIGHTALT
    {102, 0x147, "Home"},  // KEY_HOME
    {103, 0x148, "ArrowUp"},  // KEY_UP
    {104, 0x149, "PageUp"},  // KEY_PAGEUP
    {105, 0x14B, "ArrowLeft"},  // KEY_LEFT
    {106, 0x14D, "ArrowRight"},  // KEY_RIGHT
    {107, 0x14F, "End"},  // KEY_END
    {108, 0x150, "ArrowDown"},  // KEY_DOWN
    {109, 0x151, "PageDown"},  // KEY_PAGEDOWN
    {110, 0x152, "Insert"},  // KEY_INSERT
    {111, 0x153, "Delete"},  // KEY_DELETE
    {113, 0x120, "AudioVolumeMute"},  // KEY_MUTE
    {114, 0x12E, "AudioVolumeDown"},  // KEY_VOLUMEDOWN
    {115, 0x130, "AudioVolumeUp"},  // KEY_VOLUMEUP
    {116, 0x15E, "Power"},  // KEY_POWER
    {117, 0x059, "NumpadEqual"},  // KEY_KPEQUAL
    {119, 0x045, "Pause"},  // KEY_PAUSE
    {121, 0x07E, "NumpadComma"},  // KEY_KPCOMMA
    {122, 0x0F2, "Lang1"},  // KEY_HANGEUL: the Korean keys send a single byte with bit 7 set and no release
    {123, 0x0F1, "Lang2"},  // KEY_HANJA
    {124, 0x07D, "IntlYen"},  // KEY_YEN
    {125, 0x15B, "MetaLeft"},  // KEY_LEFTMETA
    {126, 0x15C, "MetaRight"},  // KEY_RIGHTMETA
    {127, 0x15D, "ContextMenu"},  // KEY_COMPOSE: Menu
    {128, 0x168, "BrowserStop"},  // KEY_STOP
    {140, 0x121, "LaunchApp2"},  // KEY_CALC
    {142, 0x15F, "Sleep"},  // KEY_SLEEP
    {143, 0x163, "WakeUp"},  // KEY_WAKEUP
    {155, 0x16C, "LaunchMail"},  // KEY_MAIL
    {156, 0x166, "BrowserFavorites"},  // KEY_BOOKMARKS
    {158, 0x16A, "BrowserBack"},  // KEY_BACK
    {159, 0x169, "BrowserForward"},  // KEY_FORWARD
    {163, 0x119, "MediaTrackNext"},  // KEY_NEXTSONG
    {164, 0x122, "MediaPlayPause"},  // KEY_PLAYPAUSE
    {165, 0x110, "MediaTrackPrevious"},  // KEY_PREVIOUSSONG
    {166, 0x124, "MediaStop"},  // KEY_STOPCD
    {172, 0x132, "BrowserHome"},  // KEY_HOMEPAGE
    {173, 0x167, "BrowserRefresh"},  // KEY_REFRESH
    {183, 0x064, "F13"},  // KEY_F13
    {184, 0x065, "F14"},  // KEY_F14
    {185, 0x066, "F15"},  // KEY_F15
    {186, 0x067, "F16"},  // KEY_F16
    {187, 0x068, "F17"},  // KEY_F17
    {188, 0x069, "F18"},  // KEY_F18
    {189, 0x06A, "F19"},  // KEY_F19
    {190, 0x06B, "F20"},  // KEY_F20
    {191, 0x06C, "F21"},  // KEY_F21
    {192, 0x06D, "F22"},  // KEY_F22
    {193, 0x06E, "F23"},  // KEY_F23
    {194, 0x076, "F24"},  // KEY_F24
    {217, 0x165, "BrowserSearch"},  // KEY_SEARCH

};
// clang-format on

// X11 key codes stop at 255, so no key the desktop hears lies beyond this.
constexpr int kLinuxCodeCount = 256;

constexpr bool CodesAreWellFormed() {
  for (const PcKeyCode& key : kPcKeyCodes) {
    if (key.linuxCode <= 0 || key.linuxCode >= kLinuxCodeCount) return false;
    if ((key.scanWord & 0xFF) == 0 || key.scanWord > (0xFF | kExtendedKeyFlag)) return false;
  }
  return true;
}
static_assert(CodesAreWellFormed(), "every key has a Linux code below 256 and an 8-bit set-1 code");

constexpr bool SameName(const char* a, const char* b) {
  if (!a || !b) return false;
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

constexpr bool NoKeyTwice() {
  std::array<bool, kLinuxCodeCount> seen{};
  for (const PcKeyCode& key : kPcKeyCodes) {
    if (seen[key.linuxCode]) return false;
    seen[key.linuxCode] = true;
  }
  for (const PcKeyCode& a : kPcKeyCodes)
    for (const PcKeyCode& b : kPcKeyCodes)
      if (&a != &b && SameName(a.codeName, b.codeName)) return false;
  return true;
}
static_assert(NoKeyTwice(), "a Linux code and a browser name each name one key");

constexpr std::array<int16_t, kLinuxCodeCount> BuildLinuxWords() {
  std::array<int16_t, kLinuxCodeCount> words{};
  for (int16_t& word : words) word = -1;
  for (const PcKeyCode& key : kPcKeyCodes) words[key.linuxCode] = static_cast<int16_t>(key.scanWord);
  return words;
}

constexpr std::array<int16_t, kLinuxCodeCount> kLinuxWords = BuildLinuxWords();

}  // namespace

int ScanWordFromLinuxKeyCode(int linuxCode) {
  if (linuxCode < 0 || linuxCode >= kLinuxCodeCount) return -1;
  return kLinuxWords[linuxCode];
}

int ScanWordFromKeyCodeName(std::string_view code) {
  for (const PcKeyCode& key : kPcKeyCodes)
    if (key.codeName && code == key.codeName) return key.scanWord;
  return -1;
}

const char* KeyCodeNameOfScanWord(int scanWord) {
  for (const PcKeyCode& key : kPcKeyCodes)
    if (key.scanWord == scanWord && key.codeName) return key.codeName;
  return nullptr;
}

}  // namespace korvane
