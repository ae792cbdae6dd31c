// A MessageTable row with its number filled in, for a terminal line or a
// warning box. Some rows are printf formats; the emulation has at most one
// number to give them (a listing line), never the strings (version, key
// names) a dialog fills in itself.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace korvane {

namespace warning_text_detail {

// Length of the conversion starting at format[0] == '%', or 0 when the '%'
// is an ordinary character. The space flag is left out on purpose: the
// zoom rows say "% de 336 pixels" and mean a percent sign.
inline size_t ConversionLength(const char* format, char& conversion) {
  size_t i = 1;
  while (format[i] && std::strchr("-+#0", format[i])) ++i;
  while (std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
  if (format[i] == '.') {
    ++i;
    while (std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
  }
  while (format[i] && std::strchr("hlLjzt", format[i])) ++i;
  if (!format[i] || !std::strchr("diouxXcs", format[i])) return 0;
  conversion = format[i];
  return i + 1;
}

inline void TrimSpaces(std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace warning_text_detail

// Fills the first integer conversion with `number` (in decimal, signed: a
// listing line is named as written, "-5" included), the first string
// conversion with `name` (a file) and the second with `detail` (such as the
// blocks of a recording that failed); every other conversion is dropped
// together with one of the two blanks around it, so the sentence still
// reads. "%%" gives "%".
inline std::string FillWarningText(const char* format, const std::optional<int64_t>& number,
                                   const std::optional<std::string>& name = std::nullopt,
                                   const std::optional<std::string>& detail = std::nullopt) {
  using namespace warning_text_detail;
  // Each value fills one conversion; flags rather than reset() keep the
  // arguments untouched (and spare GCC's inliner a false warning).
  bool numberLeft = number.has_value();
  bool nameLeft = name.has_value();
  bool detailLeft = detail.has_value();
  std::string text;
  for (size_t i = 0; format[i];) {
    if (format[i] != '%') {
      text += format[i++];
      continue;
    }
    if (format[i + 1] == '%') {
      text += '%';
      i += 2;
      continue;
    }
    char conversion = 0;
    const size_t length = ConversionLength(format + i, conversion);
    if (length == 0) {
      text += format[i++];
      continue;
    }
    i += length;
    if (numberLeft && std::strchr("diu", conversion)) {
      text += std::to_string(*number);
      numberLeft = false;
    } else if (nameLeft && conversion == 's') {
      text += *name;
      nameLeft = false;
    } else if (detailLeft && conversion == 's') {
      text += *detail;
      detailLeft = false;
    } else if (format[i] == ' ' && (text.empty() || text.back() == ' ')) {
      ++i;
    }
  }
  TrimSpaces(text);
  return text;
}

}  // namespace korvane
