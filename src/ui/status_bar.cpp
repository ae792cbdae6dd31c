#include "ui/status_bar.h"

#include <QLabel>

namespace korvane::ui {
namespace {

// Least widths of the parts, each widened to its text; the last one runs
// to the window's right end when there is no note. A narrow window simply
// cuts the later parts off. The machine's part is as wide as its longest
// text from the start, so that the speed of fast-forward, which comes and
// goes, never pushes the others along.
constexpr std::array<int, StatusBar::kPartCount> kLeastWidths = {100, 70, 130, 130, 130};
constexpr const char* kWidestMachineText = "Alice4K+32K+Disk  \u00D78888";
constexpr int kLeastNoteWidth = 80;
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
  noteLabel_ = new QLabel(this);
  noteLabel_->setObjectName("note");
  noteLabel_->setTextFormat(Qt::PlainText);
  noteLabel_->setIndent(3);
  noteLabel_->hide();
  machineWidth_ = fontMetrics().horizontalAdvance(QString::fromUtf8(kWidestMachineText)) + 14;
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

void StatusBar::SetPartToolTip(int part, const QString& text) { parts_[part]->setToolTip(text); }

void StatusBar::SetNote(const QString& text) {
  if (text == note_) return;
  note_ = text;
  noteLabel_->setToolTip(text);
  noteLabel_->setVisible(!text.isEmpty());
  LayOutParts();
}

void StatusBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOutParts();
}

void StatusBar::LayOutParts() {
  int left = 0;
  const bool noted = !note_.isEmpty();
  for (int i = 0; i < kPartCount; ++i) {
    const QLabel* label = parts_[i];
    // The text, its indent on both sides and the sunken frame.
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->indent() +
                       2 * label->frameWidth() + 2;
    // An empty drive's part (a machine without disks) leaves its room to
    // the note.
    const bool emptyDrive = i >= 3 && label->text().isEmpty() && noted;
    const int least = i == 0 ? std::max(kLeastWidths[i], machineWidth_) : emptyDrive ? 0 : kLeastWidths[i];
    const bool last = i == kPartCount - 1 && !noted;
    const int right = last ? std::max(width(), left) : emptyDrive ? left : left + std::max(least, needed);
    parts_[i]->setGeometry(left, 1, std::max(0, right - left - 1), height() - 2);
    left = right;
  }
  if (!noted) return;
  const int room = std::max(kLeastNoteWidth, width() - left);
  noteLabel_->setGeometry(left + 2, 1, room - 2, height() - 2);
  noteLabel_->setText(noteLabel_->fontMetrics().elidedText(note_, Qt::ElideRight, room - 10));
}

}  // namespace korvane::ui
