#include "files/binary_file.h"

#include <optional>
#include <vector>

#include "core/host_file.h"
#include "core/machine.h"
#include "core/warnings.h"
#include "devices/media_file.h"

namespace korvane {

bool LoadBinaryFile(Machine& m, const std::string& path, uint16_t address) {
  // A folder or a device has said why already.
  if (!IsAcceptableMediumFile(m, path)) return false;
  // One byte past the limit tells a file that is too large; it is refused
  // before a single byte reaches memory.
  const std::optional<std::vector<uint8_t>> bytes = ReadHostFile(path, kLargestBinaryFile + 1);
  if (!bytes || bytes->size() > kLargestBinaryFile) {
    PostWarningAbout(m, kMessageBinaryFileUnread, path);
    return false;
  }
  for (uint8_t b : *bytes) WriteMemory(m, address++, b);
  return true;
}

}  // namespace korvane
