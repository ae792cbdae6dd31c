// A Host that remembers what the emulation asked of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/host.h"
#include "core/messages.h"
#include "core/pause.h"
#include "core/warnings.h"

namespace korvane::test {

class RecordingHost : public Host {
 public:
  void PostWarning(const Warning& warning) override {
    warnings.push_back(warning.row);
    posted.push_back(warning);
  }
  void PresentFrame() override { ++framesPresented; }
  bool WantsFrame() override {
    ++framesAsked;
    return wantsFrames;
  }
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
  bool Confirm(const Warning& question) override {
    questions.push_back(question.row);
    asked.push_back(question);
    if (onConfirm) onConfirm();
    return answer;
  }

  // The latest warning (or question) of the row, an empty one for none.
  const Warning& Last(int row) const { return LastOf(posted, row); }
  std::string Said(int row, int language = kEnglish) const { return WarningMessage(Last(row), language); }
  std::string Asked(int row, int language = kEnglish) const { return WarningMessage(LastOf(asked, row), language); }

  // The machine whose pause pauseCalls follows; the fixtures set it.
  const Machine* machine = nullptr;

  std::vector<int> warnings;    // the rows posted, in order
  std::vector<Warning> posted;  // the same with what each named
  std::vector<int> questions;  // the rows Confirm was asked, in order
  std::vector<Warning> asked;
  bool answer = false;         // what Confirm answers
  std::function<void()> onConfirm;  // runs while the question waits
  std::vector<unsigned> changes;
  std::vector<bool> pauseCalls;  // IsPaused after each reported pause change
  std::vector<int> diskActivity;
  int framesPresented = 0;
  int framesAsked = 0;
  bool wantsFrames = true;  // what WantsFrame answers
  int mediaChanges = 0;
  int tapePositionChanges = 0;
  int machineChanges = 0;
  int resizes = 0;
  int sleptMilliseconds = 0;

 private:
  static const Warning& LastOf(const std::vector<Warning>& list, int row) {
    static const Warning kNone;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (it->row == row) return *it;
    return kNone;
  }
};

}  // namespace korvane::test
