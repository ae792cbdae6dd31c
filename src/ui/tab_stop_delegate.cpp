/*
 * Draws list items whose text contains tabs: the style paints the item without its text, then the
 * text goes on top with stops tabStop_ pixels apart. TextWidth measures with the same stops, so a
 * change to the spacing has to reach both.
 */
#include "ui/tab_stop_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextOption>

namespace korvane::ui {

TabStopDelegate::TabStopDelegate(qreal tabStop, int margin, QObject* parent)
    : QStyledItemDelegate(parent), tabStop_(tabStop), margin_(margin) {}

void TabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // A copy, because option is const and initStyleOption fills in the item's own text and font.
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
  layout.setTabStopDistance(tabStop_);
  painter->drawText(QRectF(option.rect).adjusted(margin_, 0, -margin_, 0), text, layout);
  painter->restore();
}

int TabStopDelegate::TextWidth(const QFontMetrics& metrics, const QString& text) const {
  qreal x = 0;
  // With stops every 40 pixels, a tab at x = 25 moves to 40, and one at exactly 40 moves on to 80.
  for (const QChar c : text)
    x = c == '\t' ? (static_cast<int>(x / tabStop_) + 1) * tabStop_ : x + metrics.horizontalAdvance(c);
  return static_cast<int>(x + 1);
}

}  // namespace korvane::ui
