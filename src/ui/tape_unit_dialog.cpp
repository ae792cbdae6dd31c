#include "ui/row_text.h"
#include "ui/tape_unit_dialog.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <array>

#include "core/front_end.h"
#include "core/machine.h"
#include "core/messages.h"
#include "devices/program_start.h"
#include "devices/tape.h"
#include "ui/cassette_picture.h"
#include "ui/emulator_controller.h"
#include "ui/tab_stop_delegate.h"

namespace korvane::ui {

// One control of the recorder: its number, what it is, where it sits in
// dialog units (the grid the picture is drawn on), or which piano key it
// is, and its texts.
enum class ControlKind { kLine, kList, kButton, kKey };

struct TapeControl {
  int id;
  const char* name;
  ControlKind kind;
  QRect units;            // a key's is its face in the picture
  int pianoKey;           // 0..5 from the left for a key, -1 otherwise
  const char* fixedText;  // the winding keys' marks
  int textRow;            // MessageTable row of the text, or 0
  int nameRow;            // MessageTable row of the name a screen reader says, or 0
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
constexpr int kPlay = 862;
constexpr int kBack = 863;
constexpr int kForward = 864;
constexpr int kStop = 865;
constexpr int kEject = 866;

// The counter counts blocks of 512 bytes, and so do the winding keys.
constexpr int kBlockBytes = 512;
// Where the recorder opens, from the top left corner of the main window's
// picture.
constexpr QSize kOpeningPlace(25, 15);
// A list box's tab stops stand every 32 dialog units.
constexpr int kTabStopUnits = 32;
// The machine's writes reach the file list at most this often.
constexpr int kFileListRefreshMilliseconds = 50;

// In tab order: the counter with its two keys, the cassette window, the
// door's buttons, then the six piano keys from the left.
constexpr TapeControl kControls[] = {
    {kCounter, "tapeCounter", ControlKind::kLine, QRect(63, 72, 22, 10), -1, nullptr, 0, kMessageTapeCounterName},
    {kToStart, "windToStart", ControlKind::kButton, QRect(53, 73, 10, 9), -1, "|<", 0, kMessageWindToStartName},
    {kToEnd, "windToEnd", ControlKind::kButton, QRect(86, 73, 10, 9), -1, ">|", 0, kMessageWindToEndName},
    {kFileName, "tapeFileName", ControlKind::kLine, QRect(25, 91, 150, 11), -1, nullptr, 0, kMessageTapeFileNameName},
    {kFileList, "tapeFileList", ControlKind::kList, QRect(25, 104, 150, 55), -1, nullptr, 0, kMessageTapeFilesName},
    {kLoad, "loadK7", ControlKind::kButton, QRect(25, 170, 50, 10), -1, nullptr, kMessageLoadK7, 0},
    {kUnload, "unloadK7", ControlKind::kButton, QRect(125, 170, 50, 10), -1, nullptr, kMessageUnloadK7, 0},
    {kRecordKey, "recordKey", ControlKind::kKey, {}, 0, nullptr, 0, kMessageRecordKeyName},
    {kPlay, "playKey", ControlKind::kKey, {}, 1, nullptr, 0, kMessagePlayKeyName},
    {kBack, "windBack", ControlKind::kKey, {}, 2, "<<", 0, kMessageWindBackName},
    {kForward, "windForward", ControlKind::kKey, {}, 3, ">>", 0, kMessageWindForwardName},
    {kStop, "stopKey", ControlKind::kKey, {}, 4, nullptr, 0, kMessageStopKeyName},
    {kEject, "ejectKey", ControlKind::kKey, {}, 5, nullptr, 0, kMessageEjectKeyName},
};

// A piano key of the recorder. The picture draws the key; this button is
// the key's whole face, and only shows it sunk while it is down (held, or
// latched: the record key, Play while a program starts), lit under the
// mouse, and ringed while it has the focus.
// A push button underneath, so that screen readers call the record key and
// Play toggle buttons.
class PianoKey : public QPushButton {
 public:
  explicit PianoKey(QWidget* parent) : QPushButton(parent) {
    setAttribute(Qt::WA_Hover);
    setAutoDefault(false);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = 3 * height() / 42.0;  // the picture's 3 pixels on a key 42 high
    p.setPen(Qt::NoPen);
    if (isDown() || isChecked()) {
      // Pressed into its well: darker, its upper edge in shadow.
      p.setBrush(QColor(0, 0, 0, 80));
      p.drawRoundedRect(face, radius, radius);
      QLinearGradient shade(face.topLeft(), QPointF(face.left(), face.top() + face.height() * 0.4));
      shade.setColorAt(0, QColor(0, 0, 0, 120));
      shade.setColorAt(1, QColor(0, 0, 0, 0));
      p.setBrush(shade);
      p.drawRoundedRect(face, radius, radius);
    } else if (underMouse()) {
      p.setBrush(QColor(255, 255, 255, 36));
      p.drawRoundedRect(face, radius, radius);
    }
    if (hasFocus()) {
      p.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(face.adjusted(1.5, 1.5, -1.5, -1.5), radius, radius);
    }
  }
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
  ShowPlayKey();
  // The list follows the tape while the machine writes it, a refresh now
  // and then rather than one for every block.
  fileListRefresh_.setSingleShot(true);
  fileListRefresh_.setInterval(kFileListRefreshMilliseconds);
  connect(&fileListRefresh_, &QTimer::timeout, this, &TapeUnitDialog::ShowFileList);
  connect(&controller_, &EmulatorController::changed, this, [this](unsigned what) {
    if ((what & kChangeTapeContents) && !fileListRefresh_.isActive()) fileListRefresh_.start();
    if (what & (kChangeProgramStart | kChangeMachine)) ShowPlayKey();
  });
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
  // The picture is stretched over the whole dialog, so a piano key's face
  // is where the grid's scale puts it.
  const double sx = width() / CassetteGridSize().width();
  const double sy = height() / CassetteGridSize().height();
  for (const TapeControl& control : kControls) {
    QWidget* widget = MakeControl(control);
    widget->setObjectName(control.name);
    if (control.kind == ControlKind::kKey) {
      const QRectF face = CassetteKey(control.pianoKey);
      widget->setGeometry(QRectF(face.x() * sx, face.y() * sy, face.width() * sx, face.height() * sy).toRect());
      continue;
    }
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
  QAbstractButton* button = nullptr;
  switch (control.kind) {
    case ControlKind::kLine:
    case ControlKind::kList: {
      QListWidget* list = MakeListBox(this, control.kind == ControlKind::kList);
      (control.id == kCounter ? counter_ : control.id == kFileName ? fileName_ : fileList_) = list;
      return list;
    }
    case ControlKind::kKey:
      button = new PianoKey(this);
      // The record key stays down while writing is allowed, Play while a
      // program starts; the others spring back.
      button->setCheckable(control.id == kRecordKey || control.id == kPlay);
      if (control.id == kRecordKey) recordKey_ = button;
      if (control.id == kPlay) playKey_ = button;
      break;
    case ControlKind::kButton: {
      auto* push = new QPushButton(this);
      push->setAutoDefault(false);
      if (control.id == kLoad) load_ = push;
      if (control.id == kUnload) unload_ = push;
      button = push;
      break;
    }
  }
  if (control.fixedText) button->setText(control.fixedText);
  connect(button, &QAbstractButton::clicked, this, [this, id = control.id] { RunCommand(id); });
  return button;
}

void TapeUnitDialog::ApplyLanguage() {
  const int language = machine().settings.language;
  auto text = [language](int row) { return RowText(row, language); };
  setWindowTitle(text(kMessageTapeUnitCaption));
  load_->setText(text(kMessageLoadK7));
  unload_->setText(text(kMessageUnloadK7));
  // The controls without words of their own (the boxes, the marks, the
  // piano keys) are named for screen readers, the keys by their tips too.
  for (const TapeControl& control : kControls) {
    if (!control.nameRow) continue;
    QWidget* widget = findChild<QWidget*>(control.name);
    widget->setAccessibleName(text(control.nameRow));
    if (control.kind == ControlKind::kKey || control.kind == ControlKind::kButton)
      widget->setToolTip(text(control.nameRow));
  }
}

void TapeUnitDialog::RunCommand(int id) {
  Machine& m = machine();
  switch (id) {
    case kRecordKey:
      // Another Korvane's tape stays protected, and the key shows it.
      SetTapeWriteProtection(m, !recordKey_->isChecked());
      ShowRecordKey();
      break;
    case kPlay:
      // The program at or after the counter; a start under way goes on.
      if (!ProgramStarting(m.programStart)) controller_.RunTapeProgram(m.tape.position);
      ShowPlayKey();
      break;
    case kStop:
      controller_.StopTapeProgram();
      ShowPlayKey();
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
    case kEject:
      UnloadTape(m);
      break;
    default:
      return;
  }
  // A load may bring another tape, or empty the unit when its file could
  // not be read.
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
  ShowFileList();
}

void TapeUnitDialog::ShowFileList() {
  const TapeDeck& tape = machine().tape;
  const std::vector<std::string> lines = TapeFileList(tape.image.data(), tape.length);
  // Only the lines that changed, so the list keeps its place as it grows.
  // The names come from the tape as bytes, not as host text.
  for (size_t i = 0; i < lines.size(); ++i) {
    const QString text = QString::fromLatin1(lines[i]);
    const int row = static_cast<int>(i);
    if (row >= fileList_->count())
      fileList_->addItem(text);
    else if (fileList_->item(row)->text() != text)
      fileList_->item(row)->setText(text);
  }
  while (fileList_->count() > static_cast<int>(lines.size())) delete fileList_->takeItem(fileList_->count() - 1);
}

void TapeUnitDialog::ShowRecordKey() { recordKey_->setChecked(!machine().tape.writeProtect); }

void TapeUnitDialog::ShowPlayKey() { playKey_->setChecked(ProgramStarting(machine().programStart)); }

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
    if (auto* key = qobject_cast<QAbstractButton*>(focusWidget()))
      key->click();
    else
      accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace korvane::ui
