// A program under the style for the suite of per-program settings. Named by
// its first argument once the style exists (with none, Qt names it after its
// executable); for each line on its input it writes the colour of the image
// column of a menu it shows anew, as #rrggbb, one line each.

#include <QApplication>
#include <QMenu>
#include <QSocketNotifier>
#include <QTest>

#include <unistd.h>

#include <iostream>
#include <string>

#include "qtstyle/KelvMenuStyle.h"
#include "tests/ShownImageColumn.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  KelvMenuStyle style(QStringLiteral("Fusion"));
  if (argc > 1) QApplication::setApplicationName(QString::fromLocal8Bit(argv[1]));
  QMenu menu;
  menu.setStyle(&style);
  QAction* item = menu.addAction(QStringLiteral("&Open"));
  QSocketNotifier asked(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&asked, &QSocketNotifier::activated, [&] {
    std::string line;
    if (!std::getline(std::cin, line)) {
      QApplication::quit();
      return;
    }
    std::cout << ImageColumnOf(menu, item).name().toStdString() << std::endl;
  });
  return QApplication::exec();
}
