// The headless runner's Host: warnings go to stderr in the chosen language;
// everything a desktop would show is dropped.
#pragma once

#include <cstdio>

#include "core/host.h"
#include "core/messages.h"

namespace korvane::cli {

class CliHost : public Host {
 public:
  explicit CliHost(int language) : language_(language) {}

  void PostWarning(int row) override {
    std::fprintf(stderr, "warning: %s\n", MessageText(row, language_));
  }

 private:
  int language_;
};

}  // namespace korvane::cli
