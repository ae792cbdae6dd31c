#include "files/settings.h"

#include "core/machine.h"

namespace korvane {

void SetDefaultSettings(Machine& m) { m.settings = Settings{}; }
bool LoadSettings(Machine& m) { (void)m; return false; }
bool SaveSettings(Machine& m) { (void)m; return false; }
std::vector<uint8_t> EncodeSettings(const Machine& m) { (void)m; return {}; }

}  // namespace korvane
