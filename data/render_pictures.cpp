// korvane-pictures: the pictures an installation needs, made at build time
// by Korvane's own drawing code on Qt's offscreen platform.
//   korvane-pictures icons DIR          DIR/NxN/apps/<id>.png for every size given after DIR
//   korvane-pictures png IN.bmp OUT.png SCALE   a screenshot, enlarged
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/app_icon.h"

namespace {

constexpr const char* kAppId = "io.github.korvane.Korvane";

int Fail(const std::string& message) {
  std::fprintf(stderr, "korvane-pictures: %s\n", message.c_str());
  return 1;
}

int WriteIcons(const QString& directory, int count, char** sizes) {
  for (int i = 0; i < count; ++i) {
    const int size = std::atoi(sizes[i]);
    if (size <= 0) return Fail(std::string("bad size ") + sizes[i]);
    const QString folder = QString("%1/%2x%2/apps").arg(directory).arg(size);
    if (!QDir().mkpath(folder)) return Fail("cannot create " + folder.toStdString());
    const QString path = QString("%1/%2.png").arg(folder, kAppId);
    if (!korvane::ui::DrawKorvaneIcon(size).save(path, "PNG")) return Fail("cannot write " + path.toStdString());
  }
  return 0;
}

// Each screen pixel becomes SCALE x SCALE pixels, as the window shows them.
int WriteScreenshot(const QString& in, const QString& out, int scale) {
  const QImage shot(in);
  if (shot.isNull()) return Fail("cannot read " + in.toStdString());
  if (scale < 1) return Fail("bad scale");
  const QImage big = shot.convertToFormat(QImage::Format_RGB32)
                         .scaled(shot.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (!big.save(out, "PNG")) return Fail("cannot write " + out.toStdString());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc >= 3 && std::strcmp(argv[1], "icons") == 0) return WriteIcons(argv[2], argc - 3, argv + 3);
  if (argc == 5 && std::strcmp(argv[1], "png") == 0) return WriteScreenshot(argv[2], argv[3], std::atoi(argv[4]));
  return Fail("usage: korvane-pictures icons DIR SIZE... | png IN.bmp OUT.png SCALE");
}
