#pragma once
// KelvMenuStyle: a Qt style that paints the menus of any Qt Widgets
// application with the menu painter TKelvMenu.
//
// Menu-bar items, the bar's empty area, and the items of drop-down menus,
// submenus and context menus are measured and painted by one TKelvMenu, read
// from the settings file when the style is created; a menu gets a one-pixel
// frame. Every other control, section headers and widget actions are left to
// the base style, and so is all behaviour: Qt's menus still open, scroll,
// tear off and answer the keyboard as they always do.
//
// Settings: the text form description of one TKelvMenu object, as a form
// saves it (object KelvMenu1: TKelvMenu ... end), read from the file that
// KELVMENU_SETTINGS names, else $XDG_CONFIG_HOME/kelvmenu/settings.txt
// (~/.config/kelvmenu/settings.txt when XDG_CONFIG_HOME is unset). A missing
// file means the painter's defaults; a file that cannot be read gives one line
// on standard error naming the file (and the line at fault) and the defaults.
// The style follows the file while the application runs: the next menu opened
// after a save shows the new settings (see SettingsFollower.h).
//
// Use it in code with
//   QApplication::setStyle(new KelvMenuStyle);
// or in any application with -style kelvmenu (or QT_STYLE_OVERRIDE=kelvmenu)
// once the style plugin is installed.

#include <QProxyStyle>
#include <QString>

#include <memory>

class TKelvMenuStylePainting;
class TSettingsFollower;
struct TStyleSettings;

class KelvMenuStyle : public QProxyStyle {
 public:
  // Over BaseStyle (the style takes it over); with none, over the style that
  // KELVMENU_BASE_STYLE names, else Fusion.
  explicit KelvMenuStyle(QStyle* BaseStyle = nullptr);
  // Over the style QStyleFactory knows by that key (Fusion when it knows none).
  explicit KelvMenuStyle(const QString& BaseStyleKey);
  // With Settings instead of the file's, not following the file (a preview of settings not saved yet).
  KelvMenuStyle(TStyleSettings Settings, QStyle* BaseStyle);
  ~KelvMenuStyle() override;
  KelvMenuStyle(const KelvMenuStyle&) = delete;
  KelvMenuStyle& operator=(const KelvMenuStyle&) = delete;

  QSize sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                         const QWidget* Widget) const override;
  void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                   const QWidget* Widget) const override;
  void drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                     const QWidget* Widget) const override;
  int pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const override;

  // Paints with Settings (the defaults when they hold no painter) from now on;
  // the menus and bars of this style are laid out anew.
  void UseSettings(TStyleSettings Settings);

 private:
  std::unique_ptr<TKelvMenuStylePainting> painting_;
  std::unique_ptr<TSettingsFollower> follower_;
};
