// The keyboard pictures, their windows and the application icon.
#include <QAbstractButton>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QtTest>
#include <algorithm>
#include <set>
#include <vector>

#include "core/messages.h"
#include "devices/keyboard.h"
#include "ui/app_icon.h"
#include "ui/keyboard_picture.h"
#include "ui/keyboard_picture_window.h"

using korvane::ui::DrawKeyboardPicture;
using korvane::ui::KeyboardPictureKeyRect;
using korvane::ui::KeyboardPictureShiftedLegend;
using korvane::ui::KeyboardPictureSize;
using korvane::ui::KeyboardPictureWindow;

namespace {

constexpr int kMc10 = 0;
constexpr int kAlice = 1;

int DistinctColours(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
  std::set<QRgb> colours;
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x) colours.insert(rgb.pixel(x, y));
  return static_cast<int>(colours.size());
}

// The pixels of a region that are mostly ink: the text of a legend or a PC
// key name printed on a cap. Measured against the cap's own shade, row by
// row (the face is a vertical gradient) and against the darkest ink, so that
// one text printed on two differently coloured caps gives one mask.
std::vector<bool> InkMask(const QImage& picture, const QRect& region) {
  int darkest = 255;
  std::vector<int> face(region.height(), 0);
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x) {
      const int gray = qGray(picture.pixel(x, y));
      darkest = std::min(darkest, gray);
      face[y - region.top()] = std::max(face[y - region.top()], gray);
    }
  std::vector<bool> ink;
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x) {
      const int shade = face[y - region.top()];
      ink.push_back((shade - qGray(picture.pixel(x, y))) * 2 > shade - darkest);
    }
  return ink;
}

int InkCount(const std::vector<bool>& mask) {
  int count = 0;
  for (bool ink : mask) count += ink;
  return count;
}

int Mismatches(const std::vector<bool>& a, const std::vector<bool>& b) {
  int count = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
  return count;
}

// The upper part of a cap holds the machine's legend, the foot the PC key.
QRect LegendArea(const QRect& cap) {
  return QRect(cap.left() + 4, cap.top() + 2, cap.width() - 8, 14);
}
QRect HintArea(const QRect& cap) {
  return QRect(cap.left() + 4, cap.top() + 17, cap.width() - 8, 10);
}

// Two glyph masks are "the same text" when their ink agrees to within the
// anti-aliasing at the edges, which shifts a little with the cap's colour.
bool SameInk(const std::vector<bool>& a, const std::vector<bool>& b) {
  return InkCount(a) > 10 && Mismatches(a, b) * 10 <= InkCount(a);
}

QImage Grab(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void PictureSizeFollowsTheMachine_data();
  void PictureSizeFollowsTheMachine();
  void KeysCarryTheMachinesLegends_data();
  void KeysCarryTheMachinesLegends();
  void KeysCarryThePcKeyByPosition();
  void EveryDefaultPcKeyHasAName();
  void WindowNamesFollowMachineAndLanguage_data();
  void WindowNamesFollowMachineAndLanguage();
  void EachWindowKeepsPaintingItsOwnPicture();
  void ClosingDeletesTheWindow_data();
  void ClosingDeletesTheWindow();
  void MissingPictureGivesTheErrorBox_data();
  void MissingPictureGivesTheErrorBox();
  void IconHasFiveDrawnSizes();
  void KeysShowTheirShiftedCharacter();
  void AClickOnAKeyHoldsItWhileHeld();
};

void PicturesTest::PictureSizeFollowsTheMachine_data() {
  QTest::addColumn<int>("baseModel");
  QTest::addColumn<QSize>("size");
  QTest::newRow("MC-10") << 0 << QSize(552, 222);
  QTest::newRow("Alice 4K") << 1 << QSize(551, 221);
  QTest::newRow("Alice 32") << 2 << QSize(551, 221);
  QTest::newRow("Alice 90") << 3 << QSize(551, 221);
}

void PicturesTest::PictureSizeFollowsTheMachine() {
  QFETCH(int, baseModel);
  QFETCH(QSize, size);
  const QImage picture = DrawKeyboardPicture(baseModel);
  QCOMPARE(picture.size(), size);
  QCOMPARE(KeyboardPictureSize(baseModel), size);
  // A case, caps, legends in two colours and anti-aliasing: far from blank.
  QVERIFY2(DistinctColours(picture) > 50, qPrintable(QString::number(DistinctColours(picture))));
  // Every key of the keyboard lies inside the picture, clear of the others.
  std::vector<QRect> caps;
  for (int code = 0; code < 64; ++code) {
    if (!korvane::MachineKeyLegend(baseModel, code)) continue;
    const QRect cap = KeyboardPictureKeyRect(baseModel, code);
    QVERIFY2(!cap.isEmpty() && QRect(QPoint(), size).contains(cap),
             qPrintable(QString::number(code)));
    for (const QRect& other : caps)
      QVERIFY2(!cap.intersects(other), qPrintable(QString::number(code)));
    caps.push_back(cap);
  }
  QCOMPARE(caps.size(), size_t{52});
}

// For each legend the two machines print on different keys: the MC-10's key
// with that legend and the Alice's key with that legend bear the same glyph,
// and the key at the MC-10's code bears another one on the Alice.
void PicturesTest::KeysCarryTheMachinesLegends_data() {
  QTest::addColumn<int>("mc10Code");
  QTest::addColumn<int>("aliceCode");
  for (int code = 0; code < 64; ++code) {
    const char* mc10 = korvane::MachineKeyLegend(kMc10, code);
    const char* alice = korvane::MachineKeyLegend(kAlice, code);
    if (!mc10 || !alice || QByteArray(mc10) == alice) continue;
    for (int other = 0; other < 64; ++other) {
      const char* legend = korvane::MachineKeyLegend(kAlice, other);
      if (legend && QByteArray(legend) == mc10) QTest::newRow(mc10) << code << other;
    }
  }
}

void PicturesTest::KeysCarryTheMachinesLegends() {
  QFETCH(int, mc10Code);
  QFETCH(int, aliceCode);
  const QImage mc10 = DrawKeyboardPicture(kMc10);
  const QImage alice = DrawKeyboardPicture(kAlice);
  const auto mc10Ink = InkMask(mc10, LegendArea(KeyboardPictureKeyRect(kMc10, mc10Code)));
  const auto sameLegend = InkMask(alice, LegendArea(KeyboardPictureKeyRect(kAlice, aliceCode)));
  const auto samePlace = InkMask(alice, LegendArea(KeyboardPictureKeyRect(kAlice, mc10Code)));
  QVERIFY(SameInk(mc10Ink, sameLegend));
  QVERIFY(!SameInk(mc10Ink, samePlace));
}

// The map follows positions: the key at code 1 is driven by the PC's A on
// both machines, though the Alice prints Q on it.
void PicturesTest::KeysCarryThePcKeyByPosition() {
  const QImage mc10 = DrawKeyboardPicture(kMc10);
  const QImage alice = DrawKeyboardPicture(kAlice);
  const auto hint = [](const QImage& picture, int baseModel, int code) {
    return InkMask(picture, HintArea(KeyboardPictureKeyRect(baseModel, code)));
  };
  QVERIFY(SameInk(hint(mc10, kMc10, 1), hint(alice, kAlice, 1)));
  QVERIFY(SameInk(hint(mc10, kMc10, 17), hint(alice, kAlice, 17)));
  QVERIFY(!SameInk(hint(alice, kAlice, 1), hint(alice, kAlice, 17)));
  // On the MC-10 the PC key under A is named A, as the legend above it.
  QVERIFY(!SameInk(hint(mc10, kMc10, 1), hint(mc10, kMc10, 17)));
}

void PicturesTest::EveryDefaultPcKeyHasAName() {
  const korvane::KeyMap& map = korvane::DefaultKeyMap();
  for (int index = 0; index < static_cast<int>(map.size()); ++index) {
    if (map[index] == korvane::kNoKey) continue;
    QVERIFY2(!korvane::ui::PcKeyShortName(index).isEmpty(), qPrintable(QString::number(index, 16)));
  }
}

void PicturesTest::WindowNamesFollowMachineAndLanguage_data() {
  QTest::addColumn<int>("baseModel");
  QTest::addColumn<int>("language");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("objectName");
  QTest::newRow("MC-10 French") << 0 << int(korvane::kFrench) << "Clavier MC10"
                                << "MC10KEYMAP";
  QTest::newRow("MC-10 English") << 0 << int(korvane::kEnglish) << "MC10 keyboard"
                                 << "MC10KEYMAP";
  QTest::newRow("Alice French") << 1 << int(korvane::kFrench) << "Clavier Alice"
                                << "ALICEKEYMAP";
  QTest::newRow("Alice 90 English") << 3 << int(korvane::kEnglish) << "Alice keyboard"
                                    << "ALICEKEYMAP";
}

void PicturesTest::WindowNamesFollowMachineAndLanguage() {
  QFETCH(int, baseModel);
  QFETCH(int, language);
  QFETCH(QString, caption);
  QFETCH(QString, objectName);
  KeyboardPictureWindow window(baseModel, language);
  QCOMPARE(window.windowTitle(), caption);
  QCOMPARE(window.objectName(), objectName);
  QCOMPARE(window.accessibleName(), caption);
  QVERIFY(!window.accessibleDescription().isEmpty());
  QVERIFY(!window.isModal());
  QVERIFY(window.testAttribute(Qt::WA_DeleteOnClose));
  window.setAttribute(Qt::WA_DeleteOnClose, false);  // it lives on the stack here
  QCOMPARE(window.minimumSize(), KeyboardPictureSize(baseModel));
  QCOMPARE(window.maximumSize(), KeyboardPictureSize(baseModel));
}

void PicturesTest::EachWindowKeepsPaintingItsOwnPicture() {
  QPointer<KeyboardPictureWindow> alice = new KeyboardPictureWindow(kAlice, korvane::kEnglish);
  alice->show();
  QVERIFY(QTest::qWaitForWindowExposed(alice));
  QPointer<KeyboardPictureWindow> mc10 = new KeyboardPictureWindow(kMc10, korvane::kEnglish);
  mc10->show();
  QVERIFY(QTest::qWaitForWindowExposed(mc10));
  alice->update();
  QCoreApplication::processEvents();
  QCOMPARE(Grab(*alice), DrawKeyboardPicture(kAlice).convertToFormat(QImage::Format_RGB32));
  QCOMPARE(Grab(*mc10), DrawKeyboardPicture(kMc10).convertToFormat(QImage::Format_RGB32));
  delete alice;
  delete mc10;
}

void PicturesTest::ClosingDeletesTheWindow_data() {
  QTest::addColumn<bool>("escape");
  QTest::newRow("close box") << false;
  QTest::newRow("Esc") << true;
}

void PicturesTest::ClosingDeletesTheWindow() {
  QFETCH(bool, escape);
  QPointer<KeyboardPictureWindow> window = new KeyboardPictureWindow(kMc10, korvane::kFrench);
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  if (escape)
    QTest::keyClick(window, Qt::Key_Escape);
  else
    window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(window.isNull());
}

void PicturesTest::MissingPictureGivesTheErrorBox_data() {
  QTest::addColumn<int>("baseModel");
  QTest::addColumn<QString>("text");
  QTest::newRow("Alice") << 2 << "alicekeymap.bmp";
  QTest::newRow("MC-10") << 0 << "mc10keymap.bmp";
}

void PicturesTest::MissingPictureGivesTheErrorBox() {
  QFETCH(int, baseModel);
  QFETCH(QString, text);
  KeyboardPictureWindow window(baseModel, korvane::kEnglish, QImage());
  window.setAttribute(Qt::WA_DeleteOnClose, false);
  QVERIFY(window.findChild<QMessageBox*>() == nullptr);  // not before the window shows
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* box = window.findChild<QMessageBox*>();
  QVERIFY(box);
  QCOMPARE(box->text(), text);
  QCOMPARE(box->windowTitle(), QString("Error"));
  QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
  QVERIFY(box->isVisible());
  box->button(QMessageBox::Ok)->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(window.findChild<QMessageBox*>() == nullptr);
  // Open, of the picture's size, and empty.
  QVERIFY(window.isVisible());
  QCOMPARE(window.size(), KeyboardPictureSize(baseModel));
  QCOMPARE(DistinctColours(Grab(window)), 1);
  // Showing it again does not ask again.
  window.hide();
  window.show();
  QVERIFY(window.findChild<QMessageBox*>() == nullptr);
}

void PicturesTest::IconHasFiveDrawnSizes() {
  const QIcon icon = korvane::ui::KorvaneIcon();
  const QList<QSize> sizes = icon.availableSizes();
  for (int size : {16, 32, 48, 64, 128}) {
    QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    const QImage image = icon.pixmap(size, size).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY2(DistinctColours(image) >= 5, qPrintable(QString::number(size)));
    // Drawn in the middle, see-through in the corners.
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 3)), 255);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
  }
}

QTEST_MAIN(PicturesTest)
// Each key shows what SHIFT gives with it on its machine, and only where
// that is another character: the digits' signs, the Alice's AZERTY ones.
void PicturesTest::KeysShowTheirShiftedCharacter() {
  QCOMPARE(KeyboardPictureShiftedLegend(kMc10, 33), QString("!"));  // 1
  QCOMPARE(KeyboardPictureShiftedLegend(kMc10, 47), QString("?"));  // /
  QCOMPARE(KeyboardPictureShiftedLegend(kAlice, 47), QString("+"));  // the Alice's ;
  QCOMPARE(KeyboardPictureShiftedLegend(kMc10, 1), QString());      // A is A
  QCOMPARE(KeyboardPictureShiftedLegend(kMc10, 30), QString());     // ENTER
  // And it is drawn: the key's top left corner has ink the plain key lacks.
  const QImage mc10 = DrawKeyboardPicture(kMc10);
  const QRect one = KeyboardPictureKeyRect(kMc10, 33), a = KeyboardPictureKeyRect(kMc10, 1);
  const QRect corner(4, 2, one.width() / 3, 9);
  QVERIFY(!SameInk(InkMask(mc10, corner.translated(one.topLeft())), InkMask(mc10, corner.translated(a.topLeft()))));
}

// A press on a key is the key going down, its release the key going up; a
// press beside the keys is nothing.
void PicturesTest::AClickOnAKeyHoldsItWhileHeld() {
  KeyboardPictureWindow window(kMc10, korvane::kEnglish);
  window.setAttribute(Qt::WA_DeleteOnClose, false);
  std::vector<std::pair<int, bool>> keys;
  window.onKey = [&](int code, bool pressed) { keys.emplace_back(code, pressed); };
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  const QPoint onZ = KeyboardPictureKeyRect(kMc10, 26).center();
  QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, onZ);
  QCOMPARE(keys, (std::vector<std::pair<int, bool>>{{26, true}}));
  QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, onZ + QPoint(200, 0));  // let go elsewhere
  QCOMPARE(keys, (std::vector<std::pair<int, bool>>{{26, true}, {26, false}}));
  QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  QCOMPARE(keys.size(), size_t{2});
}

#include "pictures_test.moc"
