#include "ui/about_dialog.h"
#include "ui/row_text.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/messages.h"

namespace korvane::ui {

namespace {

// The box was drawn 330 dialog units wide: a dialog unit is a quarter of
// the font's average character width.
constexpr int kWidthInDialogUnits = 330;

QLabel* MakeText(const QString& objectName, const QString& text, Qt::Alignment alignment, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(objectName);
  label->setAlignment(alignment);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

}  // namespace

AboutDialog::AboutDialog(int language, const QString& versionString, QWidget* parent)
    : QDialog(parent), language_(language) {
  setObjectName(QStringLiteral("KORVANEABOUT"));
  setModal(true);
  setWindowTitle(RowText(kMessageAboutCaption, language));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildVersionBox(language, versionString));
  layout->addWidget(BuildLicenceBox(language));
  layout->addWidget(BuildButtonRow());

  SizeToText();
}

QWidget* AboutDialog::BuildVersionBox(int language, const QString& versionString) {
  auto* box = new QGroupBox(RowText(kMessageAboutVersion, language).replace(QStringLiteral("%s"), versionString), this);
  box->setObjectName(QStringLiteral("aboutVersionGroup"));

  icon_ = new QLabel(box);
  icon_->setAlignment(Qt::AlignCenter);
  icon_->hide();

  auto* texts = new QVBoxLayout;
  texts->addWidget(MakeText(QStringLiteral("aboutDescription"), RowText(kMessageAboutDescription, language), Qt::AlignCenter, box));
  texts->addWidget(MakeText(QStringLiteral("aboutAuthors"), RowText(kMessageAboutAuthors, language), Qt::AlignCenter, box));
  programDirectory_ = MakeText(QStringLiteral("programDirectory"), QString(), Qt::AlignCenter, box);
  programDirectory_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  programDirectory_->hide();
  texts->addWidget(programDirectory_);

  auto* row = new QHBoxLayout(box);
  row->addWidget(icon_);
  row->addLayout(texts, 1);
  return box;
}

QWidget* AboutDialog::BuildLicenceBox(int language) {
  auto* box = new QGroupBox(RowText(kMessageAboutLicenceTitle, language), this);
  box->setObjectName(QStringLiteral("licenceGroup"));
  auto* inside = new QVBoxLayout(box);
  inside->addWidget(
      MakeText(QStringLiteral("licenceTerms"), RowText(kMessageAboutTerms, language), Qt::AlignLeft | Qt::AlignTop, box));
  return box;
}

QWidget* AboutDialog::BuildButtonRow() {
  auto* row = new QWidget(this);
  auto* ok = new QPushButton(QStringLiteral("&OK"), row);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch();
  layout->addWidget(ok);
  layout->addStretch();
  return row;
}

// The icon narrows the texts beside it: the box is sized again.
void AboutDialog::SetIcon(const QPixmap& icon) {
  icon_->setPixmap(icon);
  icon_->setVisible(!icon.isNull());
  SizeToText();
}

void AboutDialog::SetProgramDirectory(const QString& directory) {
  // Where the first run's language came from can be changed: said here,
  // since the first run shows this box.
  programDirectory_->setText(RowText(kMessageAboutProgramDirectory, language_).replace(QStringLiteral("%s"), directory) +
                             "\n" + RowText(kMessageAboutLanguage, language_));
  programDirectory_->setVisible(!directory.isEmpty());
  SizeToText();
}

// As wide as the original box, as tall as the texts need.
void AboutDialog::SizeToText() {
  setMinimumWidth(QFontMetrics(font()).averageCharWidth() * kWidthInDialogUnits / 4);
  adjustSize();
}

// A layout sizes a window from its texts' unwrapped hints; only once it is
// shown are their widths known, so then each wrapped text is held to the
// height its lines take at its width, and the box grows to hold them.
void AboutDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  bool grown = false;
  for (QLabel* text : findChildren<QLabel*>()) {
    if (!text->wordWrap()) continue;
    const int needed = text->heightForWidth(text->width());
    if (needed > text->height()) {
      text->setMinimumHeight(needed);
      grown = true;
    }
  }
  if (grown) adjustSize();
}

}  // namespace korvane::ui
