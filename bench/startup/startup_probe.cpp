// A small program for measuring what a style adds to a program's start-up:
// a window with a menu bar of three menus, shown once and painted, then the
// program ends. It links Qt alone and gets its style as any program does
// (-style, QT_STYLE_OVERRIDE), so that measured under one style and then
// another the difference is that style's own start-up: its plugin loaded, its
// settings read, whatever it sets up, and its painting of the bar.
// scripts/startup-cost.sh runs it under callgrind.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

namespace {

constexpr int kActionsPerMenu = 8;
const char* const kMenus[] = {"&File", "&Edit", "&Help"};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  for (const char* title : kMenus) {
    QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(title));
    for (int i = 0; i < kActionsPerMenu; ++i) menu->addAction(QStringLiteral("Action &%1").arg(i));
  }
  window.resize(400, 300);
  window.show();
  QTimer::singleShot(0, &app, &QApplication::quit);
  return app.exec();
}
