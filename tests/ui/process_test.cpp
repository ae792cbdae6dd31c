// The korvane program itself, started as a user starts it (offscreen here):
// its help text and version, where it keeps its files, and the orderly exit
// that SIGTERM and SIGINT share.
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <csignal>
#include <filesystem>

#include "core/machine.h"
#include "files/settings.h"
#include "files/snapshot.h"
#include "korvane_version.h"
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
  SaveSnapshot(m, directory.Path("changed.mrx"), ViewSettings{});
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

  void VersionIsTheProjectsOwn() {
    for (const char* program : {KORVANE_APP_PATH, KORVANE_CLI_PATH}) {
      QProcess process;
      process.start(program, {"--version"});
      QVERIFY(process.waitForFinished(10000));
      QCOMPARE(process.exitCode(), 0);
      const QString name = QFileInfo(program).fileName();
      QCOMPARE(QString(process.readAllStandardOutput()), name + " " KORVANE_VERSION "\n");
    }
  }

  // What cannot start says so in one line, and which argument it was.
  void RefusalsSayWhyInOneLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("named");
    QTest::newRow("no display") << QStringList() << false << 1 << "korvane-cli";
    QTest::newRow("unknown option") << QStringList{"--fast"} << true << 2 << "--fast";
    QTest::newRow("no such machine") << QStringList{"--machine", "7"} << true << 2 << "7";
    QTest::newRow("no such language") << QStringList{"--language", "de"} << true << 2 << "de";
    QTest::newRow("value missing") << QStringList{"--rom-dir"} << true << 2 << "--rom-dir";
    QTest::newRow("unknown option, no display") << QStringList{"--fast"} << false << 2 << "--fast";
    QTest::newRow("no such machine, no display") << QStringList{"--machine", "7"} << false << 2 << "7";
  }
  void RefusalsSayWhyInOneLine() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, status);
    QFETCH(QString, named);
    TempDirectory directory("korvane-refusal");
    QProcess korvane;
    QProcessEnvironment environment = Environment();
    if (!display)
      for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) environment.remove(name);
    korvane.setProcessEnvironment(environment);
    korvane.setWorkingDirectory(QString::fromStdString(directory.Directory()));
    korvane.start(KORVANE_APP_PATH, QStringList{"--home", "."} + arguments);
    QVERIFY(korvane.waitForFinished(10000));
    QCOMPARE(korvane.exitStatus(), QProcess::NormalExit);
    QCOMPARE(korvane.exitCode(), status);
    // Qt may add its own lines about the environment; Korvane says one.
    const QStringList said = QString(korvane.readAllStandardError()).split('\n').filter(QRegularExpression("^korvane: "));
    QCOMPARE(said.size(), 1);
    QVERIFY2(said[0].contains(named), qPrintable(said[0]));
    QVERIFY(!directory.Exists("korvane.ini"));
  }

  // The first run's About box waits for OK; a signal meanwhile ends the
  // program at once, before any window opens or any file is written.
  void SignalDuringTheStartUpBoxEndsTheProgram() {
    TempDirectory directory("korvane-first-run");
    QProcess korvane;
    korvane.setProcessEnvironment(Environment());
    korvane.setWorkingDirectory(QString::fromStdString(directory.Directory()));
    korvane.start(KORVANE_APP_PATH, {"--home", "."});
    QVERIFY(korvane.waitForStarted(10000));
    QTest::qWait(1000);
    ::kill(static_cast<pid_t>(korvane.processId()), SIGTERM);
    QVERIFY(korvane.waitForFinished(5000));
    QCOMPARE(korvane.exitCode(), 128 + SIGTERM);
    QVERIFY(!directory.Exists("korvane.ini"));
  }

  // Started from a folder it never used, Korvane leaves that folder alone and
  // keeps its settings in $XDG_DATA_HOME/korvane, or in the --home folder.
  void AFolderNeverUsedStaysUntouched_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("programDirectory");  // under the scratch folder
    QTest::newRow("XDG_DATA_HOME") << QStringList() << QStringLiteral("data/korvane");
    QTest::newRow("--home") << QStringList{"--home", "../chosen"} << QStringLiteral("chosen");
  }
  void AFolderNeverUsedStaysUntouched() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, programDirectory);
    TempDirectory directory("korvane-home");
    TempDirectory defaults("korvane-defaults");
    WriteDefaultSettings(defaults);
    const std::filesystem::path home = directory.Path(programDirectory.toStdString());
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(directory.Path("work"));
    std::filesystem::copy_file(defaults.Path("korvane.ini"), home / "korvane.ini");
    korvane::test::BackdateFile((home / "korvane.ini").string());
    const auto before = std::filesystem::last_write_time(home / "korvane.ini");

    QProcess korvane;
    QProcessEnvironment environment = Environment();
    environment.insert("XDG_DATA_HOME", QString::fromStdString(directory.Path("data")));
    environment.insert("HOME", QString::fromStdString(directory.Path("work")));
    korvane.setProcessEnvironment(environment);
    korvane.setWorkingDirectory(QString::fromStdString(directory.Path("work")));
    korvane.start(KORVANE_APP_PATH, arguments);
    QVERIFY(korvane.waitForStarted(10000));
    QTest::qWait(1000);
    ::kill(static_cast<pid_t>(korvane.processId()), SIGTERM);
    QVERIFY(korvane.waitForFinished(10000));
    QCOMPARE(korvane.exitCode(), 0);

    QVERIFY(std::filesystem::is_empty(directory.Path("work")));
    QVERIFY(std::filesystem::last_write_time(home / "korvane.ini") > before);  // saved at exit
  }

  // A mistyped name on the command line makes no empty medium under it,
  // --run or not, and Recent files does not keep it.
  void AMissingFileNamedIsNeverCreated_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("a tape") << QStringList{"NEW.k7"};
    QTest::newRow("a tape to run") << QStringList{"--run", "TYPO.C10"};
  }
  void AMissingFileNamedIsNeverCreated() {
    QFETCH(QStringList, arguments);
    TempDirectory directory("korvane-process");
    WriteDefaultSettings(directory);
    QProcess korvane;
    korvane.setProcessEnvironment(Environment());
    korvane.setWorkingDirectory(QString::fromStdString(directory.Directory()));
    korvane.start(KORVANE_APP_PATH, arguments);
    QVERIFY(korvane.waitForStarted(10000));
    QTest::qWait(1000);
    ::kill(static_cast<pid_t>(korvane.processId()), SIGTERM);
    QVERIFY(korvane.waitForFinished(10000));
    QCOMPARE(korvane.exitCode(), 0);
    QVERIFY(!std::filesystem::exists(directory.Path(arguments.last().toStdString())));
    QVERIFY(directory.ReadText("korvane-desktop.ini").find(arguments.last().toStdString()) == std::string::npos);
  }

  void TerminationSignalsLeaveASnapshotsMediaUnwritten_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
  }
  void TerminationSignalsLeaveASnapshotsMediaUnwritten() {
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

    // A snapshot's modified flags count for nothing, and its media were not
    // the user's: the orderly exit leaves their files as they were.
    QCOMPARE(directory.ReadText("work.k7"), std::string("old tape"));
    QCOMPARE(directory.ReadText("work.fd"), std::string("old disk"));
    // The settings are saved too, keeping only the folder of such a medium.
    QVERIFY(directory.ReadText("korvane.ini").find("work.k7") == std::string::npos);
  }
};

QTEST_MAIN(ProcessTest)
#include "process_test.moc"
