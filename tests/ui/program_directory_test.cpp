// What the desktop keeps in its program directory from one run to the next,
// and two copies of it started in the same folder.
#include <QMenu>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "core/messages.h"
#include "devices/disk.h"
#include "devices/tape.h"
#include "files/snapshot.h"
#include "ui/desktop_state.h"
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

QStringList RecentItems(ui::MainWindow& window) {
  Q_EMIT window.recentFilesMenu()->aboutToShow();
  QStringList texts;
  for (QAction* item : window.recentFilesMenu()->actions()) texts << item->text();
  return texts;
}

void ClickRecent(ui::MainWindow& window, int index) {
  Q_EMIT window.recentFilesMenu()->aboutToShow();
  window.recentFilesMenu()->actions().at(index)->trigger();
}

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

  void DesktopStateFile() {
    ui::DesktopState state;
    state.position = ui::WindowPosition{-40, 1200};
    state.fullScreen = true;
    for (int i = 0; i < 10; ++i) ui::AddRecentFile(state, "/m/" + std::to_string(i) + ".k7");
    ui::AddRecentFile(state, "/m/5.k7");        // already there: moves to the front
    ui::AddRecentFile(state, "/m/new\nline.k7");  // would not read back as one line
    QCOMPARE(state.recentFiles, (std::vector<std::string>{"/m/5.k7", "/m/9.k7", "/m/8.k7", "/m/7.k7", "/m/6.k7",
                                                          "/m/4.k7", "/m/3.k7", "/m/2.k7"}));
    const ui::DesktopState back = ui::DecodeDesktopState(ui::EncodeDesktopState(state));
    QVERIFY(back.position == state.position);
    QVERIFY(back.fullScreen);
    QCOMPARE(back.recentFiles, state.recentFiles);

    // Written elsewhere, damaged or from a later Korvane: what reads is
    // taken, the rest skipped.
    const ui::DesktopState odd = ui::DecodeDesktopState(
        "window 10 x\r\nfullscreen 1\r\ncolour blue\nrecent /a b.fd\r\nrecent /a b.fd\nrecent \nnonsense");
    QVERIFY(!odd.position);
    QVERIFY(odd.fullScreen);
    QCOMPARE(odd.recentFiles, std::vector<std::string>{"/a b.fd"});
  }

  // Files opened by any way come first in File > Recent files, a click
  // opens one again, a vanished one says so and leaves the list, and the
  // list is there at the next start.
  void RecentFilesReopenAndForget() {
    auto first = std::make_unique<Fixture>(true, 11);
    Fixture& f = *first;
    QCOMPARE(RecentItems(*f.window), QStringList{Row(kMessageNoRecentFiles)});
    f.directory.WriteFile("a & b.k7", std::vector<uint8_t>(50, 0x55));
    f.directory.WriteFile("d.fd", std::vector<uint8_t>(kDiskImageSize, 0));
    f.window->OpenFiles({f.P("a & b.k7"), f.P("d.fd")});
    QCOMPARE(SaveSnapshot(f.m(), f.directory.Path("s.mrx"), f.view()), SnapshotResult::kOk);
    f.window->OpenFiles({f.P("s.mrx")});
    QCOMPARE(RecentItems(*f.window),
             (QStringList{"&1  " + f.P("s.mrx"), "&2  " + f.P("d.fd"), "&3  " + f.P("a && b.k7")}));

    UnloadTape(f.m());
    ClickRecent(*f.window, 2);
    QCOMPARE(f.m().tape.fileName, std::string("a & b.k7"));
    QCOMPARE(RecentItems(*f.window).first(), "&1  " + f.P("a && b.k7"));

    std::filesystem::remove(f.directory.Path("d.fd"));
    UnloadDisk(f.m(), 0);
    f.m().settings.language = kEnglish;  // the box speaks the settings' language
    ClickRecent(*f.window, 2);
    QCoreApplication::processEvents();
    QCOMPARE(BoxesSaying(*f.boxes, Row(kMessageRecentFileGone, kEnglish).replace("%s", f.P("d.fd"))), 1);
    QVERIFY(!std::filesystem::exists(f.directory.Path("d.fd")));  // not made again
    QCOMPARE(RecentItems(*f.window).size(), 2);

    f.window->close();
    f.window.reset();
    SecondCopy next(f);
    QCOMPARE(next.window->desktopState().recentFiles,
             (std::vector<std::string>{f.directory.Path("a & b.k7"), f.directory.Path("s.mrx")}));
  }

  // Where the window was and whether it filled the screen come back at the
  // next start; its size comes back with the zoom.
  void TheWindowComesBackWhereItWas() {
    Fixture f;
    f.window->move(120, 90);
    f.window->close();
    f.window.reset();
    QVERIFY(f.directory.ReadText(ui::kDesktopStateFile).find("window 120 90\nfullscreen 0\n") == 0);
    {
      SecondCopy next(f);
      QCOMPARE(next.window->pos(), QPoint(120, 90));
      QVERIFY(!next.window->RemembersFullScreen());
      next.window->show();
      next.window->SetFullScreen(true);
      next.window->close();
    }
    SecondCopy again(f);
    QVERIFY(again.window->RemembersFullScreen());
    QCOMPARE(again.window->pos(), QPoint(120, 90));  // where it goes back to
  }
};

QTEST_MAIN(ProgramDirectoryTest)
#include "program_directory_test.moc"
