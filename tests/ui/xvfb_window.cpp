// The real korvane in a real X window (under Xvfb): the firmware's prompt
// appears, typed keys reach the machine, F12 saves the screen, and what the
// window shows is that same picture, so a window that paints nothing fails.
// Run by CTest through xvfb-run; it drives the keyboard with xdotool.
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QtTest>
#include <csignal>

#include "core/machine.h"
#include "files/settings.h"
#include "support/temp_directory.h"
#include "ui/settings_file.h"

using korvane::test::TempDirectory;

namespace {

constexpr int kZoomedWidth = 672;  // the default 200 % x 200 %
constexpr int kZoomedHeight = 540;

QString Run(const QString& program, const QStringList& arguments, int timeoutMs = 20000) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(timeoutMs)) return {};
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Holds a key long enough for the machine's keyboard scan to see it.
void TypeKey(const QString& key) {
  Run("xdotool", {"keydown", key, "sleep", "0.15", "keyup", key, "sleep", "0.25"});
}

// Pictures are mostly black: they are compared on the pixels lit in
// either, so an empty picture matches nothing.
struct Tally {
  int equal = 0;
  int lit = 0;
  void Add(QRgb a, QRgb b) {
    a &= 0xFFFFFF;
    b &= 0xFFFFFF;
    if (a == 0 && b == 0) return;
    ++lit;
    equal += a == b;
  }
  double Share() const { return lit ? static_cast<double>(equal) / lit : 0.0; }
};

// `window` holds the picture at 2 x 2 pixels per dot, from line `top`.
double Match(const QImage& window, const QImage& shot, int top) {
  Tally tally;
  for (int y = 0; y < kZoomedHeight; y += 2)
    for (int x = 0; x < kZoomedWidth; x += 2) tally.Add(window.pixel(x, top + y), shot.pixel(x / 2, y / 2));
  return tally.Share();
}

double Match(const QImage& a, const QImage& b) {
  Tally tally;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) tally.Add(a.pixel(x, y), b.pixel(x, y));
  return tally.Share();
}

int LitPixels(const QImage& image) {
  int lit = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) lit += (image.pixel(x, y) & 0xFFFFFF) != 0;
  return lit;
}

}  // namespace

class XvfbWindowTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void WindowShowsThePromptAndTakesTheKeyboard() {
    TempDirectory directory("korvane-xvfb");
    korvane::test::WriteDefaultSettings(directory);

    QProcess korvane;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SDL_AUDIODRIVER", "dummy");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    korvane.setProcessEnvironment(environment);
    korvane.setWorkingDirectory(QString::fromStdString(directory.Directory()));
    korvane.start(KORVANE_APP_PATH);
    QVERIFY(korvane.waitForStarted(10000));

    const QString windowId =
        Run("xdotool", {"search", "--sync", "--onlyvisible", "--pid", QString::number(korvane.processId())})
            .section('\n', 0, 0);
    QVERIFY2(!windowId.isEmpty(), "korvane's window never appeared");
    Run("xdotool", {"mousemove", "200", "200", "windowfocus", "--sync", windowId});
    QTest::qWait(1500);  // the firmware's banner and prompt

    TypeKey("h");  // the monitor's command list
    TypeKey("Return");
    QTest::qWait(800);
    const QImage window = QGuiApplication::primaryScreen()->grabWindow(windowId.toULongLong()).toImage();

    // A menu opened and closed with Esc gives the keyboard back to the
    // machine's picture: F12 still reaches the window afterwards.
    Run("xdotool", {"key", "alt+f", "sleep", "0.4", "key", "Escape", "sleep", "0.4"});
    TypeKey("F12");
    QTRY_VERIFY_WITH_TIMEOUT(directory.ReadFile("korvane01.bmp").size() == 362934, 5000);
    const QImage shot(QString::fromStdString(directory.Path("korvane01.bmp")));
    QCOMPARE(shot.size(), QSize(336, 270));
    QVERIFY(LitPixels(shot) > 2000);  // text, not a black screen

    // The window shows the saved picture at twice its size, under the menu.
    double best = 0;
    for (int top = 0; top + kZoomedHeight <= window.height() && top < 80; ++top) best = std::max(best, Match(window, shot, top));
    qInfo("window against the screenshot: %.3f of the lit pixels", best);
    QVERIFY2(best > 0.9, qPrintable(QString("best match %1").arg(best)));

    // And that picture is the machine's own: the same text as the headless
    // runner gives after the same keys (a blinking cursor may differ).
    const QString reference = QString::fromStdString(directory.Path("reference.bmp"));
    QProcess cli;
    cli.setWorkingDirectory(QString::fromStdString(directory.Directory()));
    cli.start(KORVANE_CLI_PATH, {"run", "--frames", "150", "--type", "H\r", "--frames", "100", "--screenshot", reference});
    QVERIFY(cli.waitForFinished(20000));
    const double same = Match(shot, QImage(reference));
    qInfo("screenshot against the runner's: %.3f of the lit pixels", same);
    QVERIFY2(same > 0.9, qPrintable(QString("match with the runner's picture %1").arg(same)));

    ::kill(static_cast<pid_t>(korvane.processId()), SIGTERM);
    QVERIFY(korvane.waitForFinished(10000));
    QCOMPARE(korvane.exitCode(), 0);
  }
};

QTEST_MAIN(XvfbWindowTest)
#include "xvfb_window.moc"
