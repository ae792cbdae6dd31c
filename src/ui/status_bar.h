// The five-part line under the picture: machine, tape counter, tape file,
// and the two drives; then, in the room left at the right end, a note on
// what just happened (a quick snapshot saved, no sound), cut to fit with the
// whole of it in its tooltip, so that no field moves for it.
#pragma once

#include <QWidget>
#include <array>

class QLabel;

namespace korvane::ui {

class StatusBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPartCount = 5;

  explicit StatusBar(QWidget* parent = nullptr);

  void SetPart(int part, const QString& text);
  QString Part(int part) const;
  void SetPartToolTip(int part, const QString& text);
  // An empty note takes the note away.
  void SetNote(const QString& text);
  QString Note() const { return note_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOutParts();

  std::array<QLabel*, kPartCount> parts_{};
  QLabel* noteLabel_ = nullptr;
  QString note_;
  int machineWidth_ = 0;  // the machine's part, as wide as its longest text
};

}  // namespace korvane::ui
