// The debugger: registers, memory dump, disassembly, execution control,
// patching and the EF9345 registers. Modeless; the machine stays paused
// (the main window sees to it) while it is open, and runs only when the
// debugger steps it or runs it on its own timer.
#pragma once

#include <QDialog>
#include <QTimer>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace korvane {
struct Machine;
}

namespace korvane::ui {

class DebuggerList;
class EmulatorController;

// The four ways Exec runs the processor.
enum class RunMode : int {
  kInactive = 0,  // run until Stop, whatever the breakpoint
  kStatic = 1,    // run until PC reaches the breakpoint
  kNextStep = 2,  // one instruction
  kStepOver = 3,  // over a subroutine call, otherwise one instruction
};

class DebuggerWindow : public QDialog {
  Q_OBJECT

 public:
  explicit DebuggerWindow(EmulatorController& controller, QWidget* parent = nullptr);
  ~DebuggerWindow() override;

  // Sets every text again in the current language.
  void ApplyLanguage();

  // One tick of the 100 ms run timer: up to 5000 instructions, stopping at
  // the stop address in every mode but Inactive.
  void RunTimerTick();
  bool Running() const { return runTimer_.isActive(); }
  // Where a Step over run stops: the address after the call at PC.
  std::optional<uint16_t> StepOverReturn() const { return stepOverReturn_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildRegisterGroup(QVBoxLayout* layout);
  void BuildMemoryDumpGroup(QVBoxLayout* layout);
  void BuildDisassemblyAndExecution(QVBoxLayout* layout);
  void BuildPatchGroup(QVBoxLayout* layout);
  void BuildEf9345Group(QVBoxLayout* layout);

  void ShowRegisters();
  void ShowMemoryDump();
  void ShowEf9345();
  void ShowDisassemblyAtPc();
  void ShowBreakpoint();
  void ShowPatchArea();

  void ConfirmRegisters();
  void Exec();
  void Stop();
  void SingleStep();
  void StopAtPc();
  void RefreshPatchArea();
  void Modify();
  void LoadBinaryFile();
  void CopyToClipboard(DebuggerList* list);

  Machine& machine();
  bool HasEf9345() const;
  unsigned FieldValue(const QLineEdit* field, int digits) const;

  EmulatorController& controller_;

  QTimer runTimer_;
  RunMode runMode_ = RunMode::kNextStep;
  uint16_t stopAddress_ = 0;
  std::optional<uint16_t> stepOverReturn_;
  bool inRun_ = false;  // a run tick is on the stack (a disk trap may wait inside it)

  QGroupBox* registerGroup_ = nullptr;
  std::array<QLineEdit*, 6> registerFields_{};  // PC, A, B, X, S, CC
  QLineEdit* flagsField_ = nullptr;
  QPushButton* confirmButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;

  QGroupBox* dumpGroup_ = nullptr;
  DebuggerList* dumpStarts_ = nullptr;
  DebuggerList* dumpLines_ = nullptr;

  QGroupBox* disassemblyGroup_ = nullptr;
  DebuggerList* pcDisassembly_ = nullptr;

  QGroupBox* executionGroup_ = nullptr;
  QLabel* breakpointLabel_ = nullptr;
  QLineEdit* breakpointField_ = nullptr;
  QPushButton* execButton_ = nullptr;
  QPushButton* stopButton_ = nullptr;
  QButtonGroup* modeButtons_ = nullptr;
  std::array<QRadioButton*, 4> modeRadios_{};

  QGroupBox* patchGroup_ = nullptr;
  DebuggerList* patchDisassembly_ = nullptr;
  DebuggerList* patchDump_ = nullptr;
  QLabel* addressLabel_ = nullptr;
  QLineEdit* addressField_ = nullptr;
  QLabel* valueLabel_ = nullptr;
  QLineEdit* valueField_ = nullptr;
  QPushButton* refreshButton_ = nullptr;
  QPushButton* modifyButton_ = nullptr;
  QPushButton* loadButton_ = nullptr;

  QGroupBox* ef9345Group_ = nullptr;
  std::array<QLineEdit*, 15> ef9345Fields_{};  // R0..R7, TGS..ROR, Status, Index
  DebuggerList* ef9345Dump_ = nullptr;

  QLabel* helpLine_ = nullptr;
};

}  // namespace korvane::ui
