// A program that knows nothing of the kelvmenu style: it asks Qt for the style named on its command
// line, as a program started with -style does, so it finds one only in Qt's own plugin folder.
// With --plugin-folder it prints that folder instead.

#include <QApplication>
#include <QLibraryInfo>
#include <QStyle>
#include <QStyleFactory>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

QString PluginFolder() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
  return QLibraryInfo::path(QLibraryInfo::PluginsPath);
#else
  return QLibraryInfo::location(QLibraryInfo::PluginsPath);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: style-lookup STYLE | --plugin-folder\n");
    return 2;
  }
  if (std::strcmp(argv[1], "--plugin-folder") == 0) {
    std::printf("%s\n", qPrintable(PluginFolder()));
    return 0;
  }
  const std::unique_ptr<QStyle> style(QStyleFactory::create(QString::fromLocal8Bit(argv[1])));
  if (!style) {
    std::fprintf(stderr, "Qt %s has no style %s in %s; it has %s\n", qVersion(), argv[1], qPrintable(PluginFolder()),
                 qPrintable(QStyleFactory::keys().join(QLatin1String(", "))));
    return 1;
  }
  std::printf("Qt %s made the style %s (%s) from %s\n", qVersion(), argv[1], style->metaObject()->className(),
              qPrintable(PluginFolder()));
  return 0;
}
