/*
 * Packs a message row and the values its text names into a Warning for the host, and separately
 * turns a Warning into finished text.
 */
#include "core/warnings.h"

#include "core/machine.h"
#include "core/messages.h"
#include "core/warning_text.h"

namespace korvane {

void PostWarningAbout(Machine& m, int row, const std::string& name, std::optional<int64_t> number,
                      std::optional<std::string> detail) {
  m.host->PostWarning(Warning{row, name, number, std::move(detail)});
}

bool AskAbout(Machine& m, int row, const std::string& name) {
  return m.host->Confirm(Warning{row, name, std::nullopt, std::nullopt});
}

std::string WarningMessage(const Warning& warning, int language) {
  // A warning posted by its row alone names nothing: the row's %s goes.
  std::optional<std::string> name;
  if (!warning.name.empty()) name = warning.name;
  // With no name, a detail that is present fills the first %s, not the second.
  return FillWarningText(MessageText(warning.row, language), warning.number, name, warning.detail);
}

}  // namespace korvane
