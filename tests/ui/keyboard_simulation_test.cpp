// The keyboard simulation window as the user drives it: its texts in both
// languages, the text file and its chooser, the clipboard, the characters
// per step with the progress they show, and every way of closing it in the
// middle of a text. The typing runs the machine's own firmware: what is
// typed must come out of the monitor on the emulated screen.
#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <optional>
#include <string>
#include <vector>

#include "core/messages.h"
#include "devices/keyboard_simulation.h"
#include "ui/keyboard_simulation_dialog.h"
#include "ui/window_fixture.h"
#include "video/screen_text.h"

using namespace korvane;
using namespace korvane::ui;
using korvane::test::Fixture;

namespace {

QString Row(int row, int language) { return QString::fromUtf8(MessageText(row, language)); }

KeyboardSimulationDialog* Open(Fixture& f) {
  f.window->RunCommand(kSimulateKeyboard);
  return f.window->findChild<KeyboardSimulationDialog*>("KORVANEKEYBSIMULATION");
}

template <typename Control>
Control* Find(QDialog* dialog, const char* name) {
  return dialog->findChild<Control*>(QLatin1String(name));
}

void Click(QDialog* dialog, const char* button) { Find<QPushButton>(dialog, button)->click(); }

void WriteText(Fixture& f, const std::string& name, const std::string& text) {
  f.directory.WriteFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

bool ScreenShows(Machine& m, const std::string& text) {
  for (const std::string& line : ScreenText(m))
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Runs the machine until the monitor's prompt is on the screen; where
// Korvane BASIC comes up instead (its OK), the monitor is entered from it.
bool Boot(Fixture& f) {
  bool entered = false;
  for (int tick = 0; tick < 1000; ++tick) {
    if (ScreenShows(f.m(), ">")) return true;
    if (!entered && ScreenShows(f.m(), "OK")) {
      StartTypingText(f.m(), "EXEC 49152\r");
      entered = true;
    }
    f.window->controller().Tick();
  }
  return false;
}

// Ticks until the text is typed, then a little longer so that the monitor
// acts on the last line it was given.
void TypeToEnd(Fixture& f) {
  for (int tick = 0; tick < 1000 && f.m().keyboardSimulation.state != SimulationState::kIdle; ++tick)
    f.window->controller().Tick();
  for (int tick = 0; tick < 20; ++tick) f.window->controller().Tick();
}

void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

class KeyboardSimulationTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void opensInTheLanguageAndFollowsItsChange_data();
  void opensInTheLanguageAndFollowsItsChange();
  void opensOnceAndGraysTheSettingsAndKeyboardCommands();
  void listingFromAFileComesOutOfTheMonitor_data();
  void listingFromAFileComesOutOfTheMonitor();
  void fileComesFromTheChooserOrTheField_data();
  void fileComesFromTheChooserOrTheField();
  void clipboard_data();
  void clipboard();
  void charactersPerStepAndProgress_data();
  void charactersPerStepAndProgress();
  void closingInTheMiddleLeavesTheRestUntyped_data();
  void closingInTheMiddleLeavesTheRestUntyped();
};

void KeyboardSimulationTest::opensInTheLanguageAndFollowsItsChange_data() {
  QTest::addColumn<int>("first");
  QTest::addColumn<int>("second");
  QTest::newRow("French, then English") << int(kFrench) << int(kEnglish);
  QTest::newRow("English, then French") << int(kEnglish) << int(kFrench);
}

void KeyboardSimulationTest::opensInTheLanguageAndFollowsItsChange() {
  QFETCH(int, first);
  QFETCH(int, second);
  Fixture f;
  f.m().settings.language = first;
  f.m().keyboardSimulation.charactersPerStep = 1;  // what a previous opening left
  f.m().keyboardSimulation.textFilePath = "/home/user/listing.txt";
  KeyboardSimulationDialog* dialog = Open(f);
  QVERIFY(dialog);
  QVERIFY(!dialog->isModal());
  QCOMPARE(Find<QLineEdit>(dialog, "textFilePath")->text(), QString("/home/user/listing.txt"));
  QVERIFY(Find<QRadioButton>(dialog, "refreshEveryLine")->isChecked());
  QCOMPARE(f.m().keyboardSimulation.charactersPerStep, 40);

  for (int language : {first, second}) {
    f.m().settings.language = language;
    f.window->ApplyLanguage();
    QCOMPARE(dialog->windowTitle(), Row(kMessageSimulationCaption, language));
    QCOMPARE(Find<QGroupBox>(dialog, "textFileGroup")->title(), Row(kMessageTextFileToSend, language));
    QCOMPARE(Find<QLineEdit>(dialog, "textFilePath")->accessibleName(), Row(kMessageTextFileToSend, language));
    QCOMPARE(Find<QLabel>(dialog, "simulationWays")->text(), Row(kMessageSimulationWays, language));
    QCOMPARE(Find<QRadioButton>(dialog, "refreshEveryKey")->text(), Row(kMessageRefreshEveryKey, language));
    QCOMPARE(Find<QRadioButton>(dialog, "refreshEveryLine")->text(), Row(kMessageRefreshEveryLine, language));
    const struct {
      const char* button;
      int row;
    } buttons[] = {{"browse", kMessageBrowse},
                   {"quit", kMessageQuit},
                   {"simulateClipboard", kMessageSimulateClipboard},
                   {"simulateFile", kMessageSimulateFile}};
    for (const auto& b : buttons) QCOMPARE(Find<QPushButton>(dialog, b.button)->text(), Row(b.row, language));
  }
  QVERIFY(Find<QPushButton>(dialog, "simulateFile")->isDefault());
}

void KeyboardSimulationTest::opensOnceAndGraysTheSettingsAndKeyboardCommands() {
  Fixture f;
  QVERIFY(f.window->Action(kSettings)->isEnabled());
  KeyboardSimulationDialog* dialog = Open(f);
  QVERIFY(!f.window->Action(kSettings)->isEnabled());
  QVERIFY(!f.window->Action(kKeyboardCustomisation)->isEnabled());
  f.window->RunCommand(kSimulateKeyboard);
  QCOMPARE(f.window->findChildren<QDialog*>("KORVANEKEYBSIMULATION").size(), 1);
  QCOMPARE(Open(f), dialog);

  Click(dialog, "quit");
  DeleteClosedWindows();
  QVERIFY(!f.window->findChild<QDialog*>("KORVANEKEYBSIMULATION"));
  QVERIFY(f.window->Action(kSettings)->isEnabled());
  QVERIFY(f.window->Action(kKeyboardCustomisation)->isEnabled());
}

void KeyboardSimulationTest::listingFromAFileComesOutOfTheMonitor_data() {
  // Each base model's key routine returns through its own exit.
  QTest::addColumn<int>("machineType");
  QTest::newRow("MC-10") << 0;
  QTest::newRow("Alice 4K") << 1;
  QTest::newRow("Alice 32") << 2;
  QTest::newRow("Alice 90 with disks") << 11;
}

void KeyboardSimulationTest::listingFromAFileComesOutOfTheMonitor() {
  QFETCH(int, machineType);
  Fixture f(true, machineType);
  QVERIFY(Boot(f));
  // Windows line ends: each line is typed with one ENTER, the line feed dropped.
  WriteText(f, "poke.txt", "M 3400 4B 4F 52\r\nD 3400\r\n");
  KeyboardSimulationDialog* dialog = Open(f);
  f.boxes->choices.push_back(f.P("poke.txt"));
  Click(dialog, "browse");
  Click(dialog, "simulateFile");
  TypeToEnd(f);
  QVERIFY(ScreenShows(f.m(), ">M 3400 4B 4F 52"));
  QVERIFY(ScreenShows(f.m(), "3400 4B 4F 52"));  // the dump shows what the first line stored
  QVERIFY(!ScreenShows(f.m(), "?"));             // no line reached the monitor garbled
  QVERIFY(f.boxes->shown.empty());
  // The emulation runs on as usual once the text is typed.
  const int queued = f.sink->queued;
  f.window->controller().Tick();
  QCOMPARE(f.sink->queued, queued + 1);
}

void KeyboardSimulationTest::fileComesFromTheChooserOrTheField_data() {
  QTest::addColumn<QString>("chosen");  // the chooser's answer; empty: cancelled, or not opened
  QTest::addColumn<bool>("browse");
  QTest::addColumn<QString>("typedByHand");  // put in the field; empty: left as it is
  QTest::addColumn<bool>("enterKey");        // Enter in the field rather than the button
  QTest::addColumn<QString>("typedFile");    // the file whose text is typed; empty: none
  // clang-format off
  QTest::newRow("chosen")                 << "b.txt" << true  << ""      << false << "b.txt";
  QTest::newRow("chooser cancelled")      << ""      << true  << ""      << false << "a.txt";
  QTest::newRow("typed by hand")          << ""      << false << "b.txt" << false << "b.txt";
  QTest::newRow("typed by hand, Enter")   << ""      << false << "b.txt" << true  << "b.txt";
  QTest::newRow("chosen, then retyped")   << "c.txt" << true  << "b.txt" << false << "b.txt";
  QTest::newRow("no such file")           << ""      << false << "x.txt" << false << "";
  // clang-format on
}

void KeyboardSimulationTest::fileComesFromTheChooserOrTheField() {
  QFETCH(QString, chosen);
  QFETCH(bool, browse);
  QFETCH(QString, typedByHand);
  QFETCH(bool, enterKey);
  QFETCH(QString, typedFile);
  Fixture f;
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) WriteText(f, name, std::string("P ") + name + "\r");
  f.m().keyboardSimulation.textFilePath = f.directory.Path("a.txt");
  KeyboardSimulationDialog* dialog = Open(f);
  auto* field = Find<QLineEdit>(dialog, "textFilePath");

  if (browse) {
    f.boxes->choices.push_back(chosen.isEmpty() ? std::nullopt : std::optional<QString>(f.P(chosen.toStdString())));
    Click(dialog, "browse");
    QCOMPARE(f.boxes->requests.size(), size_t(1));
    QCOMPARE(f.boxes->requests[0].kind, FileKind::kTextToType);
    QCOMPARE(f.boxes->requests[0].proposedName, f.P("a.txt"));  // the chooser starts on the current file
    const QString shown = f.P((chosen.isEmpty() ? QString("a.txt") : chosen).toStdString());
    QCOMPARE(field->text(), shown);
    QCOMPARE(QString::fromStdString(f.m().keyboardSimulation.textFilePath), shown);
  }
  if (!typedByHand.isEmpty()) field->setText(f.P(typedByHand.toStdString()));
  if (enterKey) {
    dialog->show();
    QTest::keyClick(field, Qt::Key_Return);
  } else {
    Click(dialog, "simulateFile");
  }

  const KeyboardSimulation& sim = f.m().keyboardSimulation;
  QCOMPARE(QString::fromStdString(sim.textFilePath), field->text());
  QCOMPARE(sim.state, SimulationState::kPending);  // pending even with nothing to type
  const std::string expected = typedFile.isEmpty() ? "" : "P " + typedFile.toStdString() + "\r";
  QCOMPARE(sim.text, expected);
  f.window->controller().Tick();
  if (typedFile.isEmpty()) QCOMPARE(sim.state, SimulationState::kIdle);
  QVERIFY(f.boxes->shown.empty());  // a file that cannot be read types nothing, silently
}

void KeyboardSimulationTest::clipboard_data() {
  QTest::addColumn<int>("content");  // 0 text, 1 an image alone, 2 nothing, 3 unreachable
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("typed");  // what the machine is handed
  QTest::addColumn<bool>("errorBox");
  // clang-format off
  QTest::newRow("text")                 << 0 << "M 3400 5A\r"      << QByteArray("M 3400 5A\r")  << false;
  QTest::newRow("Latin-1 as bytes")     << 0 << "P \u00e9t\u00e9\r" << QByteArray("P \xe9t\xe9\r") << false;
  QTest::newRow("beyond Latin-1")       << 0 << "P \u20ac\r"       << QByteArray("P ?\r")        << false;
  QTest::newRow("cut at a 0 character") << 0 << QString::fromLatin1("P A\r\0P B\r", 9) << QByteArray("P A\r") << false;
  QTest::newRow("empty text")           << 0 << ""                << QByteArray()               << false;
  QTest::newRow("an image alone")       << 1 << ""                << QByteArray()               << false;
  QTest::newRow("nothing")              << 2 << ""                << QByteArray()               << false;
  QTest::newRow("unreachable")          << 3 << ""                << QByteArray()               << true;
  // clang-format on
}

void KeyboardSimulationTest::clipboard() {
  QFETCH(int, content);
  QFETCH(QString, text);
  QFETCH(QByteArray, typed);
  QFETCH(bool, errorBox);
  Fixture f;
  QVERIFY(Boot(f));
  f.m().settings.language = kEnglish;
  KeyboardSimulationDialog* dialog = Open(f);
  QClipboard* clipboard = QGuiApplication::clipboard();
  switch (content) {
    case 0: clipboard->setText(text); break;
    case 1: clipboard->setImage(QImage(4, 4, QImage::Format_RGB32)); break;
    case 2: clipboard->clear(); break;
    case 3: dialog->SetClipboardSource([] { return std::optional<const QMimeData*>(); }); break;
  }
  StartTypingText(f.m(), "OLD TEXT\r");  // a text still being typed is dropped either way

  Click(dialog, "simulateClipboard");
  const KeyboardSimulation& sim = f.m().keyboardSimulation;
  QCOMPARE(QByteArray::fromStdString(sim.text), typed);
  QCOMPARE(sim.state, SimulationState::kPending);
  QCOMPARE(f.boxes->shown.size(), size_t(errorBox ? 1 : 0));
  if (errorBox) {
    QCOMPARE(f.LastCaption(), Row(kMessageWarningCaption, kEnglish));
    QCOMPARE(f.LastText(), Row(kMessageClipboardError, kEnglish));
  }
  TypeToEnd(f);
  QCOMPARE(sim.state, SimulationState::kIdle);
  QCOMPARE(ScreenShows(f.m(), ">M 3400 5A"), text.startsWith("M 3400"));
  QVERIFY(!ScreenShows(f.m(), "OLD TEXT"));
}

void KeyboardSimulationTest::charactersPerStepAndProgress_data() {
  QTest::addColumn<QString>("radio");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QList<int>>("afterEachStep");  // the progress: characters of the text used up
  const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRST";  // 46, no ENTER
  // clang-format off
  QTest::newRow("every key, long line")    << "refreshEveryKey" << letters   << QList<int>{1, 2, 3};
  QTest::newRow("every line, long line")   << "refreshEveryLine" << letters   << QList<int>{40, 46};
  QTest::newRow("every key, short lines")  << "refreshEveryKey" << "AB\rCD\r" << QList<int>{1, 2, 3, 4};
  QTest::newRow("every line, short lines") << "refreshEveryLine" << "AB\rCD\r" << QList<int>{3, 6};
  // clang-format on
}

void KeyboardSimulationTest::charactersPerStepAndProgress() {
  QFETCH(QString, radio);
  QFETCH(QString, text);
  QFETCH(QList<int>, afterEachStep);
  Fixture f;
  QVERIFY(Boot(f));
  WriteText(f, "keys.txt", text.toStdString());
  KeyboardSimulationDialog* dialog = Open(f);
  Find<QRadioButton>(dialog, radio.toLatin1())->click();
  Find<QLineEdit>(dialog, "textFilePath")->setText(f.P("keys.txt"));
  Click(dialog, "simulateFile");
  auto* progress = dialog->findChild<QProgressBar*>();
  QVERIFY(progress);
  QCOMPARE(progress->value(), 0);
  QCOMPARE(progress->maximum(), int(text.size()));

  for (int used : afterEachStep) {
    f.window->controller().Tick();
    QCOMPARE(progress->value(), used);
    QVERIFY(progress->text().startsWith(QString::number(used) + " "));
  }
  TypeToEnd(f);
  QCOMPARE(progress->value(), progress->maximum());
  QVERIFY(ScreenShows(f.m(), text.startsWith("AB\r") ? ">CD" : ">ABCDEFGHIJKLMNOPQRSTUVWXYZABCD"));
}

void KeyboardSimulationTest::closingInTheMiddleLeavesTheRestUntyped_data() {
  QTest::addColumn<int>("way");  // 0 Quit, 1 the close box, 2 Esc
  QTest::newRow("Quit") << 0;
  QTest::newRow("close box") << 1;
  QTest::newRow("Esc") << 2;
}

void KeyboardSimulationTest::closingInTheMiddleLeavesTheRestUntyped() {
  QFETCH(int, way);
  Fixture f;
  QVERIFY(Boot(f));
  WriteText(f, "three.txt", "M 3400 11\rM 3401 22\rM 3402 33\r");
  QPointer<KeyboardSimulationDialog> dialog = Open(f);
  dialog->show();
  Find<QLineEdit>(dialog, "textFilePath")->setText(f.P("three.txt"));
  Click(dialog, "simulateFile");
  f.window->controller().Tick();  // the first line only
  QVERIFY(ScreenShows(f.m(), ">M 3400 11"));

  switch (way) {
    case 0: Click(dialog, "quit"); break;
    case 1: dialog->close(); break;
    case 2: QTest::keyClick(dialog, Qt::Key_Escape); break;
  }
  // Stopped at once, before the window is actually destroyed.
  QCOMPARE(f.m().keyboardSimulation.state, SimulationState::kIdle);
  QVERIFY(!f.m().keyboardSimulation.HasText());
  const int queued = f.sink->queued;
  for (int tick = 0; tick < 20; ++tick) f.window->controller().Tick();
  QCOMPARE(f.sink->queued, queued + 20);  // the emulation runs normally again
  QVERIFY(ScreenShows(f.m(), "OK"));      // the first line was carried out
  QVERIFY(!ScreenShows(f.m(), "M 3401"));

  DeleteClosedWindows();
  QVERIFY(dialog.isNull());
  QVERIFY(f.window->Action(kSettings)->isEnabled());
  QVERIFY(f.window->Action(kKeyboardCustomisation)->isEnabled());
}

QTEST_MAIN(KeyboardSimulationTest)
#include "keyboard_simulation_test.moc"
