// The About box: version, description, authors and terms of use.
#pragma once

#include <QDialog>

class QLabel;

namespace korvane::ui {

// Modal: the caller runs exec(). OK, Esc and the close box end it.
class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  AboutDialog(int language, const QString& versionString, QWidget* parent = nullptr);

  // Korvane's icon, shown beside the description once there is one; until
  // then its place stays empty.
  void SetIcon(const QPixmap& icon);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildVersionBox(int language, const QString& versionString);
  QWidget* BuildLicenceBox(int language);
  QWidget* BuildButtonRow();
  void SizeToText();

  QLabel* icon_ = nullptr;
};

}  // namespace korvane::ui
