#include "core/warnings.h"

#include "core/machine.h"
#include "core/messages.h"
#include "core/warning_text.h"

namespace korvane {

void PostWarningAbout(Machine& m, int row, const std::string& name, std::optional<int64_t> number,
                      std::optional<std::string> detail) {
  m.warningSubjects[row] = WarningSubject{name, number, std::move(detail)};
  m.host->PostWarning(row);
}

std::string WarningMessage(const Machine& m, int row, int language) {
  std::optional<int64_t> number;
  std::optional<std::string> name;
  std::optional<std::string> detail;
  // The listing converter records a skipped line before it posts the
  // warning, so the latest entry is this one's.
  const std::vector<int>& skipped = m.listingReport.skippedLines;
  if (row == kMessageListingLineTooLong && !skipped.empty()) number = skipped.back();
  if (auto subject = m.warningSubjects.find(row); subject != m.warningSubjects.end()) {
    name = subject->second.name;
    number = subject->second.number;
    detail = subject->second.detail;
  }
  return FillWarningText(MessageText(row, language), number, name, detail);
}

}  // namespace korvane
