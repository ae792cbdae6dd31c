// korvane: the desktop emulator. Files named on the command line open after
// start-up as if dropped on the window; SIGINT and SIGTERM close the window
// the orderly way, so settings are saved and changed media written back.
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/paths.h"
#include "ui/app_icon.h"
#include "ui/main_window.h"
#include "ui/version.h"

namespace {

constexpr const char* kUsage =
    "usage: korvane [--home DIR] [FILE]...\n"
    "       korvane --version\n"
    "Starts the Korvane emulator. Its program directory holds korvane.ini,\n"
    "korvane.key, rom/ (the ROM images), the quick snapshots and screenshots and\n"
    "korvane-printer.txt: it is --home DIR when given, else the current directory\n"
    "when it holds korvane.ini or is Korvane's source tree, else\n"
    "$XDG_DATA_HOME/korvane (~/.local/share/korvane by default), created when\n"
    "missing. Here it is %s\n"
    "ROM images missing from rom/ are looked for in %s\n"
    "Each FILE opens after start-up by its extension, as if dropped on the window:\n"
    "  .k7 .c10 .cas   a cassette image, loaded as the tape\n"
    "  .wav            a recording of a cassette, decoded into the tape\n"
    "  .txt            a BASIC listing, converted into the tape\n"
    "  .fd             a disk image: the first into drive 0, the next into drive 1\n"
    "                  (disk configurations only)\n"
    "  .mrx            a snapshot, restored\n";

int signalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
  const char byte = 1;
  // Nothing else is safe in a signal handler; the main loop does the rest.
  [[maybe_unused]] ssize_t ignored = write(signalPipe[1], &byte, 1);
}

void CloseOnSignals(korvane::ui::MainWindow& window) {
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
    char byte;
    [[maybe_unused]] ssize_t ignored = read(signalPipe[0], &byte, 1);
    window.close();
  });
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer startedAt;
  startedAt.start();
  std::string home;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(kUsage, korvane::FindProgramDirectory(home).c_str(), korvane::SystemRomDirectory().c_str());
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("korvane %s\n", korvane::ui::VersionString().c_str());
      return 0;
    }
    if (std::strcmp(argv[i], "--home") == 0) {
      if (i + 1 == argc || argv[i + 1][0] == '\0') {
        std::fputs("korvane: --home needs a folder\n", stderr);
        return 2;
      }
      home = argv[i + 1];
    }
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Korvane");
  // The desktop entry's name: Wayland and the docks match the window to it.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.korvane.Korvane"));
  QApplication::setWindowIcon(korvane::ui::KorvaneIcon());
  app.setQuitOnLastWindowClosed(false);  // the main window's close ends the run

  QStringList files = QApplication::arguments();
  files.removeFirst();
  for (qsizetype at; (at = files.indexOf(QStringLiteral("--home"))) >= 0;) files.remove(at, 2);

  korvane::ui::MainWindow window;
  CloseOnSignals(window);
  korvane::ui::StartOptions options;
  options.programDirectory = korvane::FindProgramDirectory(home);
  korvane::MakeProgramDirectory(options.programDirectory);
  options.sharedRomDirectory = korvane::SystemRomDirectory();
  options.reportFirstFrame = qEnvironmentVariableIsSet("KORVANE_REPORT_FIRST_FRAME");
  options.reportPace = qEnvironmentVariableIsSet("KORVANE_REPORT_PACE");
  options.startedAt = startedAt;
  window.Start(std::move(options));
  window.show();
  if (!files.isEmpty()) QTimer::singleShot(0, &window, [&window, files] { window.OpenFiles(files); });
  return app.exec();
}
