// kelvmenu-settings: edits the settings of the kelvmenu style with a live
// preview. Opens the file the style reads, or the one given:
//   kelvmenu-settings [FILE]

#include <QApplication>
#include <QIcon>

#include "qtstyle/StyleSettings.h"
#include "settings/SettingsWindow.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kelvmenu-settings"));
  QApplication::setDesktopFileName(QStringLiteral("kelvmenu-settings"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kelvmenu-settings")));
  const QStringList arguments = QApplication::arguments();
  const std::string path = arguments.size() > 1 ? arguments.at(1).toStdString() : StyleSettingsPath();
  TSettingsWindow window(path);
  window.resize(window.sizeHint());
  window.show();
  return QApplication::exec();
}
