// The headless runner's Host: warnings go to stderr in the chosen language;
// everything a desktop would show is dropped.
#pragma once

#include <cstdio>

#include "core/machine.h"
#include "core/warnings.h"

namespace korvane::cli {

class CliHost : public Host {
 public:
  explicit CliHost(int language) : language_(language) {}

  void PostWarning(const Warning& warning) override {
    std::fprintf(stderr, "warning: %s\n", WarningMessage(warning, language_).c_str());
  }

  // Only the frames that end up in an output are drawn; the run says which.
  bool WantsFrame() override { return drawFrames; }
  bool drawFrames = true;

 private:
  int language_;
};

}  // namespace korvane::cli
