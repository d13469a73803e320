// A program that treats the application's style as Konsole does: it sets a
// proxy style of its own, without a base and without declaring itself to Qt's
// meta-object system, over whatever style the user chose (QT_STYLE_OVERRIDE,
// -style); Qt then takes the chosen style as that proxy's base unless it shows
// the proxy's own class name. With --plain the program keeps the application's
// style as Qt chose it (a platform theme's choice, say).
//
// It exits 0 when its menus are the kelvmenu style's: a menu under the
// application's style looks exactly as one under the style itself, and unlike
// one under Fusion. Otherwise it names what differs and exits 1.

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>

#include <iostream>
#include <memory>

namespace {

class TProgramsOwnProxyStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                QStyleHintReturn* Return) const override {
    return Hint == SH_MenuBar_AltKeyNavigation ? 0 : QProxyStyle::styleHint(Hint, Option, Widget, Return);
  }
};

// A menu of a few items under Style (the application's when null), as it shows on screen.
QImage MenuPicture(QStyle* Style) {
  QMenu menu;
  if (Style) menu.setStyle(Style);
  menu.addAction(QStringLiteral("&Open"));
  menu.addSeparator();
  menu.addAction(QStringLiteral("&Quit"));
  menu.popup(QPoint(10, 10));
  if (!QTest::qWaitForWindowExposed(&menu)) return {};
  return menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (!app.arguments().contains(QStringLiteral("--plain"))) app.setStyle(new TProgramsOwnProxyStyle);
  const std::unique_ptr<QStyle> chosen(QStyleFactory::create(QStringLiteral("kelvmenu")));
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  if (!chosen) {
    std::cerr << "the kelvmenu style is not found\n";
    return 1;
  }
  const QImage shown = MenuPicture(nullptr);
  if (shown.isNull() || shown == MenuPicture(fusion.get())) {
    std::cerr << "the application's menus are not the kelvmenu style's\n";
    return 1;
  }
  if (shown != MenuPicture(chosen.get())) {
    std::cerr << "the application's menus differ from the kelvmenu style's own\n";
    return 1;
  }
  return 0;
}
