// A small program for measuring what a style adds to a program's start-up:
// a window with a menu bar of three menus, shown, and ended once the bar has
// been painted for the first time. It links Qt alone and gets its style as any program does
// (-style, QT_STYLE_OVERRIDE), so that measured under one style and then
// another the difference is that style's own start-up: its plugin loaded, its
// settings read, whatever it sets up, and its painting of the bar.
// scripts/startup-cost.sh runs it under callgrind.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>

namespace {

constexpr int kActionsPerMenu = 8;
const char* const kMenus[] = {"&File", "&Edit", "&Help"};

// Ends the program once the widget it watches has painted: the window is
// painted on the event loop's first round after the platform shows it, so
// ending at once would end before any painting.
class TQuitAfterPaint : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint)
      QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  for (const char* title : kMenus) {
    QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(title));
    for (int i = 0; i < kActionsPerMenu; ++i) menu->addAction(QStringLiteral("Action &%1").arg(i));
  }
  TQuitAfterPaint quitAfterPaint;
  window.menuBar()->installEventFilter(&quitAfterPaint);
  window.resize(400, 300);
  window.show();
  return app.exec();
}
