/*
 * Keeps, per message row, the names and numbers its text needs, so that the host is handed only
 * the row and WarningMessage can build the sentence afterwards.
 */
#include "core/warnings.h"

#include "core/machine.h"
#include "core/messages.h"
#include "core/warning_text.h"

namespace korvane {

void PostWarningAbout(Machine& m, int row, const std::string& name, std::optional<int64_t> number,
                      std::optional<std::string> detail) {
  // Stored before the host is called, so a host that asks for the text at once gets this subject,
  // not the row's previous one.
  m.warningSubjects[row] = WarningSubject{name, number, std::move(detail)};
  m.host->PostWarning(row);
}

bool AskAbout(Machine& m, int row, const std::string& name) {
  m.warningSubjects[row] = WarningSubject{name, std::nullopt, std::nullopt};
  return m.host->Confirm(row);
}

std::string WarningMessage(const Machine& m, int row, int language) {
  const auto subject = m.warningSubjects.find(row);
  if (subject == m.warningSubjects.end()) return FillWarningText(MessageText(row, language), std::nullopt);
  const WarningSubject& said = subject->second;
  return FillWarningText(MessageText(row, language), said.number, said.name, said.detail);
}

}  // namespace korvane
