// SDL joysticks as the two PC joysticks: the axis scale against the
// library's dead zone, and the slots through plugging and unplugging, with
// SDL's virtual joysticks standing in for real ones.
#include <SDL.h>
#include <signal.h>

#include <QtTest>

#include <tuple>
#include <vector>

#include "core/machine.h"
#include "devices/joystick.h"
#include "ui/sdl_joysticks.h"

namespace korvane::ui {

namespace {

constexpr uint8_t kUp = 0x01, kDown = 0x02, kLeft = 0x04, kRight = 0x08, kFire = 0x10;
constexpr int kCentre = 32768;

// What Poll handed over, in order.
struct Recorder {
  std::vector<std::tuple<int, int, int>> moves;
  std::vector<std::pair<int, bool>> fires;
  void Poll(SdlJoysticks& joysticks) {
    joysticks.Poll([this](int j, int x, int y) { moves.emplace_back(j, x, y); },
                   [this](int j, bool pressed) { fires.emplace_back(j, pressed); });
  }
};

// A virtual joystick with two axes and two buttons, held open by the test
// so it can move it.
struct VirtualStick {
  SDL_Joystick* handle = nullptr;
  SDL_JoystickID id = -1;

  static VirtualStick Attach() {
    VirtualStick stick;
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
    if (index < 0) return stick;
    stick.handle = SDL_JoystickOpen(index);
    stick.id = SDL_JoystickInstanceID(stick.handle);
    return stick;
  }
  void Detach() {
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == id) {
        SDL_JoystickDetachVirtual(index);
        break;
      }
    }
    SDL_JoystickClose(handle);
    handle = nullptr;
  }
};

}  // namespace

class JoysticksTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // SDL's events would otherwise catch Ctrl+C and SIGTERM for themselves
  // (where nobody else handles them yet, so QtTest's own handlers are set
  // aside meanwhile). First of the tests: SDL keeps its hints for the
  // whole process.
  void sdlLeavesTheSignalsAlone() {
    struct sigaction defaults {}, qtInt {}, qtTerm {}, sdlInt {}, sdlTerm {};
    defaults.sa_handler = SIG_DFL;
    sigaction(SIGINT, &defaults, &qtInt);
    sigaction(SIGTERM, &defaults, &qtTerm);
    {
      SdlJoysticks joysticks;
      joysticks.Open();
      sigaction(SIGINT, nullptr, &sdlInt);
      sigaction(SIGTERM, nullptr, &sdlTerm);
    }
    sigaction(SIGINT, &qtInt, nullptr);
    sigaction(SIGTERM, &qtTerm, nullptr);
    QVERIFY(sdlInt.sa_handler == SIG_DFL);
    QVERIFY(sdlTerm.sa_handler == SIG_DFL);
  }

  void axisEndsAndCentre() {
    QCOMPARE(AxisToPosition(-32768), 0);
    QCOMPARE(AxisToPosition(0), kCentre);
    QCOMPARE(AxisToPosition(32767), 65535);
  }

  // SDL's readings land on the right side of JoystickMove's dead zone
  // (27768..37767) for both axes.
  void sdlReadingsAgainstTheDeadZone_data() {
    QTest::addColumn<int>("sdlValue");
    QTest::addColumn<int>("low");   // up on y, left on x
    QTest::addColumn<int>("high");  // down on y, right on x
    QTest::newRow("full low") << -32768 << 1 << 0;
    QTest::newRow("27767, last low") << -5001 << 1 << 0;
    QTest::newRow("27768, first centre") << -5000 << 0 << 0;
    QTest::newRow("rest") << 0 << 0 << 0;
    QTest::newRow("37767, last centre") << 4999 << 0 << 0;
    QTest::newRow("37768, first high") << 5000 << 0 << 1;
    QTest::newRow("full high") << 32767 << 0 << 1;
  }
  void sdlReadingsAgainstTheDeadZone() {
    QFETCH(int, sdlValue);
    QFETCH(int, low);
    QFETCH(int, high);
    Machine m;
    const uint8_t& stick0 = m.keys.rows[8];
    JoystickMove(m, 1, kCentre, AxisToPosition(sdlValue));
    QCOMPARE(stick0 & kUp ? 0 : 1, low);
    QCOMPARE(stick0 & kDown ? 0 : 1, high);
    QCOMPARE(stick0 & (kLeft | kRight), kLeft | kRight);
    JoystickMove(m, 1, AxisToPosition(sdlValue), kCentre);
    QCOMPARE(stick0 & kLeft ? 0 : 1, low);
    QCOMPARE(stick0 & kRight ? 0 : 1, high);
    QCOMPARE(stick0 & (kUp | kDown), kUp | kDown);
  }

  void withoutJoysticksPollDeliversNothing() {
    SdlJoysticks joysticks;
    const bool opened = joysticks.Open();  // either way, nothing may break
    if (opened && SDL_NumJoysticks() > 0) QSKIP("this machine has a joystick plugged in");
    Recorder recorder;
    for (int i = 0; i < 3; ++i) recorder.Poll(joysticks);
    QVERIFY(recorder.moves.empty());
    QVERIFY(recorder.fires.empty());
    QVERIFY(!joysticks.Connected(1));
    QVERIFY(!joysticks.Connected(2));
  }

  void closedJoysticksPollNothing() {
    SdlJoysticks joysticks;
    Recorder recorder;
    recorder.Poll(joysticks);
    QVERIFY(recorder.moves.empty());
    QVERIFY(!joysticks.Connected(1));
  }

  void slotsFollowPluggingAndUnplugging() {
    SdlJoysticks joysticks;
    if (!joysticks.Open()) QSKIP("SDL cannot watch joysticks here");
    if (SDL_NumJoysticks() > 0) QSKIP("this machine has a joystick plugged in");
    Recorder r;

    VirtualStick a = VirtualStick::Attach();
    QVERIFY2(a.handle, SDL_GetError());
    r.Poll(joysticks);
    QVERIFY(joysticks.Connected(1));
    QVERIFY(!joysticks.Connected(2));
    VirtualStick b = VirtualStick::Attach();
    r.Poll(joysticks);
    QVERIFY(joysticks.Connected(2));

    // Either axis reports both; the other one keeps its last value.
    SDL_JoystickSetVirtualAxis(a.handle, 0, -32768);
    r.Poll(joysticks);
    SDL_JoystickSetVirtualAxis(a.handle, 1, 32767);
    r.Poll(joysticks);
    SDL_JoystickSetVirtualAxis(b.handle, 1, -32768);
    r.Poll(joysticks);
    using Move = std::tuple<int, int, int>;
    QCOMPARE(r.moves, (std::vector<Move>{{1, 0, kCentre}, {1, 0, 65535}, {2, kCentre, 0}}));

    // Every button is fire.
    SDL_JoystickSetVirtualButton(b.handle, 1, SDL_PRESSED);
    r.Poll(joysticks);
    SDL_JoystickSetVirtualButton(b.handle, 1, SDL_RELEASED);
    SDL_JoystickSetVirtualButton(a.handle, 0, SDL_PRESSED);
    r.Poll(joysticks);
    QCOMPARE(r.fires, (std::vector<std::pair<int, bool>>{{2, true}, {2, false}, {1, true}}));

    // Pulling out the first lets go of its stick and fire (SDL centres a
    // leaving joystick) and frees slot 1 for the next one plugged in, while
    // the second stays PC joystick 2.
    a.Detach();
    r.Poll(joysticks);
    QVERIFY(!joysticks.Connected(1));
    QCOMPARE(r.moves.back(), (Move{1, kCentre, kCentre}));
    QCOMPARE(r.fires.back(), (std::pair<int, bool>{1, false}));
    VirtualStick c = VirtualStick::Attach();
    r.Poll(joysticks);
    QVERIFY(joysticks.Connected(1));
    r.moves.clear();
    SDL_JoystickSetVirtualAxis(c.handle, 0, 32767);
    SDL_JoystickSetVirtualAxis(b.handle, 0, 32767);
    r.Poll(joysticks);
    QCOMPARE(r.moves, (std::vector<Move>{{1, 65535, kCentre}, {2, 65535, 0}}));

    // A third joystick waits without a slot and moves up when one frees.
    VirtualStick d = VirtualStick::Attach();
    r.Poll(joysticks);
    r.moves.clear();
    SDL_JoystickSetVirtualAxis(d.handle, 1, 32767);
    r.Poll(joysticks);
    QVERIFY(r.moves.empty());
    b.Detach();
    r.Poll(joysticks);
    QVERIFY(joysticks.Connected(2));
    r.moves.clear();  // the second one centred as it left
    SDL_JoystickSetVirtualAxis(d.handle, 0, -32768);
    r.Poll(joysticks);
    QCOMPARE(r.moves, (std::vector<Move>{{2, 0, 65535}}));  // y kept from while it waited

    c.Detach();
    d.Detach();
    r.Poll(joysticks);
    QVERIFY(!joysticks.Connected(1));
    QVERIFY(!joysticks.Connected(2));
  }

  // SDL announces the joysticks found at start-up as plugged in as well;
  // one already in slot 1 must not take slot 2 too.
  void aJoystickPresentAtStartTakesOneSlot() {
    SdlJoysticks keepsSdlUp;
    if (!keepsSdlUp.Open()) QSKIP("SDL cannot watch joysticks here");
    if (SDL_NumJoysticks() > 0) QSKIP("this machine has a joystick plugged in");
    VirtualStick a = VirtualStick::Attach();
    QVERIFY2(a.handle, SDL_GetError());
    {
      SdlJoysticks joysticks;
      QVERIFY(joysticks.Open());
      QVERIFY(joysticks.Connected(1));
      Recorder r;
      r.Poll(joysticks);
      QVERIFY(!joysticks.Connected(2));
      SDL_JoystickSetVirtualButton(a.handle, 0, SDL_PRESSED);
      r.Poll(joysticks);
      QCOMPARE(r.fires, (std::vector<std::pair<int, bool>>{{1, true}}));
    }
    a.Detach();
  }
};

}  // namespace korvane::ui

QTEST_APPLESS_MAIN(korvane::ui::JoysticksTest)
#include "joysticks_test.moc"
