// The processor pause is machine state: the user's request (the Pause key,
// the menu, a stop on an invalid operation code) and a count of holds the
// library and the front end take around work that must not run the machine
// (a hard reset, a snapshot, the disk copy, a box). The machine runs only
// when neither is set; each change is reported as kChangePause.
#pragma once

namespace korvane {

struct Machine;

struct PauseState {
  bool requested = false;  // the user's pause
  int holds = 0;
};

inline bool IsPaused(const PauseState& pause) { return pause.requested || pause.holds > 0; }
bool IsPaused(const Machine& m);

// The user's pause. Reported only when it changes.
void SetPaused(Machine& m, bool paused);

// Pauses the machine for as long as it lives, whatever the user's pause.
class PauseHold {
 public:
  explicit PauseHold(Machine& m);
  ~PauseHold();
  PauseHold(const PauseHold&) = delete;
  PauseHold& operator=(const PauseHold&) = delete;

 private:
  Machine& m_;
};

}  // namespace korvane
