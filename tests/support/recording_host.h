// A Host that remembers what the emulation asked of it.
#pragma once

#include <string>
#include <vector>

#include "core/host.h"

namespace korvane::test {

class RecordingHost : public Host {
 public:
  void PostWarning(int row) override { warnings.push_back(row); }
  void PresentFrame() override { ++framesPresented; }
  void RefreshStatusBar() override { ++statusRefreshes; }
  void RefreshMenuState() override { ++menuRefreshes; }
  void ShowTapeCounter() override { ++tapeCounterRefreshes; }
  void ShowTapeContents() override { ++tapeContentsRefreshes; }
  void ShowRecordKey() override { ++recordKeyRefreshes; }
  void ShowDiskActivity(int drive) override { diskActivity.push_back(drive); }
  void ResizeMainWindow() override { ++resizes; }
  void SetPaused(bool paused) override {
    pauseCalls.push_back(paused);
    Host::SetPaused(paused);
  }
  bool ChooseFile(FileKind kind, std::string& path) override {
    chosenKinds.push_back(kind);
    if (nextChoice.empty()) return false;
    path = nextChoice;
    nextChoice.clear();
    return true;
  }
  void Sleep(int milliseconds) override { sleptMilliseconds += milliseconds; }

  std::vector<int> warnings;
  std::vector<bool> pauseCalls;
  std::vector<int> diskActivity;
  std::vector<FileKind> chosenKinds;
  std::string nextChoice;  // what ChooseFile answers once; empty = cancel
  int framesPresented = 0;
  int statusRefreshes = 0;
  int menuRefreshes = 0;
  int tapeCounterRefreshes = 0;
  int tapeContentsRefreshes = 0;
  int recordKeyRefreshes = 0;
  int resizes = 0;
  int sleptMilliseconds = 0;
};

}  // namespace korvane::test
