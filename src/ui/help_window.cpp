#include "ui/help_window.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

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

HelpWindow::HelpWindow(int language, QWidget* parent)
    : QDialog(parent), search_(new QLineEdit(this)), list_(new QListWidget(this)) {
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
  // Every line fits the window's width; only the rules under the headings
  // run on, and they need not be seen to their end.
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  // Typing searches as it goes; Enter finds the next line that matches.
  search_->setObjectName(QStringLiteral("helpSearch"));
  search_->setPlaceholderText(RowText(kMessageHelpSearch, language));
  search_->setAccessibleName(RowText(kMessageHelpSearch, language));
  search_->setClearButtonEnabled(true);
  connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) { FindNext(text, false); });
  connect(search_, &QLineEdit::returnPressed, this, [this] { FindNext(search_->text()); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(search_);
  layout->addWidget(list_);

  SizeToText();
}

bool HelpWindow::FindNext(const QString& text, bool fromNext) {
  const int count = list_->count();
  if (text.trimmed().isEmpty() || count == 0) return false;
  const int current = std::max(list_->currentRow(), 0);
  for (int step = fromNext ? 1 : 0; step <= count; ++step) {
    const int row = (current + step) % count;
    if (!list_->item(row)->text().contains(text, Qt::CaseInsensitive)) continue;
    list_->setCurrentRow(row);
    list_->scrollToItem(list_->item(row), QAbstractItemView::PositionAtCenter);
    return true;
  }
  return false;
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
