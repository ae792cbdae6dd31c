// A Host that remembers what the emulation asked of it.
#pragma once

#include <vector>

#include "core/host.h"
#include "core/pause.h"

namespace korvane::test {

class RecordingHost : public Host {
 public:
  void PostWarning(int row) override { warnings.push_back(row); }
  void PresentFrame() override { ++framesPresented; }
  void MachineChanged(unsigned what) override {
    changes.push_back(what);
    if (what & kChangeMedia) ++mediaChanges;
    if (what & kChangeTapePosition) ++tapePositionChanges;
    if (what & kChangeMachine) ++machineChanges;
    if (what & kChangeWindowSize) ++resizes;
    if (what & kChangeDisk0Activity) diskActivity.push_back(0);
    if (what & kChangeDisk1Activity) diskActivity.push_back(1);
    if ((what & kChangePause) && machine) pauseCalls.push_back(IsPaused(*machine));
  }
  void Sleep(int milliseconds) override { sleptMilliseconds += milliseconds; }
  bool Confirm(int row) override {
    questions.push_back(row);
    return answer;
  }

  // The machine whose pause pauseCalls follows; the fixtures set it.
  const Machine* machine = nullptr;

  std::vector<int> warnings;
  std::vector<int> questions;  // the rows Confirm was asked, in order
  bool answer = false;         // what Confirm answers
  std::vector<unsigned> changes;
  std::vector<bool> pauseCalls;  // IsPaused after each reported pause change
  std::vector<int> diskActivity;
  int framesPresented = 0;
  int mediaChanges = 0;
  int tapePositionChanges = 0;
  int machineChanges = 0;
  int resizes = 0;
  int sleptMilliseconds = 0;
};

}  // namespace korvane::test
