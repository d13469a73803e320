#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

namespace {

// Qt 5's headless platform gives programs a 12-point font, Qt 6's a 9-point
// one: the suites' sizes are those of Qt 6's, so under Qt 5 it is set.
void UseQt6HeadlessFont() {
#if QT_VERSION_MAJOR < 6
  constexpr int kQt6HeadlessPointSize = 9;
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    QApplication::setFont(QFont(QStringLiteral("Sans Serif"), kQt6HeadlessPointSize));
#endif
}

}  // namespace

// Every test program runs with one application object, headless unless the
// caller chose a platform. The long sessions that measure memory run on the
// display they are given, as programs do, unless the caller chose otherwise.
int main(int argc, char** argv) {
#ifndef KELVMENU_TEST_ON_DISPLAY
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  QApplication app(argc, argv);
  UseQt6HeadlessFont();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
