// The tape unit dialog as a user drives it: the counter and the file list
// while the machine reads a tape, the winding keys at the tape's ends, the
// record key, loading and unloading, both languages and the picture under
// the controls.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <cstdint>
#include <string>
#include <vector>

#include "core/messages.h"
#include "devices/keyboard_simulation.h"
#include "devices/program_start.h"
#include "devices/tape.h"
#include "ui/cassette_picture.h"
#include "ui/main_window.h"
#include "ui/status_bar.h"
#include "ui/tape_unit_dialog.h"
#include "ui/window_fixture.h"

using namespace korvane;
using namespace korvane::ui;
using korvane::test::Fixture;

namespace {

using Bytes = std::vector<uint8_t>;

// The same lookup the dialog's own texts come from, so captions are compared with the table. Names
// spoken by a screen reader are written out in full in the tests.
QString Row(int row, int language = kFrench) { return QString::fromUtf8(MessageText(row, language)); }

// One cassette block as the ROMs write it: leader, sync, type, length,
// data, checksum, trailer.
Bytes Block(uint8_t type, const Bytes& data, int leader = 16) {
  // A block takes leader + data + 5 bytes. With the usual 16 leader bytes, a full data block of
  // 255 is 276 bytes long and an empty end block 21. The tape lengths in the tests below follow
  // from this.
  Bytes block(leader, kTapeLeaderByte);
  block.push_back(kTapeSyncByte);
  block.push_back(type);
  // The length is one byte, so the data must not exceed 255 bytes; a longer vector would be
  // written with a wrong length.
  block.push_back(static_cast<uint8_t>(data.size()));
  // The checksum covers the type, the length and the data, kept to its low eight bits at each
  // step. Leader and sync are left out. A block without data has its type as its checksum.
  uint8_t sum = static_cast<uint8_t>(type + data.size());
  for (uint8_t b : data) {
    block.push_back(b);
    sum = static_cast<uint8_t>(sum + b);
  }
  block.push_back(sum);
  block.push_back(kTapeLeaderByte);
  return block;
}

// A name block: the name padded to 8, file type, ASCII and gap flags, then
// the execution and load addresses, high byte first.
Bytes NameBlock(const std::string& name, uint8_t fileType, uint16_t exec, uint16_t load, int leader = 16) {
  // Starts with eight spaces and overwrites them from the left, so "TWO" is padded and a longer
  // name is cut. Characters are copied by count, which lets a name carry a 0 byte in its middle.
  Bytes data(8, ' ');
  for (size_t i = 0; i < name.size() && i < 8; ++i) data[i] = static_cast<uint8_t>(name[i]);
  for (uint8_t b : {fileType, uint8_t{0}, uint8_t{0}, uint8_t(exec >> 8), uint8_t(exec), uint8_t(load >> 8),
                    uint8_t(load)})
    data.push_back(b);
  // The data is always 15 bytes: 8 of name, 3 of type and flags, and 4 of addresses. The block is
  // therefore 36 bytes with the usual leader and 21 with a leader of one byte.
  return Block(kTapeNameBlock, data, leader);
}

// The test tables hold a tape as a QByteArray, which Qt can store in a column as it is; Q and B
// convert to and from Bytes. The size is passed along, so 0 bytes inside a tape are kept.
QByteArray Q(const Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())); }
Bytes B(const QByteArray& q) { return Bytes(q.begin(), q.end()); }

// The left side is taken by value, so it can be extended and returned while the caller's vector
// stays as it was.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A machine-code file of `blocks` full data blocks, loaded at `load`.
Bytes MachineCodeFile(const std::string& name, uint16_t load, int blocks, Bytes* payload = nullptr) {
  // Type 2 marks machine code, and the execution address is the same as the load address. The
  // whole file is 36 + 276 * blocks + 21 bytes: 333 for one block, 885 for three and 3369 for
  // twelve.
  Bytes tape = NameBlock(name, 2, load, load);
  for (int b = 0; b < blocks; ++b) {
    Bytes data(255);
    // The pattern shifts by 7 from block to block, so a block that is skipped, repeated or out of
    // order changes the memory that is compared.
    for (int i = 0; i < 255; ++i) data[i] = static_cast<uint8_t>(b * 7 + i);
    // The payload is the data without the framing, which is what should stand in RAM after a load.
    if (payload) *payload = *payload + data;
    tape = tape + Block(kTapeDataBlock, data);
  }
  return tape + Block(kTapeEndOfFileBlock, {});
}

// The open recorder and what its controls show.
struct Recorder {
  // Opens the dialog by its menu command and then finds it by object name below the window. The
  // window has it, and this struct keeps only a plain pointer, which must not be used once the
  // dialog has closed.
  explicit Recorder(Fixture& fixture) : f(fixture) {
    f.window->RunCommand(kTapeUnit);
    dialog = f.window->findChild<QDialog*>("KORVANECASSETTE");
  }

  // Gives null when no list has that name, and the helpers below use the result directly, so the
  // names must match exactly.
  QListWidget* List(const char* name) const { return dialog->findChild<QListWidget*>(name); }
  QAbstractButton* Button(const char* name) const { return dialog->findChild<QAbstractButton*>(name); }
  QStringList Lines(const char* name) const {
    QStringList lines;
    for (int i = 0; i < List(name)->count(); ++i) lines << List(name)->item(i)->text();
    return lines;
  }
  // The counter is a list with one line. Joining with a bar makes an unexpected second line
  // visible in the comparison, and an empty list gives an empty string.
  QString Counter() const { return Lines("tapeCounter").join('|'); }
  QString FileName() const { return Lines("tapeFileName").join('|'); }
  bool RecordKeyDown() const { return Button("recordKey")->isChecked(); }
  void Click(const char* name) { Button(name)->click(); }

  // Loads `name` from the scratch directory with the Load key.
  void Load(const std::string& name) {
    // The file choice is queued before the click, because the dialog that asks for it opens and is
    // answered during the click.
    f.boxes->choices.push_back(f.P(name));
    Click("loadK7");
  }

  // A reference, so the fixture has to be declared before the recorder and outlive it.
  Fixture& f;
  QDialog* dialog = nullptr;
};

// Part 1 is the tape position against its length, such as "0006/0006"; part 2 is the protection
// mark and the name of the tape.
QString StatusPart(Fixture& f, int part) { return f.window->statusBarWidget()->Part(part); }

// Runs the machine, one timer tick at a time, until `done` or the limit.
template <typename Done>
void RunUntil(Fixture& f, Done done, int limit = 4000) {
  // The condition is tested before each tick, so nothing runs if it already holds. Reaching the
  // limit is not reported; the caller has to check the result. A condition that is always false
  // runs exactly the given number of ticks.
  for (int i = 0; i < limit && !done(); ++i) f.window->controller().Tick();
}

// Types a monitor command and runs the machine until it has been typed.
void Type(Fixture& f, const std::string& command) {
  StartTypingText(f.m(), command);
  // Ends when the last key has been typed, not when the command has done its work. Callers tick on
  // afterwards to let the machine carry it out.
  RunUntil(f, [&] { return f.m().keyboardSimulation.state == SimulationState::kIdle; });
}

}  // namespace

// Each test builds its own fixture and scratch files and then works the recorder through its
// controls. Where a test sets the position or the protection directly, it stands in for the
// machine or for another dialog.
class TapeUnitTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void CounterFollowsATapeTheMachineReads() {
    Fixture f;
    Bytes payload;
    // Twelve blocks make 3369 bytes, and 3369 / 512 = 6, so the counter has seven values to pass
    // through.
    f.directory.WriteFile("long.k7", MachineCodeFile("LONG", 0x5000, 12, &payload));
    Recorder r(f);
    r.Load("long.k7");
    QCOMPARE(r.Counter(), QString("0000"));
    // A line gives the place, the name padded to eight, a tab, then the file type, the two flags,
    // the execution address and the load address.
    QCOMPARE(r.Lines("tapeFileList"), QStringList({"0000 : LONG    \t02 00 00 5000 5000"}));

    Type(f, "L\r");
    // Every tick the dialog shows the block the tape stands in, and the
    // status bar agrees with it.
    QStringList seen;
    // A reference to the live deck, so each tick is judged by the position it has just reached.
    const TapeDeck& tape = f.m().tape;
    // The condition also collects what was shown, adding a value only when it changes. It ends
    // early if the counter or the status bar disagrees with the tape, and the comparisons after
    // the loop then fail.
    RunUntil(f, [&] {
      const QString shown = r.Counter();
      if (QString::asprintf("%04d", tape.position / 512) != shown) return true;
      if (!StatusPart(f, 1).startsWith(shown + "/")) return true;
      if (seen.isEmpty() || seen.back() != shown) seen << shown;
      // One byte short of the end is enough, since the last byte is trailer and the machine need
      // not read it.
      return tape.position >= tape.length - 1;
    });
    QCOMPARE(r.Counter(), QString("0006"));
    QCOMPARE(StatusPart(f, 1), QString("0006/0006"));
    // The full sequence is compared, so a counter that jumped straight to the end would fail
    // although its last value is right.
    QCOMPARE(seen, QStringList({"0000", "0001", "0002", "0003", "0004", "0005", "0006"}));
    // The machine really read it: the data stands at its load address.
    RunUntil(f, [] { return false; }, 50);
    // Twelve times 255 is 3060 bytes, compared from the load address on.
    QCOMPARE(Bytes(f.m().memory.ram.begin() + 0x5000, f.m().memory.ram.begin() + 0x5000 + payload.size()), payload);
    // Reading changes neither the name nor the list.
    QCOMPARE(r.FileName(), QString("long.k7"));
    QCOMPARE(r.Lines("tapeFileList").size(), 1);
  }

  void CounterShowsWholeBlocks_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("counter");
    // The counter divides by 512 and drops the rest: 511 is still block 0, 512 is block 1 and 1000
    // / 512 is 1.
    QTest::newRow("just short of a block") << 511 << "0000";
    QTest::newRow("one block") << 512 << "0001";
    QTest::newRow("1,000 bytes") << 1000 << "0001";
    QTest::newRow("1,024 bytes") << 1024 << "0002";
  }
  void CounterShowsWholeBlocks() {
    QFETCH(int, position);
    QFETCH(QString, counter);
    Fixture f;
    f.directory.WriteFile("t.k7", Bytes(2000, 0));
    Recorder r(f);
    r.Load("t.k7");
    // The position changes without a key being pressed, so the open dialog has to be told of it by
    // the tape itself.
    SetTapePosition(f.m(), position);  // as the machine's reads move it
    QCOMPARE(r.Counter(), counter);
  }

  void PositionKeysStopAtTheTapesEnds_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("counter");
    // The tape is 3,000 bytes: five whole blocks and a bit.
    QTest::newRow("|< from the middle") << 1500 << QByteArray("windToStart") << 0 << "0000";
    QTest::newRow("|< at the start") << 0 << QByteArray("windToStart") << 0 << "0000";
    QTest::newRow(">| from the start") << 0 << QByteArray("windToEnd") << 3000 << "0005";
    // A read past the end can leave the position one byte beyond the 3000 of the tape. The winding
    // keys must bring it back to the end and not add to it.
    QTest::newRow(">| after a read past the end") << 3001 << QByteArray("windToEnd") << 3000 << "0005";
    // 2488 + 512 is exactly 3000, the last full step that still fits.
    QTest::newRow(">> one block before the end") << 2488 << QByteArray("windForward") << 3000 << "0005";
    QTest::newRow(">> at the end stays there") << 3000 << QByteArray("windForward") << 3000 << "0005";
    QTest::newRow(">> after a read past the end") << 3001 << QByteArray("windForward") << 3000 << "0005";
    QTest::newRow(">> in the middle") << 1000 << QByteArray("windForward") << 1512 << "0002";
    // 100 - 512 would be negative, so the key stops at 0.
    QTest::newRow("<< from 100") << 100 << QByteArray("windBack") << 0 << "0000";
    QTest::newRow("<< at the start stays there") << 0 << QByteArray("windBack") << 0 << "0000";
    QTest::newRow("<< in the middle") << 1524 << QByteArray("windBack") << 1012 << "0001";
  }
  void PositionKeysStopAtTheTapesEnds() {
    QFETCH(int, start);
    QFETCH(QByteArray, key);
    QFETCH(int, position);
    QFETCH(QString, counter);
    Fixture f;
    f.directory.WriteFile("t.k7", Bytes(3000, 0x55));
    Recorder r(f);
    r.Load("t.k7");
    // Written straight into the deck, which tells no one. The counter compared below is therefore
    // the work of the key.
    f.m().tape.position = start;
    r.Click(key);
    QCOMPARE(f.m().tape.position, position);
    QCOMPARE(r.Counter(), counter);
    // The total after the slash is in the same blocks as the counter: 3000 / 512 = 5.
    QCOMPARE(StatusPart(f, 1), counter + "/0005");
  }

  void PositionKeysWithoutATapeUnitWarn_data() {
    QTest::addColumn<QByteArray>("key");
    for (const char* key : {"windToStart", "windToEnd", "windBack", "windForward"})
      QTest::newRow(key) << QByteArray(key);
  }
  void PositionKeysWithoutATapeUnitWarn() {
    QFETCH(QByteArray, key);
    Fixture f;
    // Cleared before the recorder opens, since the dialog shows an empty counter, and not 0000,
    // when there is no unit.
    f.m().tape.present = false;  // as a snapshot of a machine without one leaves it
    Recorder r(f);
    QCOMPARE(r.Counter(), QString());
    r.Click(key);
    // Lets pending events run first, so a warning that is posted rather than shown during the
    // click has appeared by the time it is read.
    QCoreApplication::processEvents();
    QVERIFY2(f.LastText().startsWith(Row(kMessageNoTapeUnit)), qPrintable(f.LastText()));
    QCOMPARE(r.Counter(), QString());
  }

  void FileListShowsTheNameBlocks_data() {
    QTest::addColumn<QByteArray>("tape");
    QTest::addColumn<QStringList>("lines");
    // One leader byte: the block starts at its 0x55. Zeros after it give the
    // 33 bytes the list reads from a block's start.
    const Bytes game = NameBlock("GAME", 2, 0x4a10, 0xc000, 1) + Bytes(16, 0);
    QTest::newRow("32 bytes hold no file") << Q(Bytes(game.begin(), game.begin() + 32)) << QStringList();
    QTest::newRow("33 bytes hold one") << Q(Bytes(game.begin(), game.begin() + 33))
                                       << QStringList({"0000 : GAME    \t02 00 00 4a10 c000"});
    // Counted in 500 bytes: the line reads 0002 where the counter would read 0001.
    QTest::newRow("a name block at 1,000") << Q(Bytes(1000, 0) + game + Bytes(12, 0))
                                           << QStringList({"0001 : GAME    \t02 00 00 4a10 c000"});
    // The explicit length of 5 is needed, or the string would end at its 0 byte and CD would never
    // reach the tape. The list shows the name up to that 0, without padding.
    QTest::newRow("a name ending at a 0 byte")
        << Q(NameBlock(std::string("AB\0CD", 5), 0, 0, 0x3400, 1) + Bytes(20, 0))
        << QStringList({"0000 : AB\t00 00 00 0000 3400"});
    // The first file is 333 bytes long, so the second one starts before byte 512 and both lines
    // read 0000.
    QTest::newRow("two files") << Q(MachineCodeFile("ONE", 0x5000, 1) + MachineCodeFile("TWO", 0x6000, 1))
                               << QStringList({"0000 : ONE     \t02 00 00 5000 5000",
                                               "0000 : TWO     \t02 00 00 6000 6000"});
  }
  void FileListShowsTheNameBlocks() {
    QFETCH(QByteArray, tape);
    QFETCH(QStringList, lines);
    Fixture f;
    f.directory.WriteFile("t.k7", B(tape));
    Recorder r(f);
    r.Load("t.k7");
    QCOMPARE(r.Lines("tapeFileList"), lines);
  }

  // Wound to a file's place, the counter reads what the list says there.
  void TheCounterAndTheListAgree() {
    Fixture f;
    f.directory.WriteFile("t.k7", Bytes(1000, 0) + NameBlock("GAME", 2, 0, 0, 1) + Bytes(12, 0));
    Recorder r(f);
    r.Load("t.k7");
    // From 0 the keys go to 512, then 1024, then back to 512. The tape is 1033 bytes long, so
    // neither step forward is cut short.
    r.Click("windForward");
    r.Click("windForward");
    r.Click("windBack");
    QCOMPARE(f.m().tape.position, 512);
    // The name block begins at byte 1000, and 1000 / 512 = 1, so the counter and the line of the
    // list both say 0001.
    SetTapePosition(f.m(), 1000);
    QCOMPARE(r.Counter(), QString("0001"));
    QVERIFY(r.Lines("tapeFileList").value(0).startsWith("0001 : GAME"));
  }

  void RecordKeyIsTheWritePermission_data() {
    QTest::addColumn<int>("presses");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("status");
    // The number of presses is what counts: one lifts the protection, and a second puts it back.
    QTest::newRow("pressed") << 1 << true << "(W) blank.k7";
    QTest::newRow("pressed and released") << 2 << false << "(R) blank.k7";
  }
  void RecordKeyIsTheWritePermission() {
    QFETCH(int, presses);
    QFETCH(bool, writable);
    QFETCH(QString, status);
    Fixture f;
    f.directory.WriteFile("blank.k7", Bytes(100, 0x55));
    Recorder r(f);
    r.Load("blank.k7");
    // An existing file is loaded protected, with the key up, so the first press always means
    // permission to write.
    QVERIFY(f.m().tape.writeProtect);
    QVERIFY(!r.RecordKeyDown());
    for (int i = 0; i < presses; ++i) r.Click("recordKey");
    QCOMPARE(r.RecordKeyDown(), writable);
    QCOMPARE(f.m().tape.writeProtect, !writable);
    QCOMPARE(StatusPart(f, 2), status);

    // The machine saves memory to the tape.
    f.boxes->shown.clear();
    Type(f, "S DATA 5000 5400\r");
    // The command has been typed but not carried out. These 200 ticks give the machine time to
    // write, or to be refused.
    RunUntil(f, [] { return false; }, 200);
    QCoreApplication::processEvents();
    if (writable) {
      // The range from 0x5000 to 0x5400 covers 0x400, or 1024, bytes, and the framing of the
      // blocks comes on top, so the tape must have grown past 1024.
      QVERIFY(f.m().tape.length > 1024);
      QVERIFY(f.boxes->shown.empty());
      QCOMPARE(r.Counter(), QString::asprintf("%04d", f.m().tape.position / 512));
      QVERIFY(r.Counter() != "0000");
    } else {
      QCOMPARE(f.m().tape.length, 100);
      // The box names the tape and where its protection is lifted.
      QVERIFY2(f.LastText().contains(f.P("blank.k7") + " ") && f.LastText().contains("Options > "),
               qPrintable(f.LastText()));
      // A refused write must leave the file on the disk alone as well as the tape in memory.
      QCOMPARE(f.directory.ReadFile("blank.k7"), Bytes(100, 0x55));
    }
  }

  void RecordKeyFollowsTheTape() {
    Fixture f;
    f.directory.WriteFile("t.k7", Bytes(100, 0x55));
    // Cleared while the unit is empty and loaded from the menu, so the recorder finds a writable
    // tape when it opens and has to read the state rather than assume it.
    f.m().tape.writeProtect = false;
    f.boxes->choices.push_back(f.P("t.k7"));
    f.window->RunCommand(kLoadTape);
    Recorder r(f);
    QVERIFY(r.RecordKeyDown());  // opened on a writable tape
    f.m().tape.writeProtect = true;  // as the settings dialog changes it
    // Changing the flag directly does not move the key. This call is what brings an open recorder
    // back in line with it.
    f.window->ShowRecordKey();
    QVERIFY(!r.RecordKeyDown());
  }

  void LoadKeyAsksForTheFile_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<bool>("writable");
    QTest::newRow("a cassette image") << "game.k7" << "game.k7" << "0000 : GAME    \t02 00 00 5000 5000" << false;
    // A listing goes by its own name, though it is written back as prog.k7.
    QTest::newRow("a listing") << "prog.txt" << "prog.txt" << "0000 : PROG TX \t00 00 00 0000 0000" << false;
    // A tape the user names into being is there to record on.
    QTest::newRow("a new name") << "new.k7" << "new.k7" << QString() << true;
  }
  void LoadKeyAsksForTheFile() {
    QFETCH(QString, choice);
    QFETCH(QString, fileName);
    QFETCH(QString, firstLine);
    QFETCH(bool, writable);
    Fixture f;
    f.directory.WriteFile("game.k7", MachineCodeFile("GAME", 0x5000, 1));
    f.directory.WriteText("prog.txt", "10 PRINT 1\n");
    f.directory.WriteFile("old.k7", MachineCodeFile("OLD", 0x5000, 1));
    Recorder r(f);
    // The old tape is made writable and wound on first, so a new tape that inherited the key or
    // the position would fail the checks below.
    r.Load("old.k7");
    r.Click("recordKey");
    r.Click("windForward");

    r.Load(choice.toStdString());
    QCOMPARE(f.boxes->requests.back().kind, FileKind::kTape);
    QVERIFY(f.m().tape.loaded);
    QCOMPARE(r.FileName(), fileName);
    // value(0) gives an empty string when the list has no lines, which is what the row for the
    // new, empty tape expects.
    QCOMPARE(r.Lines("tapeFileList").value(0), firstLine);
    QCOMPARE(r.Counter(), QString("0000"));
    QCOMPARE(r.RecordKeyDown(), writable);
    QVERIFY(f.window->Action(kUnloadTape)->isEnabled());
    QCOMPARE(StatusPart(f, 2), (writable ? "(W) " : "(R) ") + fileName);
  }

  // Cancelling the load key's dialog leaves the tape in the unit as it
  // was: where it stood, writable.
  void LoadKeyCancelledKeepsTheTape() {
    Fixture f;
    f.directory.WriteFile("old.k7", MachineCodeFile("OLD", 0x5000, 1));
    Recorder r(f);
    r.Load("old.k7");
    r.Click("recordKey");
    r.Click("windForward");
    // The tape is 333 bytes, shorter than one step of 512, so winding forward stops at its end.
    // The position is not 0, and a tape that had been loaded again would be noticed.
    const int position = f.m().tape.position;
    // An empty optional stands for a file dialog that the user cancels.
    f.boxes->choices.push_back(std::nullopt);
    r.Click("loadK7");
    QCOMPARE(f.boxes->requests.back().kind, FileKind::kTape);
    QCOMPARE(r.FileName(), QString("old.k7"));
    QCOMPARE(f.m().tape.position, position);
    QVERIFY(r.RecordKeyDown());
    QVERIFY(!f.m().tape.writeProtect);
  }

  // The machine writes a new file with the recorder open: the list shows it
  // at once, however short the file, and keeps the lines it had as it grows.
  void FileListFollowsWhatTheMachineWrites() {
    Fixture f;
    Recorder r(f);
    r.Load("new.k7");  // a new name: an empty tape, open for recording
    Type(f, "W TWO\r");
    RunUntil(f, [] { return false; }, 100);
    // The list may be brought up to date through the event loop, so the check is retried until it
    // holds or times out.
    QTRY_COMPARE(r.Lines("tapeFileList"), QStringList({"0000 : TWO     \t00 00 00 0000 0000"}));
    // The counter has not moved from 0000 yet, so the list cannot be waiting for the counter to
    // change before it looks at the tape again.
    QVERIFY2(f.m().tape.length < 512, "short of the counter's first step");
    QListWidgetItem* first = r.List("tapeFileList")->item(0);
    Type(f, "S DATA 5000 5400\r");
    RunUntil(f, [] { return false; }, 100);
    QTRY_COMPARE(r.Lines("tapeFileList").size(), 2);
    QVERIFY(r.Lines("tapeFileList")[1].endsWith("DATA    \t02 00 00 5000 5000"));
    // The same item object is still there, which shows that the new line was added and the list
    // not rebuilt. Rebuilding would lose a selection made by the user.
    QCOMPARE(r.List("tapeFileList")->item(0), first);
  }

  // Anywhere on the drawn key, corners included, a click moves the record
  // key; between two keys there is none.
  void TheWholeDrawnRecordKeyIsTheControl() {
    Fixture f;
    f.directory.WriteFile("blank.k7", Bytes(100, 0x55));
    Recorder r(f);
    r.Load("blank.k7");
    QAbstractButton* key = r.Button("recordKey");
    // Pixels of the dialog for each unit of the picture's grid. The key positions are given in
    // grid units, so they are multiplied by these before use.
    const double sx = r.dialog->width() / CassetteGridSize().width();
    const double sy = r.dialog->height() / CassetteGridSize().height();
    const QRectF g = CassetteKey(0);
    const QRectF face(g.x() * sx, g.y() * sy, g.width() * sx, g.height() * sy);
    // Two pixels inwards, which keeps the corner points on the key after rounding to whole pixels.
    const QPointF inset(2, 2);
    const QPointF points[] = {face.topLeft() + inset, face.topRight() + QPointF(-2, 2), face.bottomLeft() + QPointF(2, -2),
                              face.bottomRight() - inset, face.center()};
    bool writable = false;
    for (const QPointF& point : points) {
      // childAt gives the topmost child at a point, so this also fails if another control overlaps
      // a corner of the key.
      QCOMPARE(r.dialog->childAt(point.toPoint()), key);
      // The click is sent to the key itself, so the point is converted from the dialog's
      // coordinates to the key's own.
      QTest::mouseClick(key, Qt::LeftButton, {}, key->mapFrom(r.dialog, point.toPoint()));
      // Each click flips the state, so a click that does nothing is caught at once and cannot be
      // hidden by the next.
      writable = !writable;
      QCOMPARE(key->isChecked(), writable);
      QCOMPARE(f.m().tape.writeProtect, !writable);
    }
    // One grid unit to the right of the key's edge falls in the gap before the next key.
    const QPointF between((g.right() + 1) * sx, g.center().y() * sy);
    QVERIFY(r.dialog->childAt(between.toPoint()) != key);
  }

  // Play starts the program at or after the counter and stays down while
  // it starts; Stop abandons a start; Eject takes the tape out.
  void PlayStopAndEject() {
    Fixture f;
    f.directory.WriteFile("two.k7", MachineCodeFile("ONE", 0x5000, 1) + MachineCodeFile("TWO", 0x6000, 1));
    Recorder r(f);
    r.Load("two.k7");
    EmulatorController& c = f.window->controller();
    // One byte past the start of the first file puts ONE behind the counter, so Play has to pick
    // TWO.
    SetTapePosition(f.m(), TapeFileOffsets(f.m().tape.image.data(), f.m().tape.length)[0] + 1);
    r.Click("playKey");
    QVERIFY(ProgramStarting(f.m().programStart));
    QCOMPARE(QString::fromStdString(f.m().programStart.program.name).trimmed(), QString("TWO"));
    QVERIFY(r.Button("playKey")->isChecked());
    QVERIFY(c.FastForward());
    // The key is held down by the start that is under way. Pressing it a second time must neither
    // release it nor cancel the start.
    r.Click("playKey");  // again: the start goes on
    QVERIFY(ProgramStarting(f.m().programStart));
    QVERIFY(r.Button("playKey")->isChecked());
    // Ticks until the start has ended one way or the other; the outcome is then checked on its
    // own, because the loop would end on a failure too.
    RunUntil(f, [&] { return !ProgramStarting(f.m().programStart); });
    QCOMPARE(f.m().programStart.outcome, StartOutcome::kRunning);
    QVERIFY(!r.Button("playKey")->isChecked());

    SetTapePosition(f.m(), 0);
    r.Click("playKey");
    QCOMPARE(QString::fromStdString(f.m().programStart.program.name).trimmed(), QString("ONE"));
    r.Click("stopKey");
    QVERIFY(!ProgramStarting(f.m().programStart));
    QCOMPARE(f.m().programStart.outcome, StartOutcome::kCancelled);
    QVERIFY(!r.Button("playKey")->isChecked());
    // Fast forward is on only for the start, so abandoning the start has to switch it off as well.
    QVERIFY(!c.FastForward());

    r.Click("ejectKey");
    QVERIFY(!f.m().tape.loaded);
    QCOMPARE(r.FileName(), QString());
    QCOMPARE(StatusPart(f, 2), QString());
  }

  // What a screen reader says of the controls with no words of their own,
  // in both languages; every key is a button the keyboard reaches.
  void ControlsAreNamedForScreenReaders_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("names");
    // The names stand in the order of the controls array in the test, as the two are compared as
    // whole lists. A control added to one needs its place in the other.
    QTest::newRow("French") << int(kFrench)
                            << QStringList({"Compteur", "Au début de la bande", "À la fin de la bande", "Fichier K7",
                                            "Fichiers de la cassette", "Enregistrement", "Lecture",
                                            "Un bloc en arrière", "Un bloc en avant", "Arrêt", "Éjection"});
    QTest::newRow("English") << int(kEnglish)
                             << QStringList({"Counter", "To the start of the tape", "To the end of the tape", "K7 file",
                                             "Files on the tape", "Record", "Play", "One block back",
                                             "One block forward", "Stop", "Eject"});
  }
  void ControlsAreNamedForScreenReaders() {
    QFETCH(int, language);
    QFETCH(QStringList, names);
    Fixture f;
    // Set before the recorder opens, so the names are those it is built with. Changing the
    // language of an open recorder is tried in TextsFollowTheLanguage.
    f.m().settings.language = language;
    Recorder r(f);
    const char* controls[] = {"tapeCounter", "windToStart", "windToEnd", "tapeFileName", "tapeFileList", "recordKey",
                              "playKey",     "windBack",    "windForward", "stopKey",   "ejectKey"};
    QStringList said;
    for (const char* name : controls) said << r.dialog->findChild<QWidget*>(name)->accessibleName();
    QCOMPARE(said, names);
    for (const char* name : {"recordKey", "playKey", "windBack", "windForward", "stopKey", "ejectKey"}) {
      QAbstractButton* key = r.Button(name);
      // The policy is a set of flags, so the Tab bit is picked out with a mask; a key that also
      // takes focus by click passes.
      QVERIFY2(key && (key->focusPolicy() & Qt::TabFocus), name);
      QCOMPARE(key->toolTip(), key->accessibleName());
    }
  }

  void UnloadEmptiesTheRecorder_data() {
    QTest::addColumn<bool>("fromTheMenu");
    QTest::newRow("unload key") << false;
    QTest::newRow("menu command") << true;
  }
  void UnloadEmptiesTheRecorder() {
    QFETCH(bool, fromTheMenu);
    Fixture f;
    f.directory.WriteFile("game.k7", MachineCodeFile("GAME", 0x5000, 3));
    Recorder r(f);
    r.Load("game.k7");
    r.Click("recordKey");
    r.Click("windToEnd");
    // Three blocks make 885 bytes, and 885 / 512 = 1, so the counter is off zero before the tape
    // is taken out.
    QCOMPARE(r.Counter(), QString("0001"));
    if (fromTheMenu)
      f.window->RunCommand(kUnloadTape);
    else
      r.Click("unloadK7");
    QVERIFY(!f.m().tape.loaded);
    // The unit is still there without a tape, so the counter goes back to 0000. It is empty only
    // when the machine has no tape unit.
    QCOMPARE(r.Counter(), QString("0000"));
    QCOMPARE(r.FileName(), QString());
    QCOMPARE(r.Lines("tapeFileList"), QStringList());
    QVERIFY(!r.RecordKeyDown());
    QCOMPARE(StatusPart(f, 1), QString());
    QCOMPARE(StatusPart(f, 2), QString());
    QVERIFY(!f.window->Action(kUnloadTape)->isEnabled());
  }

  void OpensOnTheTapeInTheUnit() {
    Fixture f;
    f.directory.WriteFile("game.k7", MachineCodeFile("GAME", 0x5000, 3));
    f.window->OpenFiles({f.P("game.k7")});
    // Moved before the recorder exists, so the counter has to be read from the deck at opening:
    // 600 / 512 = 1.
    SetTapePosition(f.m(), 600);
    Recorder r(f);
    QCOMPARE(r.Counter(), QString("0001"));
    QCOMPARE(r.FileName(), QString("game.k7"));
    QCOMPARE(r.Lines("tapeFileList").size(), 1);
  }

  void TextsFollowTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("French") << int(kFrench);
    QTest::newRow("English") << int(kEnglish);
  }
  void TextsFollowTheLanguage() {
    QFETCH(int, language);
    Fixture f;
    // The recorder opens in the other language first. The texts checked afterwards can then be
    // right only if ApplyLanguage changed them in the open window.
    const int other = language == kFrench ? kEnglish : kFrench;
    f.m().settings.language = other;
    Recorder r(f);
    QCOMPARE(r.dialog->windowTitle(), Row(kMessageTapeUnitCaption, other));
    f.m().settings.language = language;
    f.window->ApplyLanguage();
    QCOMPARE(r.dialog->windowTitle(), Row(kMessageTapeUnitCaption, language));
    QCOMPARE(r.Button("loadK7")->text(), Row(kMessageLoadK7, language));
    QCOMPARE(r.Button("unloadK7")->text(), Row(kMessageUnloadK7, language));
    const QStringList marks = {r.Button("windToStart")->text(), r.Button("windToEnd")->text(),
                               r.Button("windBack")->text(), r.Button("windForward")->text()};
    // The winding marks are symbols and stay the same in both languages.
    QCOMPARE(marks, QStringList({"|<", ">|", "<<", ">>"}));
    // The boxes without a label of their own still have a name.
    for (const char* name : {"tapeCounter", "tapeFileName", "tapeFileList", "recordKey"}) {
      QWidget* control = r.dialog->findChild<QWidget*>(name);
      QVERIFY2(!control->accessibleName().isEmpty(), name);
    }
    QCOMPARE(r.List("tapeFileList")->accessibleName(),
             language == kFrench ? "Fichiers de la cassette" : "Files on the tape");
  }

  void ControlsSitOnTheirPartsOfThePicture_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QRectF>("part");
    for (const char* name : {"tapeCounter", "windToStart", "windToEnd"})
      QTest::newRow(name) << QByteArray(name) << CassetteCounterWindow();
    for (const char* name : {"tapeFileName", "tapeFileList"})
      QTest::newRow(name) << QByteArray(name) << CassetteWindow();
    for (const char* name : {"loadK7", "unloadK7"}) QTest::newRow(name) << QByteArray(name) << CassetteDoor();
    // Keys are counted from 0 from the left, so the first key of the picture is CassetteKey(0).
    QTest::newRow("the record key on the first key") << QByteArray("recordKey") << CassetteKey(0);
    QTest::newRow("Play on the second key") << QByteArray("playKey") << CassetteKey(1);
    QTest::newRow("<< on the third key") << QByteArray("windBack") << CassetteKey(2);
    QTest::newRow(">> on the fourth key") << QByteArray("windForward") << CassetteKey(3);
    QTest::newRow("Stop on the fifth key") << QByteArray("stopKey") << CassetteKey(4);
    QTest::newRow("Eject on the sixth key") << QByteArray("ejectKey") << CassetteKey(5);
  }
  void ControlsSitOnTheirPartsOfThePicture() {
    QFETCH(QByteArray, name);
    QFETCH(QRectF, part);
    Fixture f;
    Recorder r(f);
    const QWidget* control = r.dialog->findChild<QWidget*>(name);
    // The picture covers the whole dialog, so its grid scales with it.
    const double sx = CassetteGridSize().width() / r.dialog->width();
    const double sy = CassetteGridSize().height() / r.dialog->height();
    const QRect g = control->geometry();
    const QRectF onGrid(g.x() * sx, g.y() * sy, g.width() * sx, g.height() * sy);
    // Half a grid unit is allowed on each side, because controls sit on whole pixels and their
    // edges are rounded.
    QVERIFY2(
        part.adjusted(-0.5, -0.5, 0.5, 0.5).contains(onGrid),
        qPrintable(QString("%1,%2 %3x%4").arg(onGrid.x()).arg(onGrid.y()).arg(onGrid.width()).arg(onGrid.height())));
    QVERIFY(control->isVisible());
  }

  void ThePictureFillsTheWindow() {
    QCOMPARE(DrawCassettePicture().size(), QSize(300, 450));
    // Drawn at another size it is the same picture, stretched.
    const QImage large = DrawCassettePicture(QSize(600, 900));
    const QImage natural = DrawCassettePicture();
    const QPointF key = CassetteKey(0).center();
    // Carries the centre of the key from grid units to the 300 x 450 picture, then moves eight
    // pixels down from it.
    const QPoint atNatural(int(key.x() * 1.5), int(key.y() * 450 / 271) + 8);
    const QColor a = natural.pixelColor(atNatural);
    // The large picture is twice the size in each direction, so the same spot lies at twice the
    // coordinates.
    const QColor b = large.pixelColor(atNatural * 2);
    QVERIFY(a.red() > 2 * a.blue());  // the record key is red
    // A difference below 24 of 255 is accepted, since the two sizes are drawn separately and need
    // not agree to the exact shade.
    QVERIFY(qAbs(a.red() - b.red()) < 24 && qAbs(a.blue() - b.blue()) < 24);
  }

  void KeysCloseTheRecorder_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QByteArray>("focus");  // the control with the focus, empty for none
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("position");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << QByteArray() << true << 1000;
    QTest::newRow("Escape on a key") << int(Qt::Key_Escape) << QByteArray("windForward") << true << 1000;
    QTest::newRow("Enter") << int(Qt::Key_Return) << QByteArray() << true << 1000;
    QTest::newRow("Enter in the file list") << int(Qt::Key_Enter) << QByteArray("tapeFileList") << true << 1000;
    // With the focus on a key, Enter works that key and does not close the dialog: 1000 + 512 =
    // 1512. The other rows leave the position at 1000.
    QTest::newRow("Enter on >>") << int(Qt::Key_Return) << QByteArray("windForward") << false << 1512;
  }
  void KeysCloseTheRecorder() {
    QFETCH(int, key);
    QFETCH(QByteArray, focus);
    QFETCH(bool, closes);
    QFETCH(int, position);
    Fixture f;
    f.directory.WriteFile("t.k7", Bytes(2000, 0));
    f.window->OpenFiles({f.P("t.k7")});
    SetTapePosition(f.m(), 1000);
    Recorder r(f);
    // Becomes null by itself when the dialog is deleted, which the plain pointer in the recorder
    // does not. It is how the test sees the window go.
    QPointer<QDialog> dialog = r.dialog;
    QWidget* target = dialog;
    if (!focus.isEmpty()) {
      target = dialog->findChild<QWidget*>(focus);
      // The focus is moved first, because what Enter does depends on the control that has it.
      target->setFocus();
    }
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(f.m().tape.position, position);
    if (!closes) {
      // A close that was only posted would happen here, so the dialog is still expected after the
      // events have run.
      QCoreApplication::processEvents();
      QVERIFY(dialog);
      return;
    }
    // The dialog may be deleted later through the event loop, so the test waits for it to
    // disappear.
    QTRY_VERIFY(!dialog);
    QVERIFY(!f.window->tapeUnit());
    // The tape moving with the recorder closed reaches only the status bar.
    SetTapePosition(f.m(), 1024);
    // Here 1024 / 512 = 2 and the tape of 2000 bytes ends in block 3. The move must not touch the
    // recorder that has been deleted.
    QCOMPARE(StatusPart(f, 1), QString("0002/0003"));
  }
};

// The widgets need the QApplication this macro creates. The moc output is included last because it
// refers to the class declared above.
QTEST_MAIN(TapeUnitTest)
#include "tape_unit_test.moc"
