// The headless runner's Host: warnings go to stderr in the chosen language;
// everything a desktop would show is dropped.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

#include "core/warning_text.h"
#include "core/machine.h"
#include "core/messages.h"

namespace korvane::cli {

class CliHost : public Host {
 public:
  CliHost(int language, const Machine& m) : language_(language), m_(m) {}

  void PostWarning(int row) override {
    const std::string text = FillWarningText(MessageText(row, language_), WarningNumber(row));
    std::fprintf(stderr, "warning: %s\n", text.c_str());
  }

 private:
  // The number a row's text names. The listing converter records a skipped
  // line before it posts the warning, so the latest entry is this one's.
  std::optional<int64_t> WarningNumber(int row) const {
    const std::vector<int>& skipped = m_.listingReport.skippedLines;
    if (row == kMessageListingLineTooLong && !skipped.empty()) return skipped.back();
    return std::nullopt;
  }

  int language_;
  const Machine& m_;
};

}  // namespace korvane::cli
