// korvane: the desktop emulator. Files named on the command line open after
// start-up as if dropped on the window; SIGINT and SIGTERM close the window
// the orderly way, so settings are saved and changed media written back.
// Before the window is up (a start-up box open) they end the program at
// once: there is nothing to write back yet.
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "core/machine_table.h"
#include "core/messages.h"
#include "files/paths.h"
#include "ui/app_icon.h"
#include "ui/main_window.h"
#include "ui/row_text.h"
#include "ui/version.h"

namespace {

constexpr const char* kUsage =
    "usage: korvane [--home DIR] [--machine N] [--language fr|en] [--rom-dir DIR]\n"
    "               [--fullscreen] [--run|-r] [FILE]...\n"
    "       korvane --version\n"
    "Starts the Korvane emulator. Its program directory holds korvane.ini,\n"
    "korvane.key, korvane-desktop.ini (the window's place, the recent files),\n"
    "rom/ (the ROM images), the quick snapshots and screenshots and\n"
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
    "  .mrx            a snapshot, restored\n"
    "With --run (or -r) the program on the tape then starts with no typing: the\n"
    "machine is reset and loads and runs it (CLOAD and RUN, CLOADM and EXEC, or\n"
    "the monitor's L and G), fast-forward until it starts. A file dropped on the\n"
    "window with Ctrl held runs the same way.\n"
    "Keys: Tab held down runs the machine fast-forward (Tools > Fast forward\n"
    "latches it).\n"
    "Options:\n"
    "  --machine N         configuration N (0 MC-10, 1 Alice 4K, 2 Alice 32,\n"
    "                      3 Alice 90, 4..6 with 16 KB more, 8..11 with 32 KB and\n"
    "                      two drives), kept in korvane.ini as the Settings would\n"
    "  --language fr|en    the language of the texts, kept the same way\n"
    "  --rom-dir DIR       the ROM images from DIR instead of rom/, for this run\n"
    "  --fullscreen        start in full screen\n"
    "  --run, -r           start the program on the tape named (see above)\n"
    "Without a display, korvane-cli runs the machines (korvane-cli --help).\n";

int signalPipe[2] = {-1, -1};
bool windowUp = false;

void OnTerminationSignal(int signal) {
  const char byte = static_cast<char>(signal);
  // Nothing else is safe in a signal handler; the main loop does the rest.
  [[maybe_unused]] ssize_t ignored = write(signalPipe[1], &byte, 1);
}

void CloseOnSignals(korvane::ui::MainWindow& window) {
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
    char byte = 0;
    [[maybe_unused]] ssize_t ignored = read(signalPipe[0], &byte, 1);
    // A box of the start-up (the first run's About box, a ROM warning) runs
    // its own loop; closing the window under it would only open it after.
    if (!windowUp) std::_Exit(128 + byte);
    // A signal while the exit waits in a box (a medium that could not be
    // written back) cannot close it: the terminal hears what it waits for.
    if (window.controller().IsShutDown()) {
      if (QWidget* box = QApplication::activeModalWidget()) {
        const QString line = korvane::ui::RowText(korvane::kMessageExitBoxWaiting, window.controller().Language())
                                 .replace("%s", box->windowTitle());
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
      }
      return;
    }
    window.close();
  });
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// Qt's platform plugin aborts when it finds no display; say it in one line.
// A platform chosen by QT_QPA_PLATFORM (offscreen, vnc) needs none.
bool DisplayReachable() {
  return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The options after Qt took its own; what is left is files.
struct Options {
  std::string home;
  std::optional<int> machineType;
  std::optional<int> language;
  std::string romDirectory;
  bool fullScreen = false;
  bool run = false;  // --run: the tape's program starts
  QStringList files;
};

int Refuse(const QString& text) {
  std::fprintf(stderr, "korvane: %s (korvane --help lists the options)\n", text.toLocal8Bit().constData());
  return 2;
}

// nullopt when the arguments are good; else the exit status.
std::optional<int> ParseOptions(QStringList arguments, Options& options) {
  arguments.removeFirst();
  bool filesOnly = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (filesOnly || !argument.startsWith('-') || argument == "-") {
      options.files << argument;
      continue;
    }
    if (argument == "--") {
      filesOnly = true;
      continue;
    }
    if (argument == "--fullscreen") {
      options.fullScreen = true;
      continue;
    }
    if (argument == "--run" || argument == "-r") {
      options.run = true;
      continue;
    }
    const bool takesValue = argument == "--home" || argument == "--machine" || argument == "--language" ||
                            argument == "--rom-dir";
    if (!takesValue) return Refuse("unknown option " + argument);
    if (i + 1 == arguments.size() || arguments[i + 1].isEmpty()) return Refuse(argument + " needs a value");
    const QString value = arguments[++i];
    if (argument == "--home") {
      options.home = value.toStdString();
    } else if (argument == "--rom-dir") {
      options.romDirectory = value.toStdString();
    } else if (argument == "--language") {
      if (value != "fr" && value != "en") return Refuse("--language takes fr or en, not " + value);
      options.language = value == "en" ? korvane::kEnglish : korvane::kFrench;
    } else {
      bool number = false;
      const int type = value.toInt(&number);
      if (!number || !korvane::IsValidMachineType(type)) return Refuse("no machine " + value + " (0..6, 8..11)");
      options.machineType = type;
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer startedAt;
  startedAt.start();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::string home;
      for (int j = 1; j + 1 < argc; ++j)
        if (std::strcmp(argv[j], "--home") == 0) home = argv[j + 1];
      std::printf(kUsage, korvane::FindProgramDirectory(home).c_str(), korvane::SystemRomDirectory().c_str());
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("korvane %s\n", korvane::ui::VersionString().c_str());
      return 0;
    }
  }
  if (!DisplayReachable()) {
    // A mistyped option is the first thing to tell, display or not; there is
    // no QApplication yet, so no Qt option is taken out of argv.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    Options checked;
    if (std::optional<int> status = ParseOptions(arguments, checked)) return *status;
    std::fputs("korvane: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
               "korvane-cli runs the machines without one (korvane-cli --help)\n",
               stderr);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Korvane");
  // The desktop entry's name: Wayland and the docks match the window to it.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.korvane.Korvane"));
  QApplication::setWindowIcon(korvane::ui::KorvaneIcon());
  app.setQuitOnLastWindowClosed(false);  // the main window's close ends the run

  Options given;
  if (std::optional<int> status = ParseOptions(QApplication::arguments(), given)) return *status;

  korvane::ui::MainWindow window;
  CloseOnSignals(window);
  korvane::ui::StartOptions options;
  options.programDirectory = korvane::FindProgramDirectory(given.home);
  korvane::MakeProgramDirectory(options.programDirectory);
  options.sharedRomDirectory = korvane::SystemRomDirectory();
  options.machineType = given.machineType;
  options.language = given.language;
  options.romDirectory = given.romDirectory;
  options.reportFirstFrame = qEnvironmentVariableIsSet("KORVANE_REPORT_FIRST_FRAME");
  options.reportPace = qEnvironmentVariableIsSet("KORVANE_REPORT_PACE");
  options.startedAt = startedAt;
  window.Start(std::move(options));
  windowUp = true;
  window.show();
  if (given.fullScreen || window.RemembersFullScreen()) window.SetFullScreen(true);
  const QStringList files = given.files;
  const bool run = given.run;
  if (!files.isEmpty()) QTimer::singleShot(0, &window, [&window, files, run] { window.OpenFiles(files, run); });
  return app.exec();
}
