#include "ui/debugger_list.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QScrollBar>

#include "ui/tab_stop_delegate.h"

namespace korvane::ui {
namespace {

constexpr int kTextMargin = 3;  // pixels either side of a line's text

// The listings' lines, each as wide as its columns make it and as tall as
// the font, so the list scrolls across and 20 lines stay compact.
class DebuggerLineDelegate : public TabStopDelegate {
 public:
  using TabStopDelegate::TabStopDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QFontMetrics metrics(option.font);
    const QString text = index.data(Qt::DisplayRole).toString();
    return {margin() * 2 + TextWidth(metrics, text), metrics.height() + 2};
  }
};

}  // namespace

DebuggerList::DebuggerList(const QString& objectName, int tabStopCharacters, QWidget* parent)
    : QListWidget(parent) {
  setObjectName(objectName);
  setFont(FixedFont());
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformItemSizes(true);
  // A list without tabs of its own keeps Qt's usual eight columns.
  const qreal tabStop = (tabStopCharacters > 0 ? tabStopCharacters : 8) * QFontMetrics(font()).horizontalAdvance('0');
  setItemDelegate(new DebuggerLineDelegate(tabStop, kTextMargin, this));
}

void DebuggerList::SetLines(const std::vector<std::string>& lines) {
  setUpdatesEnabled(false);
  clear();
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) texts.append(QString::fromStdString(line));
  addItems(texts);
  if (count() > 0) setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
  setUpdatesEnabled(true);
}

std::vector<std::string> DebuggerList::SelectedLines() const {
  std::vector<std::string> lines;
  for (int row = 0; row < count(); ++row)
    if (item(row)->isSelected()) lines.push_back(item(row)->text().toStdString());
  return lines;
}

void DebuggerList::SetVisibleSize(int lines, int characters) {
  visibleLines_ = lines;
  visibleCharacters_ = characters;
  updateGeometry();
}

QFont DebuggerList::FixedFont() {
  QFont courier(QStringLiteral("Courier New"));
  courier.setPixelSize(13);
  if (QFontInfo(courier).family() == courier.family()) return courier;
  // Stand-ins for Courier New are often taller for their width; the
  // desktop's own monospaced face keeps 20 lines of listing compact.
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(12);
  return font;
}

QSize DebuggerList::sizeHint() const {
  const QFontMetrics metrics(font());
  const int frame = 2 * frameWidth();
  const int width = visibleCharacters_ * metrics.horizontalAdvance('0') + 2 * kTextMargin + frame +
                    verticalScrollBar()->sizeHint().width();
  const int height = visibleLines_ * (metrics.height() + 2) + frame;
  return {width, height};
}

}  // namespace korvane::ui
