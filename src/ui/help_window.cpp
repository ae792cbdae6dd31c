#include "ui/help_window.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

#include "core/messages.h"
#include "ui/help_texts.h"
#include "ui/row_text.h"

namespace korvane::ui {

namespace {

constexpr int kEntryIndentWidth = 4;

// Room for the widest help line, its indent and a little margin; the rules
// are longer and scroll, as they are only there to underline headings.
constexpr int kVisibleColumns = 96;
constexpr int kVisibleLines = 32;

}  // namespace

QStringList HelpEntries(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  lines.removeLast();  // what follows the last line feed: empty, or no line
  const QString indent(kEntryIndentWidth, QLatin1Char(' '));
  QStringList entries;
  entries.reserve(lines.size());
  for (const QString& line : lines) {
    if (line.startsWith(QLatin1Char('\\'))) {
      entries.append(indent + QString(kHelpRuleLength, QLatin1Char('-')));
    } else {
      entries.append(indent + line.left(kHelpEntryLineLimit));
    }
  }
  return entries;
}

HelpWindow::HelpWindow(int language, QWidget* parent) : QDialog(parent), list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("KORVANEHELP"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setSizeGripEnabled(true);
  const QString caption = RowText(kMessageHelpCaption, language);
  setWindowTitle(caption);

  list_->setObjectName(QStringLiteral("helpText"));
  list_->setAccessibleName(caption);
  // A fixed pitch keeps the rules under their headings and the monitor's
  // command table in columns.
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  list_->addItems(HelpEntries(QString::fromUtf8(HelpText(language))));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_);

  SizeToText();
}

void HelpWindow::SizeToText() {
  const QFontMetrics metrics(list_->font());
  const int width = metrics.horizontalAdvance(QLatin1Char('M')) * kVisibleColumns;
  const int height = metrics.lineSpacing() * kVisibleLines;
  QSize size(width, height);
  if (const QScreen* where = screen()) size = size.boundedTo(where->availableSize() * 9 / 10);
  resize(size);
}

}  // namespace korvane::ui
