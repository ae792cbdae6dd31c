#include "devices/keyboard.h"

#include "core/machine.h"

namespace korvane {

const KeyMap& DefaultKeyMap() { static KeyMap map = [] { KeyMap k; k.fill(kNoKey); return k; }(); return map; }
void ReleaseAllKeys(KeyMatrix& matrix) { matrix.rows.fill(0xFF); }
int PcKeyIndex(int scanWord) { return scanWord & 0xFF; }
void KeyEvent(Machine& m, int scanWord, bool pressed) { (void)m; (void)scanWord; (void)pressed; }
void SetMachineKey(Machine& m, int code, bool pressed) { (void)m; (void)code; (void)pressed; }
void LoadKeyMap(Machine& m) { m.keyMap = DefaultKeyMap(); }

}  // namespace korvane
