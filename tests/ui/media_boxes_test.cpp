// The boxes that stand between the user's media and their files: at exit,
// changes that could not be written are kept until the user has chosen
// (Retry, Save as..., Discard) for each medium; a restored snapshot's files
// are written only once the user allows it, the others are shown protected.
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/messages.h"
#include "devices/disk.h"
#include "devices/tape.h"
#include "files/snapshot.h"
#include "support/recording_host.h"
#include "support/scratch_machine.h"
#include "support/write_limit.h"
#include "ui/status_bar.h"
#include "ui/window_fixture.h"

using korvane::test::FileSizeLimit;
using korvane::test::Fixture;
using korvane::test::NamesIn;
using namespace korvane;
using namespace korvane::ui;

namespace fs = std::filesystem;

namespace {

enum Button { kRetry, kSaveAs, kDiscard };

// A whole disk image, every byte `value`.
std::vector<uint8_t> DiskOf(uint8_t value) { return std::vector<uint8_t>(kDiskImageSize, value); }

// The file is marked read-only after it was loaded: its write-back fails as
// on a full or read-only file system, even for root.
void MakeReadOnly(const std::string& path, bool readOnly) {
  fs::permissions(path, readOnly ? fs::perms::owner_read : fs::perms::owner_read | fs::perms::owner_write);
}

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A drive 0 loaded from `work.fd` (all 0x11) whose first byte the machine
// changed to 0x5A.
void ChangeDisk(Fixture& f, int drive, const std::string& name) {
  f.directory.WriteFile(name, DiskOf(0x11));
  QVERIFY(LoadDiskFile(f.m(), drive, f.directory.Path(name)));
  f.m().disks[drive].image[0] = 0x5A;
  f.m().disks[drive].modified = true;
}

std::vector<uint8_t> ChangedDisk() {
  std::vector<uint8_t> disk = DiskOf(0x11);
  disk[0] = 0x5A;
  return disk;
}

}  // namespace

class MediaBoxesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // One changed disk whose write-back fails at exit; the box comes back
  // until the data are written somewhere or dropped.
  void AFailedWriteBackAsksUntilTheUserChooses() {
    enum Cause { kFull, kReadOnly };
    struct Case {
      const char* name;
      Cause cause;
      std::vector<int> presses;
      std::vector<std::optional<std::string>> saveAs;  // the file dialog's answers, nothing: cancelled
      int fixedBeforeBox;     // the cause goes away while this box is up; -1: never
      bool written;           // work.fd holds the changes
      const char* savedTo;    // the file that holds them instead, or nullptr
      std::vector<int> errors;  // the reason each box gives
    };
    const Case cases[] = {
        {"retry once space is freed", kFull, {kRetry}, {}, 0, true, nullptr, {EFBIG}},
        {"retry, still full, then discard", kFull, {kRetry, kDiscard}, {}, -1, false, nullptr, {EFBIG, EFBIG}},
        {"retry once writable again", kReadOnly, {kRetry}, {}, 0, true, nullptr, {EACCES}},
        {"discard", kReadOnly, {kDiscard}, {}, -1, false, nullptr, {EACCES}},
        {"save as", kReadOnly, {kSaveAs}, {"other.fd"}, -1, false, "other.fd", {EACCES}},
        // Cancelling the dialog brings the box back; a folder cannot take the
        // disk, and the box then names the folder.
        {"save as cancelled, then failing", kReadOnly, {kSaveAs, kSaveAs, kDiscard}, {std::nullopt, "folder"}, -1,
         false, nullptr, {EACCES, EACCES, EISDIR}},
    };
    for (const Case& c : cases) {
      Fixture f;
      fs::create_directory(f.directory.Path("folder"));
      ChangeDisk(f, 0, "work.fd");
      std::unique_ptr<FileSizeLimit> full;
      if (c.cause == kFull) full = std::make_unique<FileSizeLimit>(4096);
      if (c.cause == kReadOnly) MakeReadOnly(f.directory.Path("work.fd"), true);
      for (const int press : c.presses) f.boxes->presses.push_back(press);
      for (const std::optional<std::string>& name : c.saveAs)
        f.boxes->choices.push_back(name ? std::optional<QString>(f.P(*name)) : std::nullopt);
      int box = 0;
      f.boxes->onChoose = [&] {
        if (box++ != c.fixedBeforeBox) return;
        full.reset();
        MakeReadOnly(f.directory.Path("work.fd"), false);
      };

      f.window->close();
      full.reset();
      MakeReadOnly(f.directory.Path("work.fd"), false);

      QVERIFY2(f.window->controller().IsShutDown(), c.name);
      QCOMPARE(f.boxes->offered.size(), c.errors.size());
      for (size_t i = 0; i < c.errors.size(); ++i) {
        const bool intoFolder = c.errors[i] == EISDIR;
        const QString named = intoFolder ? f.P("folder") : f.P("work.fd");
        QCOMPARE(f.boxes->shown[i].text,
                 "Le fichier " + named + " n'a pas pu être écrit : " + Reason(c.errors[i]) + ".");
        QCOMPARE(f.boxes->offered[i],
                 QStringList({"Réessayer", "Enregistrer sous...", "Abandonner les modifications"}));
      }
      QVERIFY2(f.directory.ReadFile("work.fd") == (c.written ? ChangedDisk() : DiskOf(0x11)), c.name);
      if (c.savedTo) {
        QVERIFY(f.directory.ReadFile(c.savedTo) == ChangedDisk());
        QVERIFY(f.boxes->requests.back().save);
        QCOMPARE(f.boxes->requests.back().proposedName, QString("work.fd"));
        // The disk is that file from now on, in korvane.ini too.
        QCOMPARE(f.m().disks[0].fileName, std::string(c.savedTo));
        Machine next;
        next.programDirectory = f.directory.Directory();
        ViewSettings nextView;
        QVERIFY(LoadSettings(next, nextView));
        QCOMPARE(next.disks[0].fileName, std::string(c.savedTo));
      }
      // No failed write left a temporary file behind.
      for (const std::string& name : NamesIn(f.directory.Directory())) QVERIFY2(!name.ends_with(".korvane-tmp"), c.name);
    }
  }

  // Every medium is asked about, one after the other, before the end.
  void EveryUnwrittenMediumIsSettledBeforeTheEnd() {
    Fixture f;
    f.m().settings.language = kEnglish;
    ChangeDisk(f, 1, "second.fd");
    f.directory.WriteFile("song.k7", {1, 2, 3});
    QVERIFY(LoadTapeFile(f.m(), f.directory.Path("song.k7")));
    f.m().tape.writeProtect = false;
    SetTapePosition(f.m(), 3);
    QVERIFY(PutTapeByte(f.m(), 4));
    MakeReadOnly(f.directory.Path("second.fd"), true);
    MakeReadOnly(f.directory.Path("song.k7"), true);
    f.boxes->presses = {kRetry, kDiscard};
    f.boxes->onChoose = [&] {
      MakeReadOnly(f.directory.Path("second.fd"), false);
      // A termination signal closes the window again while the box is up:
      // the box still has its answer, and the next one comes.
      f.window->close();
    };

    f.window->close();
    MakeReadOnly(f.directory.Path("song.k7"), false);

    QCOMPARE(f.boxes->offered.size(), size_t{2});
    QCOMPARE(f.boxes->offered[0], QStringList({"Retry", "Save as...", "Discard"}));
    QCOMPARE(f.boxes->shown[0].text,
             "The file " + f.P("second.fd") + " could not be written: " + Reason(EACCES) + ".");
    QCOMPARE(f.boxes->shown[1].text, "The file " + f.P("song.k7") + " could not be written: " + Reason(EACCES) + ".");
    QVERIFY(f.directory.ReadFile("second.fd") == ChangedDisk());
    QCOMPARE(f.directory.ReadFile("song.k7"), std::vector<uint8_t>({1, 2, 3}));
  }

  // A snapshot's disk named by a file the user did not choose: asked once,
  // the question naming the whole path; refused, it is kept write-protected
  // and shown as such.
  void ASnapshotsFileIsWrittenOnlyOnceAllowed() {
    struct Case {
      const char* name;
      bool chosenBefore;  // opened by the user before the restore
      bool answer;
      bool asked;
    };
    const Case cases[] = {
        {"refused", false, false, true},
        {"allowed", false, true, true},
        {"the user's own", true, false, false},
    };
    for (const Case& c : cases) {
      Fixture f;
      fs::create_directory(f.directory.Path("sub"));
      f.directory.WriteFile("other.fd", DiskOf(0x11));
      {
        Machine source;
        test::RecordingHost quiet;
        source.host = &quiet;
        test::KeepFilesIn(source, f.directory.Directory());
        source.settings.language = kEnglish;
        source.disks[0].image = DiskOf(0x22);
        source.disks[0].directory = f.directory.Path("sub/../");
        source.disks[0].fileName = "other.fd";
        source.disks[0].writeProtect = false;
        source.disks[0].modified = true;
        QCOMPARE(SaveSnapshot(source, f.directory.Path("sent.mrx"), ViewSettings{}), SnapshotResult::kOk);
      }
      if (c.chosenBefore) QVERIFY(LoadDiskFile(f.m(), 0, f.directory.Path("other.fd")));
      f.m().settings.language = kEnglish;  // the user's: a snapshot does not bring its own
      f.boxes->confirmAnswer = c.answer;
      f.boxes->shown.clear();

      for (int restore = 0; restore < 2; ++restore) f.window->OpenFiles({f.P("sent.mrx")});

      // A yes holds for the run: the second restore asks nothing.
      const int asked = c.asked ? (c.answer ? 1 : 2) : 0;
      QCOMPARE(int(f.boxes->shown.size()), asked);
      // A hurried Return or Space says no.
      for (BoxDefault answer : f.boxes->confirmDefaults) QCOMPARE(answer, BoxDefault::kCancel);
      for (const auto& question : f.boxes->shown)
        QCOMPARE(question.text, "The snapshot names the file " + f.P("other.fd") +
                                    ".\nMay Korvane write the changes the machine makes to it back to that file?");
      const bool held = c.asked && !c.answer;
      QCOMPARE(f.m().disks[0].writeProtect, held);
      const QString mark(QChar(0xB0));
      QCOMPARE(f.window->statusBarWidget()->Part(3),
               held ? "(R)" + mark + "  Write-protected (snapshot): other.fd" : "(W)" + mark + "  other.fd");

      // What the machine writes reaches the file only where allowed; the
      // snapshot's own image never does by itself.
      if (!f.m().disks[0].writeProtect) {
        f.m().disks[0].image[0] = 0x5A;
        f.m().disks[0].modified = true;
      }
      f.window->close();
      std::vector<uint8_t> expected = DiskOf(held ? 0x11 : 0x22);
      if (!held) expected[0] = 0x5A;
      QVERIFY2(f.directory.ReadFile("other.fd") == expected, c.name);
      QVERIFY(f.boxes->offered.empty());
    }
  }
};

QTEST_MAIN(MediaBoxesTest)
#include "media_boxes_test.moc"
