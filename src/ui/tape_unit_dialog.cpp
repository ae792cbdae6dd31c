#include "ui/row_text.h"
#include "ui/tape_unit_dialog.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <array>

#include "core/machine.h"
#include "core/messages.h"
#include "devices/tape.h"
#include "ui/cassette_picture.h"
#include "ui/emulator_controller.h"
#include "ui/tab_stop_delegate.h"

namespace korvane::ui {

// One control of the recorder: its number, what it is, where it sits in
// dialog units (the grid the picture is drawn on) and its text.
enum class ControlKind { kLine, kList, kButton, kCheckBox };

struct TapeControl {
  int id;
  const char* name;
  ControlKind kind;
  QRect units;
  const char* fixedText;  // the winding keys' marks
  int textRow;            // MessageTable row of the text, or 0
  int nameIndex;          // its accessible name in kAccessibleNames, or -1
};

namespace {

// Control numbers, for RunCommand only; the widgets go by the names in kControls.
constexpr int kCounter = 853;
constexpr int kToStart = 860;
constexpr int kToEnd = 861;
constexpr int kFileName = 850;
constexpr int kFileList = 851;
constexpr int kLoad = 880;
constexpr int kUnload = 881;
constexpr int kRecordKey = 852;
constexpr int kBack = 863;
constexpr int kForward = 864;

// The counter counts blocks of 512 bytes, and so do the winding keys.
constexpr int kBlockBytes = 512;
// Where the recorder opens, from the top left corner of the main window's
// picture.
constexpr QSize kOpeningPlace(25, 15);
// A list box's tab stops stand every 32 dialog units.
constexpr int kTabStopUnits = 32;

// Screen readers need a name for the boxes that carry no label of their
// own: the counter, the file name, the file list and the record key.
constexpr std::array<std::array<const char*, 2>, 4> kAccessibleNames = {{
    {"Compteur", "Counter"},
    {"Fichier K7", "K7 file"},
    {"Fichiers de la cassette", "Files on the tape"},
    {"Enregistrement", "Record"},
}};

// In tab order: the counter with its two keys, the cassette window, the
// door's buttons, then the piano keys.
constexpr TapeControl kControls[] = {
    {kCounter, "tapeCounter", ControlKind::kLine, QRect(63, 72, 22, 10), nullptr, 0, 0},
    {kToStart, "windToStart", ControlKind::kButton, QRect(53, 73, 10, 9), "|<", 0, -1},
    {kToEnd, "windToEnd", ControlKind::kButton, QRect(86, 73, 10, 9), ">|", 0, -1},
    {kFileName, "tapeFileName", ControlKind::kLine, QRect(25, 91, 150, 11), nullptr, 0, 1},
    {kFileList, "tapeFileList", ControlKind::kList, QRect(25, 104, 150, 55), nullptr, 0, 2},
    {kLoad, "loadK7", ControlKind::kButton, QRect(25, 170, 50, 10), nullptr, kMessageLoadK7, -1},
    {kUnload, "unloadK7", ControlKind::kButton, QRect(125, 170, 50, 10), nullptr, kMessageUnloadK7, -1},
    {kRecordKey, "recordKey", ControlKind::kCheckBox, QRect(26, 257, 8, 8), nullptr, 0, 3},
    {kBack, "windBack", ControlKind::kButton, QRect(81, 257, 12, 9), "<<", 0, -1},
    {kForward, "windForward", ControlKind::kButton, QRect(109, 257, 12, 9), ">>", 0, -1},
};

// A list box that only shows: no selection, no current-item frame.
QListWidget* MakeListBox(QWidget* parent, bool scrolls) {
  auto* list = new QListWidget(parent);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  list->setUniformItemSizes(true);
  list->setTextElideMode(Qt::ElideNone);
  list->setFrameShape(QFrame::Box);
  list->setLineWidth(1);
  return list;
}

// The counter reads like a mechanical counter, white figures on black;
// the name and the file list like the paper label of the cassette.
void Colour(QWidget* widget, const QColor& base, const QColor& text) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::Text, text);
  widget->setPalette(palette);
}

}  // namespace

TapeUnitDialog::TapeUnitDialog(EmulatorController& controller, QWidget* parent) : QDialog(parent), controller_(controller) {
  setObjectName("KORVANECASSETTE");
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  // The dialog is as large as the grid the recorder's picture is drawn on.
  setFixedSize(DialogUnitsToPixels(CassetteGridSize().toSize()));
  picture_ = DrawCassettePicture();
  if (picture_.isNull()) {
    // The window still works without its picture.
    controller_.boxes().Message(this, BoxIcon::kError, "Error", "TAVRIK tape tool : LoadBitmap failed");
  }
  BuildControls();
  PlaceOverTheMainWindow();
  ApplyLanguage();
  ShowTapeCounter();
  ShowTapeContents();
  ShowRecordKey();
}

Machine& TapeUnitDialog::machine() { return controller_.machine(); }

// Dialog units as the system counts them: a quarter of the font's average
// letter width across, an eighth of its height down.
QSize TapeUnitDialog::DialogUnitsToPixels(QSize units) const {
  const QFontMetrics metrics(font());
  const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const int baseX = (letters / 26 + 1) / 2;
  const int baseY = metrics.height();
  return QSize((units.width() * baseX + 2) / 4, (units.height() * baseY + 4) / 8);
}

void TapeUnitDialog::PlaceOverTheMainWindow() {
  QWidget* owner = parentWidget();
  if (!owner) return;
  auto* window = qobject_cast<QMainWindow*>(owner);
  QWidget* picture = window && window->centralWidget() ? window->centralWidget() : owner;
  const QSize offset = DialogUnitsToPixels(kOpeningPlace);
  move(picture->mapToGlobal(QPoint(offset.width(), offset.height())));
}

void TapeUnitDialog::BuildControls() {
  for (const TapeControl& control : kControls) {
    QWidget* widget = MakeControl(control);
    widget->setObjectName(control.name);
    const QSize topLeft = DialogUnitsToPixels(QSize(control.units.x(), control.units.y()));
    widget->setGeometry(QRect(QPoint(topLeft.width(), topLeft.height()), DialogUnitsToPixels(control.units.size())));
  }
  Colour(counter_, QColor(0x0b, 0x0b, 0x0c), QColor(0xf4, 0xf4, 0xf0));
  // The one-line boxes only show; the keys and the file list take the focus.
  counter_->setFocusPolicy(Qt::NoFocus);
  fileName_->setFocusPolicy(Qt::NoFocus);
  for (QListWidget* label : {fileName_, fileList_}) Colour(label, QColor(0xf4, 0xef, 0xdc), QColor(0x1d, 0x2a, 0x55));
  // The addresses of the file list line up in a column after the names.
  const double tabStop = DialogUnitsToPixels(QSize(kTabStopUnits, 0)).width();
  const int margin = fileList_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, fileList_) + 1;
  fileList_->setItemDelegate(new TabStopDelegate(tabStop, margin, fileList_));
  // A double click runs the file: the start winds the tape to its name block.
  connect(fileList_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const TapeDeck& tape = machine().tape;
    const std::vector<int> offsets = TapeFileOffsets(tape.image.data(), tape.length);
    const int row = fileList_->row(item);
    if (row >= 0 && row < static_cast<int>(offsets.size())) controller_.RunTapeProgram(offsets[row]);
  });
}

QWidget* TapeUnitDialog::MakeControl(const TapeControl& control) {
  switch (control.kind) {
    case ControlKind::kLine:
    case ControlKind::kList: {
      QListWidget* list = MakeListBox(this, control.kind == ControlKind::kList);
      (control.id == kCounter ? counter_ : control.id == kFileName ? fileName_ : fileList_) = list;
      return list;
    }
    case ControlKind::kCheckBox: {
      recordKey_ = new QCheckBox(this);
      connect(recordKey_, &QCheckBox::clicked, this, [this, id = control.id] { RunCommand(id); });
      return recordKey_;
    }
    case ControlKind::kButton:
      break;
  }
  auto* button = new QPushButton(this);
  button->setAutoDefault(false);
  if (control.fixedText) button->setText(control.fixedText);
  if (control.id == kLoad) load_ = button;
  if (control.id == kUnload) unload_ = button;
  connect(button, &QPushButton::clicked, this, [this, id = control.id] { RunCommand(id); });
  return button;
}

void TapeUnitDialog::ApplyLanguage() {
  const int language = machine().settings.language;
  auto text = [language](int row) { return RowText(row, language); };
  setWindowTitle(text(kMessageTapeUnitCaption));
  load_->setText(text(kMessageLoadK7));
  unload_->setText(text(kMessageUnloadK7));
  for (const TapeControl& control : kControls) {
    if (control.nameIndex < 0) continue;
    QWidget* widget = findChild<QWidget*>(control.name);
    widget->setAccessibleName(QString::fromUtf8(kAccessibleNames[control.nameIndex][language == kEnglish ? 1 : 0]));
  }
}

void TapeUnitDialog::RunCommand(int id) {
  Machine& m = machine();
  switch (id) {
    case kRecordKey:
      m.tape.writeProtect = !recordKey_->isChecked();
      // Another Korvane's tape stays protected, and the key shows it.
      HoldMediumFile(m, m.tape);
      ShowRecordKey();
      break;
    case kToStart:
      SetTapePosition(m, 0);
      break;
    case kToEnd:
      SetTapePosition(m, m.tape.length);
      break;
    case kBack:
      SetTapePosition(m, m.tape.position - kBlockBytes);
      break;
    case kForward:
      SetTapePosition(m, m.tape.position + kBlockBytes);
      break;
    case kLoad:
      controller_.LoadTapeCommand();
      break;
    case kUnload:
      UnloadTape(m);
      break;
    default:
      return;
  }
  // A load that failed or was cancelled emptied the unit without a word.
  FollowTapeChange();
  controller_.Announce(kChangeTapePosition);
}

// --- Refreshes ---------------------------------------------------------------

void TapeUnitDialog::ShowTapeCounter() {
  const TapeDeck& tape = machine().tape;
  counter_->clear();
  if (tape.present) {
    counter_->addItem(QString::asprintf("%04d", tape.position / kBlockBytes));
    counter_->item(0)->setTextAlignment(Qt::AlignCenter);
  }
  // Unloading moves only the counter; the name and the list follow here.
  FollowTapeChange();
}

void TapeUnitDialog::ShowTapeContents() {
  const TapeDeck& tape = machine().tape;
  shownLoaded_ = tape.loaded;
  shownName_ = ShownTapeName(tape);
  fileName_->clear();
  fileList_->clear();
  // With no tape named the box stays empty; a listing shows as chosen.
  if (!shownName_.empty()) fileName_->addItem(QString::fromStdString(shownName_));
  ShowTapeCounter();
  // The names come from the tape as bytes, not as host text.
  for (const std::string& line : TapeFileList(tape.image.data(), tape.length)) fileList_->addItem(QString::fromLatin1(line));
}

void TapeUnitDialog::ShowRecordKey() { recordKey_->setChecked(!machine().tape.writeProtect); }

void TapeUnitDialog::FollowTapeChange() {
  const TapeDeck& tape = machine().tape;
  if (tape.loaded == shownLoaded_ && ShownTapeName(tape) == shownName_) return;
  ShowTapeContents();
  ShowRecordKey();
}

// --- Painting and keys -----------------------------------------------------------

void TapeUnitDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = size() * ratio;
  // The picture is drawn by code: redrawn at the window's own size it stays
  // sharp where a stretched copy would blur.
  if (!picture_.isNull() && picture_.size() != pixels) {
    QImage redrawn = DrawCassettePicture(pixels);
    if (!redrawn.isNull()) picture_ = redrawn;
  }
  if (!picture_.isNull()) painter.drawImage(rect(), picture_);
}

void TapeUnitDialog::keyPressEvent(QKeyEvent* event) {
  // Enter presses the key that has the focus; anywhere else it closes the
  // recorder, like Escape.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (auto* key = qobject_cast<QPushButton*>(focusWidget()))
      key->click();
    else
      accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace korvane::ui
