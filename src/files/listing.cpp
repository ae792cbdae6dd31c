#include "files/listing.h"

#include "core/machine.h"

namespace korvane {

const char* const kKeywordTable[kKeywordCount] = {};
int TokenizeLine(const char* source, size_t length, uint8_t* destination) { (void)source; (void)length; (void)destination; return 0; }
void ConvertListing(Machine& m, const std::string& text) { (void)m; (void)text; }

}  // namespace korvane
