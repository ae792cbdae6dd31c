// The headless runner's Host: warnings go to stderr in the chosen language;
// everything a desktop would show is dropped.
#pragma once

#include <cstdio>

#include "core/machine.h"
#include "core/warnings.h"

namespace korvane::cli {

class CliHost : public Host {
 public:
  CliHost(int language, const Machine& m) : language_(language), m_(m) {}

  void PostWarning(int row) override {
    std::fprintf(stderr, "warning: %s\n", WarningMessage(m_, row, language_).c_str());
  }

 private:
  int language_;
  const Machine& m_;
};

}  // namespace korvane::cli
