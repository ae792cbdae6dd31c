// A disk image from anywhere in drive 0, then the disk ROM's sector entry
// with the command block taken from the input.
#include "devices/disk.h"
#include "fuzz_support.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader input(data, size);
  uint8_t command[16];
  for (uint8_t& byte : command) byte = input.Byte();
  fuzz::WriteScratchFile("fuzz.fd", input.Rest(), input.RestSize());
  Machine* m = &fuzz::BootedMachine(11, 0);
  m->disks[0].fileName = "fuzz.fd";
  m->disks[0].writeProtect = false;
  LoadDisk(*m, 0);
  // The disk ROM's command block (0xBDC0: command, drive, cylinder and
  // side, sector, buffer, status) and the page-0 bytes the handlers read
  // (current cylinder, side, copy drives): any values at all.
  for (int i = 0; i < 7; ++i) WriteMemory(*m, static_cast<uint16_t>(0xBDC0 + i), command[i]);
  for (uint16_t address : {0x00C3, 0x00C4, 0x00FD, 0x00FE})
    WriteMemory(*m, address, command[7 + (address & 3)]);
  DiskSectorTrap(*m, 0);
  WriteMemory(*m, 0xBDC0, command[11]);
  DiskSectorTrap(*m, 0);
  DiskCopyTrap(*m, 0, 0);
  m->disks[0].modified = m->disks[1].modified = false;  // nothing goes back to the scratch file
  return 0;
}
