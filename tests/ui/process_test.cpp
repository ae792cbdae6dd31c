// The korvane program itself, started as a user starts it (offscreen here):
// its help text, and the orderly exit that SIGTERM and SIGINT share.
#include <QProcess>
#include <QtTest>
#include <csignal>

#include "core/machine.h"
#include "files/settings.h"
#include "files/snapshot.h"
#include "support/temp_directory.h"
#include "ui/settings_file.h"

using korvane::test::TempDirectory;
using korvane::test::WriteDefaultSettings;
using namespace korvane;

namespace {

// A snapshot whose tape and disk 0 were changed and not yet written back:
// restoring it leaves both due for writing to the files it names.
void WriteSnapshotWithChangedMedia(const TempDirectory& directory, const std::vector<uint8_t>& tape) {
  Machine m;
  m.programDirectory = directory.Directory();
  m.romDirectory = directory.Path("rom/");
  HardReset(m);
  m.tape.directory = directory.Directory();
  m.tape.fileName = "work.k7";
  m.tape.image = tape;
  m.tape.capacity = m.tape.length = static_cast<int>(tape.size());
  m.tape.loaded = m.tape.modified = true;
  m.tape.writeProtect = false;
  m.disks[0].directory = directory.Directory();
  m.disks[0].fileName = "work.fd";
  m.disks[0].image.assign(kDiskImageSize, 0xE5);
  m.disks[0].modified = true;
  m.disks[0].writeProtect = false;
  SaveSnapshot(m, directory.Path("changed.mrx"));
}

QProcessEnvironment Environment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("SDL_AUDIODRIVER", "dummy");
  return environment;
}

}  // namespace

class ProcessTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void HelpNamesTheFilesItOpens() {
    QProcess korvane;
    korvane.start(KORVANE_APP_PATH, {"--help"});
    QVERIFY(korvane.waitForFinished(10000));
    QCOMPARE(korvane.exitCode(), 0);
    const QString help = korvane.readAllStandardOutput();
    for (const char* word : {".k7", ".c10", ".cas", ".wav", ".txt", ".fd", ".mrx", "drive 1"}) {
      QVERIFY2(help.contains(word), word);
    }
  }

  void TerminationSignalsWriteChangedMediaBack_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
  }
  void TerminationSignalsWriteChangedMediaBack() {
    QFETCH(int, signal);
    TempDirectory directory("korvane-process");
    WriteDefaultSettings(directory);
    directory.WriteText("work.k7", "old tape");
    directory.WriteText("work.fd", "old disk");
    const std::vector<uint8_t> tape = {0x55, 0x55, 0x3C, 0x00, 0x0F, 'N', 'E', 'W'};
    WriteSnapshotWithChangedMedia(directory, tape);

    QProcess korvane;
    korvane.setProcessEnvironment(Environment());
    korvane.setWorkingDirectory(QString::fromStdString(directory.Directory()));
    korvane.start(KORVANE_APP_PATH, {"changed.mrx"});
    QVERIFY(korvane.waitForStarted(10000));
    QTest::qWait(1500);  // start-up and the snapshot restore
    ::kill(static_cast<pid_t>(korvane.processId()), signal);
    QVERIFY(korvane.waitForFinished(10000));
    QCOMPARE(korvane.exitStatus(), QProcess::NormalExit);
    QCOMPARE(korvane.exitCode(), 0);

    QCOMPARE(directory.ReadFile("work.k7"), tape);
    QCOMPARE(directory.ReadFile("work.fd"), std::vector<uint8_t>(kDiskImageSize, 0xE5));
    // The settings are saved too, and now name the media of the snapshot.
    QVERIFY(directory.ReadText("korvane.ini").find("work.k7") != std::string::npos);
  }
};

QTEST_MAIN(ProcessTest)
#include "process_test.moc"
