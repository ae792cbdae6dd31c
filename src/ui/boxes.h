// Every modal box and file choice of the desktop goes through one object,
// so the tests can answer them without a person at the screen.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>


class QDialog;
class QWidget;

namespace korvane::ui {

// What a file is being chosen for; the file kind table maps each kind to its
// filters, default extension, proposed name and starting folder.
enum class FileKind {
  kTape = 1,
  kDisk0 = 2,
  kDisk1 = 3,
  kScreenshot = 4,
  kSnapshot = 5,
  kTextToType = 6,
  kBinary = 7,
};

enum class BoxIcon { kNone, kInformation, kWarning, kError };

// One file choice, as the file kind table makes it.
struct FileRequest {
  FileKind kind = FileKind::kTape;
  QString startFolder;   // empty: the chooser's own choice
  QString proposedName;  // empty: none
  QStringList filters;   // Qt name filters, "K7 tapes (*.k7)"
  QString defaultSuffix;
  // Naming a file that does not exist asks whether to create it.
  bool createPrompt = false;
  // A file to write: naming one that exists asks whether to replace it.
  bool save = false;
  int language = 0;
};

// The button a box's Return and Space press.
enum class BoxDefault { kOk, kCancel };

class Boxes {
 public:
  virtual ~Boxes() = default;
  // An OK box. `owner` may be null: the box then stands on its own.
  virtual void Message(QWidget* owner, BoxIcon icon, const QString& caption, const QString& text,
                       bool topmost = false) = 0;
  // An OK and Cancel box on top, with a warning icon unless told otherwise.
  // True for OK. Return and Space press OK, or Cancel when `answer` says
  // so: the safe answer for a question whose yes cannot be taken back.
  virtual bool Confirm(QWidget* owner, const QString& caption, const QString& text,
                       BoxIcon icon = BoxIcon::kWarning, BoxDefault answer = BoxDefault::kOk) = 0;
  // A box that ends only by one of `buttons`, left to right: neither
  // Escape nor the close box dismisses it. The index of the one pressed.
  virtual int Choose(QWidget* owner, BoxIcon icon, const QString& caption, const QString& text,
                     const QStringList& buttons) = 0;
  // The chosen full path, or nothing when the user cancelled.
  virtual std::optional<QString> ChooseFile(const FileRequest& request) = 0;
  // Runs a modal dialog to its end.
  virtual void RunModal(QDialog& dialog) = 0;
};

// The real boxes: QMessageBox and QFileDialog.
std::unique_ptr<Boxes> MakeQtBoxes();

}  // namespace korvane::ui
