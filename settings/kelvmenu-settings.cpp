// kelvmenu-settings: edits the settings of the kelvmenu style with a live
// preview, or from the command line (see settings/CommandLine.h and the man page).

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>

#include <algorithm>
#include <iostream>
#include <memory>

#include "qtstyle/StyleSettings.h"
#include "settings/CommandLine.h"
#include "settings/SettingsWindow.h"
#include "settings/ThemeStore.h"

namespace {

// The options' work needs fonts but no display.
int RunWithoutWindow(int argc, char* argv[], const TCommandLine& Command) {
  std::unique_ptr<QGuiApplication> application;
  if (Command.Request != TRequest::Help && Command.Request != TRequest::Version &&
      Command.Request != TRequest::Bad) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application = std::make_unique<QGuiApplication>(argc, argv);
  }
  return RunCommand(Command, TThemeStore(), std::cout, std::cerr);
}

}  // namespace

int main(int argc, char* argv[]) {
  const TCommandLine command = ParseCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  if (command.Request != TRequest::Window) return RunWithoutWindow(argc, argv, command);
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kelvmenu-settings"));
  QApplication::setDesktopFileName(QStringLiteral("kelvmenu-settings"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("kelvmenu-settings")));
  TSettingsWindow window(command.File.empty() ? StyleSettingsPath() : command.File);
  if (!command.Program.empty()) window.EditProgram(command.Program);
  window.resize(window.sizeHint());
  window.show();
  return QApplication::exec();
}
