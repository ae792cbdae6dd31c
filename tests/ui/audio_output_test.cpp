// The two sound sinks of the desktop: the host-clock stand-in with a clock
// the test turns by hand, and the SDL output on SDL's dummy and disk drivers.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ui/clock_audio_sink.h"
#include "ui/sdl_audio_output.h"

namespace korvane::ui {

namespace {

constexpr double kSamplePeriod = 1.0 / kAudioSampleRate;
const std::array<uint8_t, kAudioBufferSize> kSilentBuffer = [] {
  std::array<uint8_t, kAudioBufferSize> b{};
  b.fill(kAudioSilence);
  return b;
}();

// Polls `condition` for a few seconds at most; the point is only that it
// comes true at all, not how soon.
template <typename Condition>
bool Eventually(Condition condition) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > 5000) return false;
    QThread::msleep(5);
  }
  return true;
}

}  // namespace

class AudioOutputTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { qputenv("SDL_AUDIODRIVER", "dummy"); }

  void freeBuffersRoundPartlyPlayedBuffersUp_data() {
    QTest::addColumn<long long>("queued");
    QTest::addColumn<int>("free");
    QTest::newRow("empty") << 0LL << 8;
    QTest::newRow("one sample") << 1LL << 7;
    QTest::newRow("one buffer") << 512LL << 7;
    QTest::newRow("one sample more") << 513LL << 6;
    QTest::newRow("all eight") << 4096LL << 0;
    QTest::newRow("more than eight") << 5000LL << 0;
  }
  void freeBuffersRoundPartlyPlayedBuffersUp() {
    QFETCH(long long, queued);
    QFETCH(int, free);
    QCOMPARE(FreeBuffersFor(queued), free);
  }

  void clockSinkGivesBuffersBackAtTheSampleRate() {
    double now = 100.0;
    ClockAudioSink sink([&now] { return now; });
    QCOMPARE(sink.FreeBuffers(), 8);
    for (int i = 0; i < kAudioBufferCount; ++i) sink.Queue(kSilentBuffer.data());
    QCOMPARE(sink.FreeBuffers(), 0);

    now += 511 * kSamplePeriod;
    QCOMPARE(sink.FreeBuffers(), 0);  // the first buffer is not over yet
    now += kSamplePeriod;
    QCOMPARE(sink.FreeBuffers(), 1);
    QCOMPARE(sink.QueuedSamples(), 7LL * 512);
    now += 3 * 512 * kSamplePeriod;
    QCOMPARE(sink.FreeBuffers(), 4);
  }

  void clockSinkOwesNothingAfterRunningDry() {
    double now = 0.0;
    ClockAudioSink sink([&now] { return now; });
    sink.Queue(kSilentBuffer.data());
    now += 10.0;  // a long stall of the host
    QCOMPARE(sink.FreeBuffers(), 8);
    for (int i = 0; i < kAudioBufferCount; ++i) sink.Queue(kSilentBuffer.data());
    QCOMPARE(sink.FreeBuffers(), 0);  // the silence played meanwhile is gone for good
    now += 512 * kSamplePeriod;
    QCOMPARE(sink.FreeBuffers(), 1);
  }

  // However finely the host polls, the samples played over a long run are
  // the elapsed time times 22,050: fractions of a sample carry over.
  void clockSinkKeepsTheExactRateOverALongRun_data() {
    QTest::addColumn<double>("samplesPerPoll");
    QTest::newRow("1 ms timer") << 22.05;
    QTest::newRow("under a sample") << 0.7;
    QTest::newRow("a sample and a half") << 1.5;
    QTest::newRow("more than a buffer") << 600.25;
  }
  void clockSinkKeepsTheExactRateOverALongRun() {
    QFETCH(double, samplesPerPoll);
    constexpr double kSeconds = 20.0;
    double now = 0.0;
    ClockAudioSink sink([&now] { return now; });
    long long queued = 0;
    const long long polls = static_cast<long long>(kSeconds * kAudioSampleRate / samplesPerPoll);
    for (long long poll = 0; poll <= polls; ++poll) {
      now = static_cast<double>(poll) * samplesPerPoll * kSamplePeriod;
      while (sink.FreeBuffers() > 0) {
        sink.Queue(kSilentBuffer.data());
        queued += kAudioBufferSize;
      }
    }
    const long long played = queued - sink.QueuedSamples();
    const long long expected = static_cast<long long>(now * kAudioSampleRate);
    QVERIFY2(std::llabs(played - expected) <= 1,
             qPrintable(QString("played %1 samples, expected %2").arg(played).arg(expected)));
  }

  void sdlOutputOpensTheDummyDeviceAndDrainsItsQueue() {
    SdlAudioOutput output;
    std::string error;
    QVERIFY2(output.Open(error), error.c_str());
    QVERIFY(output.IsOpen());
    QCOMPARE(output.FreeBuffers(), 8);
    // 186 ms of sound: far longer than the next line takes, however busy
    // the machine.
    for (int i = 0; i < kAudioBufferCount; ++i) output.Queue(kSilentBuffer.data());
    QVERIFY(output.FreeBuffers() < 8);
    QVERIFY(Eventually([&] { return output.FreeBuffers() == 8; }));
  }

  // The disk driver writes what the device plays into a file: the queued
  // samples come out unchanged and in order.
  void sdlOutputPlaysTheQueuedSamples() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("played.raw");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", file.toLocal8Bit());
    qputenv("SDL_DISKAUDIODELAY", "1");
    std::vector<uint8_t> sent;
    {
      SdlAudioOutput output;
      std::string error;
      QVERIFY2(output.Open(error), error.c_str());
      for (int b = 0; b < 3; ++b) {
        std::array<uint8_t, kAudioBufferSize> buffer;
        for (int i = 0; i < kAudioBufferSize; ++i) buffer[i] = static_cast<uint8_t>(b * 61 + i * 7);
        output.Queue(buffer.data());
        sent.insert(sent.end(), buffer.begin(), buffer.end());
      }
      QVERIFY(Eventually([&] { return output.FreeBuffers() == 8; }));
    }
    qunsetenv("SDL_DISKAUDIOFILE");
    qunsetenv("SDL_DISKAUDIODELAY");
    std::ifstream in(file.toStdString(), std::ios::binary);
    const std::vector<uint8_t> played{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    QVERIFY(std::search(played.begin(), played.end(), sent.begin(), sent.end()) != played.end());
  }

  void sdlOutputReportsAMissingDriver() {
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    SdlAudioOutput output;
    std::string error;
    QVERIFY(!output.Open(error));
    QVERIFY(!error.empty());
    QVERIFY(!output.IsOpen());
    QCOMPARE(output.FreeBuffers(), 0);
    output.Queue(kSilentBuffer.data());  // harmless on a closed output

    qputenv("SDL_AUDIODRIVER", "dummy");
    SdlAudioOutput next;
    QVERIFY2(next.Open(error), error.c_str());  // nothing was left half open
  }
};

}  // namespace korvane::ui

QTEST_APPLESS_MAIN(korvane::ui::AudioOutputTest)
#include "audio_output_test.moc"
