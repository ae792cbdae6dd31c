// What the desktop keeps in its program directory from one run to the next,
// and two copies of it started in the same folder.
#include <QtTest>
#include <memory>

#include "core/messages.h"
#include "devices/disk.h"
#include "support/temp_directory.h"
#include "ui/main_window.h"
#include "ui/recording_boxes.h"
#include "ui/window_fixture.h"

using namespace korvane;
using korvane::test::FakeSink;
using korvane::test::Fixture;
using korvane::test::RecordingBoxes;

namespace {

QString Row(int row, int language = kFrench) { return QString::fromUtf8(MessageText(row, language)); }

// Another copy of the desktop in a fixture's program directory.
struct SecondCopy {
  explicit SecondCopy(const Fixture& first) {
    auto recording = std::make_unique<RecordingBoxes>();
    boxes = recording.get();
    window = std::make_unique<ui::MainWindow>(std::move(recording));
    ui::StartOptions options;
    options.programDirectory = first.directory.Directory();
    options.audioSink = std::make_unique<FakeSink>();
    options.openJoysticks = false;
    options.startTimer = false;
    window->Start(std::move(options));
  }
  Machine& m() { return window->controller().machine(); }

  RecordingBoxes* boxes = nullptr;
  std::unique_ptr<ui::MainWindow> window;
};

int BoxesSaying(const RecordingBoxes& boxes, const QString& text) {
  int count = 0;
  for (const RecordingBoxes::Shown& shown : boxes.shown) count += shown.text.contains(text);
  return count;
}

}  // namespace

class ProgramDirectoryTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The second copy runs with the settings read-only, says so once, and
  // loads the disk the first one holds write-protected, naming it.
  void TwoCopiesInOneFolder() {
    Fixture first(true, 11);
    first.directory.WriteFile("d0.fd", std::vector<uint8_t>(kDiskImageSize, 0xE5));
    first.m().disks[0].writeProtect = false;
    first.window->OpenFiles({first.P("d0.fd")});
    QVERIFY(!first.m().disks[0].writeProtect);
    const std::vector<uint8_t> settings = first.directory.ReadFile("korvane.ini");

    SecondCopy second(first);
    QCoreApplication::processEvents();
    const QString readOnly = Row(kMessageSettingsInUse).replace("%s", first.P(""));
    QCOMPARE(BoxesSaying(*second.boxes, readOnly), 1);
    QVERIFY(second.m().settingsReadOnly);
    QVERIFY(!first.m().settingsReadOnly);
    QVERIFY(first.boxes->shown.empty());

    second.m().disks[0].writeProtect = false;
    second.window->OpenFiles({first.P("d0.fd")});
    QCoreApplication::processEvents();
    QVERIFY(second.m().disks[0].writeProtect);
    QCOMPARE(BoxesSaying(*second.boxes, Row(kMessageMediumInUse).replace("%s", first.P("d0.fd"))), 1);

    // Its close writes no settings; the first's close does. A disk it made
    // writable by hand and changed is not written over the first's, and
    // the exit box says why: Retry writes it once the first has ended.
    second.m().settings.volume = 9;
    second.m().disks[0].writeProtect = false;
    second.m().disks[0].image[0] = 0x42;
    second.m().disks[0].modified = true;
    second.boxes->presses = {0};
    second.boxes->onChoose = [&] {
      QVERIFY(second.boxes->shown.back().text.contains(Row(kMessageInUseReason)));
      first.window->close();
      first.window.reset();  // the process has ended
    };
    second.window->close();
    const std::vector<uint8_t> saved = first.directory.ReadFile("korvane.ini");
    QVERIFY(saved != settings);  // the first's
    QCOMPARE(saved[15], uint8_t{4});  // not the second's volume
    QCOMPARE(second.boxes->offered.size(), size_t{1});
    QCOMPARE(first.directory.ReadFile("d0.fd")[0], uint8_t{0x42});
    QCOMPARE(BoxesSaying(*second.boxes, readOnly), 1);
  }
};

QTEST_MAIN(ProgramDirectoryTest)
#include "program_directory_test.moc"
