#include "ui/version.h"

#include <cstdio>
#include <cstring>

namespace korvane::ui {

std::string VersionFromDate(const char* date) {
  static constexpr char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  char month[4] = {};
  int day = 0;
  int year = 0;
  if (std::sscanf(date, "%3s %d %d", month, &day, &year) != 3) return date;
  const char* found = std::strstr(kMonths, month);
  const int monthNumber = found ? static_cast<int>(found - kMonths) / 3 + 1 : 0;
  char text[40];
  std::snprintf(text, sizeof text, "%04d.%02d.%02d", year, monthNumber, day);
  return text;
}

std::string VersionString() { return VersionFromDate(__DATE__); }

}  // namespace korvane::ui
