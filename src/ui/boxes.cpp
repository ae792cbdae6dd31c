/*
 * Puts up message, question and file boxes with Qt's own dialogs, behind the Boxes interface. Each
 * call builds its dialog on the stack, blocks in exec() until the user answers, and returns the
 * answer as a plain value, so nothing is kept between calls. ChooseFile uses Confirm for its
 * question about a new file.
 */
#include "ui/boxes.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "core/messages.h"

namespace korvane::ui {
namespace {

QMessageBox::Icon QtIcon(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::kInformation:
      return QMessageBox::Information;
    case BoxIcon::kWarning:
      return QMessageBox::Warning;
    case BoxIcon::kError:
      return QMessageBox::Critical;
    case BoxIcon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

class QtBoxes : public Boxes {
 public:
  // Staying on top is the caller's choice here, while Confirm and Choose force it; the flag is set
  // before exec() because changing it hides a visible window.
  void Message(QWidget* owner, BoxIcon icon, const QString& caption, const QString& text, bool topmost) override {
    QMessageBox box(QtIcon(icon), caption, text, QMessageBox::Ok, owner);
    if (topmost) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
  }

  bool Confirm(QWidget* owner, const QString& caption, const QString& text, BoxIcon icon,
               BoxDefault answer) override {
    QMessageBox box(QtIcon(icon), caption, text, QMessageBox::Ok | QMessageBox::Cancel, owner);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // The default button also takes the focus, so Space presses it too.
    box.setDefaultButton(answer == BoxDefault::kCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    // Escape and the close box count as Cancel, so they give false whichever button is the
    // default.
    return box.exec() == QMessageBox::Ok;
  }

  int Choose(QWidget* owner, BoxIcon icon, const QString& caption, const QString& text,
             const QStringList& buttons) override {
    QMessageBox box(QtIcon(icon), caption, text, QMessageBox::NoButton, owner);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    std::vector<QAbstractButton*> added;
    // No button has the reject role, so the box has no escape button: Escape
    // and the close box do nothing.
    for (const QString& label : buttons) added.push_back(box.addButton(label, QMessageBox::AcceptRole));
    // The cast holds because addButton with a label makes a QPushButton; the list keeps the base
    // type that clickedButton returns.
    if (!added.empty()) box.setDefaultButton(static_cast<QPushButton*>(added.front()));
    box.exec();
    const auto pressed = std::find(added.begin(), added.end(), box.clickedButton());
    // The answer is the index into `buttons`: the third of three labels gives 2. A click that
    // matches no added button gives 0, the same as the first label.
    return pressed == added.end() ? 0 : static_cast<int>(pressed - added.begin());
  }

  std::optional<QString> ChooseFile(const FileRequest& request) override {
    QFileDialog dialog;
    // One dialog serves opening and saving: a new name is always allowed,
    // and a save asks before it replaces a file.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // The folder goes first, since a proposed name without a path is looked up in the dialog's
    // current folder.
    if (!request.startFolder.isEmpty()) dialog.setDirectory(request.startFolder);
    if (!request.proposedName.isEmpty()) dialog.selectFile(request.proposedName);
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      const QString path = dialog.selectedFiles().first();
      if (!request.createPrompt || QFileInfo::exists(path)) return path;
      // A refusal goes round the loop and shows the file dialog again, so the user can pick
      // another name; only cancelling that dialog gives up.
      if (Confirm(nullptr, MessageText(kMessageConfirmationCaption, request.language),
                  path + "\n" + MessageText(kMessageCreateFile, request.language), BoxIcon::kWarning,
                  BoxDefault::kOk))
        return path;
    }
    return std::nullopt;
  }

  // The result code is dropped: a caller that needs the outcome asks the dialog itself.
  void RunModal(QDialog& dialog) override { dialog.exec(); }
};

}  // namespace

std::unique_ptr<Boxes> MakeQtBoxes() { return std::make_unique<QtBoxes>(); }

}  // namespace korvane::ui
