#include "devices/tape.h"

#include "core/machine.h"

namespace korvane {

void TapeReadByte(Machine& m, uint16_t resume) { (void)m; (void)resume; }
void TapeWriteByte(Machine& m, uint16_t resume) { (void)m; (void)resume; }
void PutTapeByte(Machine& m, uint8_t value) { (void)m; (void)value; }
bool LoadTape(Machine& m, bool interactive) { (void)m; (void)interactive; return false; }
void UnloadTape(Machine& m) { (void)m; }
void FlushTape(Machine& m) { (void)m; }
void SetTapePosition(Machine& m, int position) { (void)m; (void)position; }
std::vector<std::string> TapeFileList(const TapeDeck& tape) { (void)tape; return {}; }

}  // namespace korvane
