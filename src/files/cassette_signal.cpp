#include "files/cassette_signal.h"

namespace korvane {

// Placeholders until the decoder lands.
DecodedTape DecodeCassetteSignal(const WavSound&) { return {}; }
std::vector<uint8_t> EncodeCassetteSignal(const uint8_t*, size_t) { return {}; }

}  // namespace korvane
