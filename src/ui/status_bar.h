// The five-part line under the picture: machine, tape counter, tape file,
// and the two drives.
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

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayOutParts();

  std::array<QLabel*, kPartCount> parts_{};
};

}  // namespace korvane::ui
