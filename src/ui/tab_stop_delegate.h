// The item delegate of the lists whose lines hold columns apart by tabs
// (the debugger's listings, the tape unit's file list): it lays the tabs
// out at stops a fixed distance apart, so the columns line up.
#pragma once

#include <QFontMetrics>
#include <QStyledItemDelegate>

namespace korvane::ui {

class TabStopDelegate : public QStyledItemDelegate {
 public:
  // `tabStop`: the distance between stops, in pixels; `margin`: the room
  // left on either side of the text.
  TabStopDelegate(qreal tabStop, int margin, QObject* parent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  // How wide `text` is drawn, its tabs taken to their stops.
  int TextWidth(const QFontMetrics& metrics, const QString& text) const;
  int margin() const { return margin_; }

 private:
  qreal tabStop_;
  int margin_;
};

}  // namespace korvane::ui
