// The About box: version, description, authors, the program directory and
// terms of use.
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

  // The folder that holds korvane.ini, rom/ and the quick files, shown under
  // the authors once there is one.
  void SetProgramDirectory(const QString& directory);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* BuildVersionBox(int language, const QString& versionString);
  QWidget* BuildLicenceBox(int language);
  QWidget* BuildButtonRow();
  void SizeToText();

  QLabel* icon_ = nullptr;
  QLabel* programDirectory_ = nullptr;
  int language_ = 0;
};

}  // namespace korvane::ui
