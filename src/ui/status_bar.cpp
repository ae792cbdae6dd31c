#include "ui/status_bar.h"

#include <QLabel>

namespace korvane::ui {
namespace {

// Least widths of the first four parts, each widened to its text ("Alice
// 4K+32K+Disk" whole); the last one runs to the window's right end. A
// narrow window simply cuts the later parts off.
constexpr std::array<int, StatusBar::kPartCount - 1> kLeastWidths = {100, 70, 130, 130};
constexpr std::array<const char*, StatusBar::kPartCount> kPartNames = {"machineName", "tapeCounter", "tapeFile",
                                                                      "disk0", "disk1"};

}  // namespace

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
  setObjectName("statusbar");
  setAccessibleName("Status");
  for (int i = 0; i < kPartCount; ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(kPartNames[i]);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    label->setIndent(3);
    parts_[i] = label;
  }
  setFixedHeight(fontMetrics().height() + 8);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void StatusBar::SetPart(int part, const QString& text) {
  QLabel* label = parts_[part];
  if (label->text() == text) return;
  label->setText(text);
  LayOutParts();
}

QString StatusBar::Part(int part) const { return parts_[part]->text(); }

void StatusBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOutParts();
}

void StatusBar::LayOutParts() {
  int left = 0;
  for (int i = 0; i < kPartCount; ++i) {
    const QLabel* label = parts_[i];
    // The text, its indent on both sides and the sunken frame.
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->indent() +
                       2 * label->frameWidth() + 2;
    const int right = i < kPartCount - 1 ? left + std::max(kLeastWidths[i], needed) : std::max(width(), left);
    parts_[i]->setGeometry(left, 1, std::max(0, right - left - 1), height() - 2);
    left = right;
  }
}

}  // namespace korvane::ui
