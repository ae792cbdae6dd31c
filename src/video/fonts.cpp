#include "video/fonts.h"

namespace korvane {
namespace generated {
// Drawn in rom/fonts/*.txt; the tables are generated at build time.
extern const uint8_t kMc6847Font[kMc6847FontSize];
extern const uint8_t kEf9345Charset[kEf9345CharsetSize];
}  // namespace generated

std::vector<uint8_t> BuiltInMc6847Font() {
  return {generated::kMc6847Font, generated::kMc6847Font + kMc6847FontSize};
}

std::vector<uint8_t> BuiltInEf9345Charset() {
  return {generated::kEf9345Charset, generated::kEf9345Charset + kEf9345CharsetSize};
}

}  // namespace korvane
