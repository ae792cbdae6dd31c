#include "devices/disk.h"

#include "core/machine.h"

namespace korvane {

void DiskSectorTrap(Machine& m, uint16_t resume) { (void)m; (void)resume; }
void DiskCopyTrap(Machine& m, uint16_t successResume, uint16_t errorResume) { (void)m; (void)successResume; (void)errorResume; }
bool LoadDisk(Machine& m, int drive, bool interactive) { (void)m; (void)drive; (void)interactive; return false; }
void UnloadDisk(Machine& m, int drive) { (void)m; (void)drive; }
void FlushDisk(Machine& m, int drive) { (void)m; (void)drive; }

}  // namespace korvane
