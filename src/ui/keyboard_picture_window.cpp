/*
 * Shows a ready-made keyboard image in a dialog and turns left clicks on it into key presses and
 * releases. The image is fixed at construction, either drawn there or handed in, and painting only
 * copies it to the window. A press looks up the machine key code under the pointer, remembers it
 * and reports it through onKey; the release reports that same code. A null image leaves the window
 * empty and brings up a message box on the first show.
 */
#include "ui/keyboard_picture_window.h"

#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

#include "core/messages.h"
#include "ui/keyboard_picture.h"
#include "ui/row_text.h"

namespace korvane::ui {

namespace {

struct PictureNames {
  const char* objectName;
  const char* missingText;     // the box text when the picture could not be made
  const char* description[2];  // for screen readers, French then English
};

constexpr PictureNames kAliceNames = {
    "ALICEKEYMAP",
    "alicekeymap.bmp",
    {"Image du clavier Alice AZERTY : chaque touche porte sa légende, ce que SHIFT donne avec elle et, "
     "en petit, la touche du PC qui la commande ; un clic sur une touche l'enfonce ; les touches du pavé numérique des deux joysticks "
     "sont dans le coin droit.",
     "Picture of the Alice AZERTY keyboard: each key shows its legend, what SHIFT gives with it and, "
     "in small print, the PC key that drives it; a click on a key presses it; the keypad keys of the two joysticks are in the right "
     "corner."},
};

constexpr PictureNames kMc10Names = {
    "MC10KEYMAP",
    "mc10keymap.bmp",
    {"Image du clavier MC10 QWERTY : chaque touche porte sa légende, ce que SHIFT donne avec elle et, "
     "en petit, la touche du PC qui la commande ; un clic sur une touche l'enfonce ; les touches du pavé numérique des deux joysticks "
     "sont dans le coin droit.",
     "Picture of the MC10 QWERTY keyboard: each key shows its legend, what SHIFT gives with it and, "
     "in small print, the PC key that drives it; a click on a key presses it; the keypad keys of the two joysticks are in the right "
     "corner."},
};

}  // namespace

KeyboardPictureWindow::KeyboardPictureWindow(int baseModel, int language, QWidget* parent)
    : KeyboardPictureWindow(baseModel, language, DrawKeyboardPicture(baseModel), parent) {}

KeyboardPictureWindow::KeyboardPictureWindow(int baseModel, int language, QImage picture,
                                             QWidget* parent)
    : QDialog(parent), picture_(std::move(picture)), alice_(baseModel != 0) {
  const PictureNames& names = alice_ ? kAliceNames : kMc10Names;
  const QString caption =
      RowText(alice_ ? kMessageAliceKeyboardCaption : kMessageMc10KeyboardCaption, language);
  setObjectName(QString::fromLatin1(names.objectName));
  setWindowTitle(caption);
  setAccessibleName(caption);
  // The French text holds accented letters, so it is read as UTF-8, unlike the plain object name.
  // Any language other than kEnglish gets the French entry.
  setAccessibleDescription(QString::fromUtf8(names.description[language == kEnglish ? 1 : 0]));
  setModal(false);
  // The main window keeps only a guarded pointer: closing ends the window,
  // and the menu command makes a new one.
  setAttribute(Qt::WA_DeleteOnClose);
  // With the size fixed to the image and the image painted at 0,0, a mouse position in the window
  // is also a point of the picture, which the key lookup relies on.
  setFixedSize(picture_.isNull() ? KeyboardPictureSize(baseModel) : picture_.size());
}

void KeyboardPictureWindow::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

void KeyboardPictureWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || heldCode_ >= 0) return;
  // Only the machine family is kept, which is enough here: base models 1 and 3 both use the 551 by
  // 221 geometry.
  const int code = KeyboardPictureKeyAt(alice_ ? 1 : 0, event->position().toPoint());
  if (code < 0 || !onKey) return;
  heldCode_ = code;
  onKey(code, true);
}

void KeyboardPictureWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || heldCode_ < 0) return;
  // The remembered code is used, not the pointer's place, so dragging off the key still releases
  // the right one. It is cleared before the callback runs.
  const int code = heldCode_;
  heldCode_ = -1;
  if (onKey) onKey(code, false);
}

void KeyboardPictureWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (picture_.isNull() && !missingPictureReported_) {
    // A dialog can be hidden and shown again; the flag keeps the box to one appearance.
    missingPictureReported_ = true;
    ShowMissingPictureBox();
  }
}

// Not modal to the application: the machine keeps running behind it, as it
// does behind every other window of the Help menu.
void KeyboardPictureWindow::ShowMissingPictureBox() {
  const PictureNames& names = alice_ ? kAliceNames : kMc10Names;
  auto* box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Error"),
                              QString::fromLatin1(names.missingText), QMessageBox::Ok, this);
  box->setAttribute(Qt::WA_DeleteOnClose);
  // open() returns at once, so the box must live on the heap and delete itself when closed.
  box->open();
}

}  // namespace korvane::ui
