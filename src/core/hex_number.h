// Hexadecimal numbers, read the one way wherever Korvane takes one: from
// the debugger's fields, the runner's arguments and the firmware's
// S-records. Digits of either case, with no sign, blank or "0x": a caller
// whose text allows those takes them off first. Header only, so that the
// build's own tools can read S-records with it too.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

namespace korvane {

struct HexPrefix {
  uint64_t value = 0;
  size_t digits = 0;  // how many were read; 0: the text starts with none
};

// The number written by the hexadecimal digits `text` starts with, at most
// `maxDigits` (16 or fewer) of them; a text that starts with none gives 0.
inline HexPrefix LeadingHex(std::string_view text, size_t maxDigits) {
  const char* first = text.data();
  const char* last = first + std::min(text.size(), maxDigits);
  HexPrefix prefix;
  const std::from_chars_result read = std::from_chars(first, last, prefix.value, 16);
  if (read.ec == std::errc())
    prefix.digits = static_cast<size_t>(read.ptr - first);
  else
    prefix.value = 0;
  return prefix;
}

// All of `text` as one hexadecimal number no larger than `max`; nullopt
// when it is empty, holds anything but digits, or is larger.
inline std::optional<uint64_t> ParseHex(std::string_view text, uint64_t max) {
  const char* last = text.data() + text.size();
  uint64_t value = 0;
  const std::from_chars_result read = std::from_chars(text.data(), last, value, 16);
  if (read.ec != std::errc() || read.ptr != last || value > max) return std::nullopt;
  return value;
}

}  // namespace korvane
