#include "ui/debugger_list.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextOption>

namespace korvane::ui {
namespace {

constexpr int kTextMargin = 3;  // pixels left of a line's text

// A list item delegate that lays tabs out at fixed stops, as the lines'
// columns (address, bytes, characters) need.
class TabStopDelegate : public QStyledItemDelegate {
 public:
  TabStopDelegate(int tabStopCharacters, QObject* parent)
      : QStyledItemDelegate(parent), tabStopCharacters_(tabStopCharacters) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();  // the style draws the background and selection, the text is drawn here
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    painter->save();
    painter->setFont(item.font);
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setWrapMode(QTextOption::NoWrap);
    layout.setTabStopDistance(TabStop(QFontMetrics(item.font)));
    painter->drawText(QRectF(option.rect.adjusted(kTextMargin, 0, 0, 0)), text, layout);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QFontMetrics metrics(option.font);
    const QString text = index.data(Qt::DisplayRole).toString();
    return {kTextMargin * 2 + Width(metrics, text), metrics.height() + 2};
  }

 private:
  qreal TabStop(const QFontMetrics& metrics) const {
    // A list without tabs of its own keeps Qt's usual eight columns.
    return (tabStopCharacters_ > 0 ? tabStopCharacters_ : 8) * metrics.horizontalAdvance('0');
  }

  int Width(const QFontMetrics& metrics, const QString& text) const {
    const qreal tab = TabStop(metrics);
    qreal x = 0;
    for (const QChar c : text)
      x = c == '\t' ? (static_cast<int>(x / tab) + 1) * tab : x + metrics.horizontalAdvance(c);
    return static_cast<int>(x + 1);
  }

  int tabStopCharacters_;
};

}  // namespace

DebuggerList::DebuggerList(const QString& objectName, int tabStopCharacters, QWidget* parent)
    : QListWidget(parent) {
  setObjectName(objectName);
  setFont(FixedFont());
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformItemSizes(true);
  setItemDelegate(new TabStopDelegate(tabStopCharacters, this));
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
