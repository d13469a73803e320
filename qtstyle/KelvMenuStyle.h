#pragma once
// KelvMenuStyle: a Qt style that paints the menus of any Qt Widgets
// application with the menu painter TKelvMenu.
//
// Menu-bar items, the bar's empty area, and the items of drop-down menus,
// submenus and context menus are measured and painted by one TKelvMenu, read
// from the settings file when the style is created; a menu gets a one-pixel
// frame. A section title is a row of the menu (qtstyle/SectionTitle.h), and
// behind a widget action's widget the menu's colour and image column go on.
// Choices of an exclusive action group, toggles and commands are told apart
// by their marks (qtstyle/ChoiceMarks.h). Every other control (a combo box's
// popup among them) is left to the base style, the desktop's style
// (qtstyle/BaseStyle.h), and so is all behaviour: Qt's
// menus still open, scroll, tear off and answer the keyboard as they always do.
//
// Colours: with no settings file, or settings in the painter's default
// scheme csWindows (a file that names no scheme and no colours), every colour
// comes from the palette each menu is painted with, light or dark, and a
// palette that changes while the program runs (a new colour scheme of the
// desktop) is used from the next paint on (qtstyle/PaletteScheme.h). Any
// other scheme, or colours of the file's own, keep their table.
//
// Settings: the text form description of one TKelvMenu object, as a form
// saves it (object KelvMenu1: TKelvMenu ... end), read from the file that
// KELVMENU_SETTINGS names, else $XDG_CONFIG_HOME/kelvmenu/settings.txt
// (~/.config/kelvmenu/settings.txt when XDG_CONFIG_HOME is unset). A missing
// file means the painter's defaults; a file that cannot be read gives one line
// on standard error naming the file (and the line at fault) and the defaults.
// The style follows the file while the application runs: the next menu opened
// after a save shows the new settings (see SettingsFollower.h). A program with
// settings of its own (qtstyle/ProgramSettings.h) is painted with those while
// their file exists, followed in the same way, and with the main settings again
// once it is removed; a program that renames itself gets its new name's.
//
// Every drop-down, submenu and context menu it polishes asks the compositor
// for a soft shadow (menushadow/MenuShadow.h) while the style's own settings
// have the shadow on (StyleSettings.h); unpolishing a menu, switching the
// shadow off and destroying the style release them.
//
// Inside the program it changes nothing but the menus: the forms' faces
// (vcl/FontFaces) are not registered with the program, and the fonts the
// style finds never use faces of fixed sizes (vcl/Graphics), so that they stay
// the same whatever the program paints. Like every Qt style it is asked from
// the GUI thread only, and keeps its state (the painter, its stand-in item,
// bitmaps, the shortcut columns, the sizes items were measured at:
// qtstyle/MeasuredItemSizes.h) for that thread without locks. Nothing it
// throws reaches Qt (vcl/MenuProxyStyle).
//
// Use it in code with
//   QApplication::setStyle(new KelvMenuStyle);
// or in any application with -style kelvmenu (or QT_STYLE_OVERRIDE=kelvmenu)
// once the style plugin is installed.

#include <QString>

#include <memory>
#include <string>

#include "qtstyle/ShownFontSize.h"
#include "vcl/MenuProxyStyle.h"

class TKelvMenuStylePainting;
class TMenuShadows;
class TSettingsFollower;
struct TStyleSettings;

class KelvMenuStyle : public TMenuProxyStyle {
  // The style's class name is its own: a program that wraps the application's
  // style in a proxy of its own (Konsole does) keeps a style of another class as
  // the base, and would drop one that shows as a plain QProxyStyle.
  Q_OBJECT

 public:
  // Over BaseStyle (the style takes it over); with none, over the desktop's
  // style (qtstyle/BaseStyle.h).
  explicit KelvMenuStyle(QStyle* BaseStyle = nullptr);
  // Over the style QStyleFactory knows by that key (Fusion when it knows none).
  explicit KelvMenuStyle(const QString& BaseStyleKey);
  // With Settings instead of the file's, not following the file (a preview of settings not saved yet).
  KelvMenuStyle(TStyleSettings Settings, QStyle* BaseStyle);
  ~KelvMenuStyle() override;
  KelvMenuStyle(const KelvMenuStyle&) = delete;
  KelvMenuStyle& operator=(const KelvMenuStyle&) = delete;

  // Paints with Settings (the defaults when they hold no painter) from now on;
  // the menus and bars of this style are laid out anew.
  void UseSettings(TStyleSettings Settings);

  void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                   const QWidget* Widget) const override;

  using TMenuProxyStyle::polish;
  using TMenuProxyStyle::unpolish;
  void polish(QWidget* Widget) override;
  void unpolish(QWidget* Widget) override;

 protected:
  TMenuItem* ItemBehind(const QStyleOptionMenuItem& Option, const QWidget* Widget, bool MenuBarItem,
                        const QFont& Font) const override;
  bool IsOurMenu(const QWidget* Widget) const override;
  bool IsOurMenuBar(const QWidget* Widget) const override;
  std::optional<QColor> MenuColor(const QPalette& Palette) const override;
  QColor MenuBarColor(const QPalette& Palette) const override;
  TMenuColumn MenuColumn(const QStyleOption& Option, const QWidget* Widget) const override;
  // A menu's font given in points at the size Qt draws it on the menu's screen (qtstyle/ShownFontSize.h).
  QFont ItemCanvasFont(const QFont& Font, const QWidget* Widget) const override;
  int ShortCutColumnWidth(const QWidget* Widget) const override;
  void ReportFailure(const std::string& What) const override;
  QSize MeasuredSize(TMenuItem& Item, const QFont& Font) const override;

 private:
  // Follows the settings of the program Name from now on, and of no program when Name is refused.
  void FollowProgram(const std::string& Name);
  // The program's own settings while their file exists, else the main settings.
  TStyleSettings ReadProgramsSettings() const;
  bool HasOwnSettings() const;

  std::unique_ptr<TKelvMenuStylePainting> painting_;
  std::unique_ptr<TMenuShadows> shadows_;
  std::unique_ptr<TSettingsFollower> follower_;
  std::string program_path_;  // empty: the program has no settings of its own
  std::unique_ptr<TSettingsFollower> program_follower_;
  mutable TShownFont shown_font_;
};
