#include "qtstyle/KelvMenuStyle.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <iostream>

#include "menushadow/MenuShadows.h"
#include "qtstyle/BaseStyle.h"
#include "qtstyle/MenuItemPainting.h"
#include "qtstyle/ProgramSettings.h"
#include "qtstyle/SettingsFollower.h"
#include "qtstyle/ShownFontSize.h"
#include "qtstyle/StyleOptions.h"
#include "vcl/FontFaces.h"
#include "vcl/QtBridge.h"
#include "vcl/qtcompat/RasterReach.h"

namespace {

// Qt does not tell a bar's item whether it opens a menu: the bar's action of
// that text tells (the first, should two share a text).
bool BarItemOpensMenu(const QStyleOptionMenuItem& Option, const QWidget* Widget) {
  const auto* bar = qobject_cast<const QMenuBar*>(Widget);
  if (!bar) return false;
  for (const QAction* action : bar->actions())
    if (action->isVisible() && action->text() == Option.text) return action->menu() != nullptr;
  return false;
}

// The item the option shows; a bar's item that opens a menu has its submenu, as a form's bar item has.
TQtMenuItem ItemOf(const QStyleOptionMenuItem& Option, const QWidget* Widget, bool MenuBarItem) {
  TQtMenuItem item = DescribeMenuItem(Option, MenuBarItem);
  if (MenuBarItem) item.SubMenu = BarItemOpensMenu(Option, Widget);
  return item;
}

// Whether any pixel of Rect can reach the device Painter paints on: a raster
// engine paints only so far (vcl/qtcompat/RasterReach.h), and an item that a
// menu wider or taller than that holds beyond it would be painted for nothing.
bool ReachesDevice(const QPainter& Painter, const QRect& Rect) {
  const QPaintEngine* engine = Painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster) return true;
  const QRectF onDevice = Painter.deviceTransform().mapRect(QRectF(Rect));
  return !(onDevice.left() >= qtcompat::kRasterReach || onDevice.top() >= qtcompat::kRasterReach);
}

// The style runs inside another program and changes nothing there but its
// menus: the program gains no fonts, and the fonts the style finds do not
// change when the program first paints something scaled.
void StayOutOfTheProgram() {
  LeaveFormFacesUnregistered();
  UseScalableFacesOnly();
}

}  // namespace

KelvMenuStyle::KelvMenuStyle(QStyle* BaseStyle)
    : TMenuProxyStyle(BaseStyle ? BaseStyle : CreateDesktopBaseStyle()) {
  StayOutOfTheProgram();
  FollowProgram(RunningProgramName());
  TStyleSettings settings = ReadProgramsSettings();
  shadows_ = std::make_unique<TMenuShadows>(settings.MenuShadow);
  painting_ = std::make_unique<TKelvMenuStylePainting>(baseStyle()->pixelMetric(PM_SmallIconSize), std::move(settings));
  follower_ = std::make_unique<TSettingsFollower>(
      StyleSettingsPath(),
      [this](TStyleSettings Settings) {
        if (!HasOwnSettings()) UseSettings(std::move(Settings));
      },
      std::cerr);
  if (const QCoreApplication* application = QCoreApplication::instance())
    connect(application, &QCoreApplication::applicationNameChanged, this, [this] {
      FollowProgram(RunningProgramName());
      UseSettings(ReadProgramsSettings());
    });
}

void KelvMenuStyle::FollowProgram(const std::string& Name) {
  program_follower_.reset();
  program_path_ = ProgramSettingsPath(StyleSettingsPath(), Name);
  if (program_path_.empty()) return;
  // The program's file brings the painter; the shadow stays the one beside the main file.
  program_follower_ = std::make_unique<TSettingsFollower>(
      program_path_, StyleOptionsPath(StyleSettingsPath()),
      [this](TStyleSettings Settings) {
        if (HasOwnSettings()) UseSettings(std::move(Settings));
        else UseSettings(ReadStyleSettings(StyleSettingsPath(), std::cerr));
      },
      std::cerr);
}

bool KelvMenuStyle::HasOwnSettings() const {
  return !program_path_.empty() && QFileInfo::exists(QString::fromStdString(program_path_));
}

// A program's own file that cannot be read is told, and the main settings are used meanwhile.
TStyleSettings KelvMenuStyle::ReadProgramsSettings() const {
  const std::string main = StyleSettingsPath();
  if (HasOwnSettings()) {
    TStyleSettings settings;
    std::string error;
    if (TryReadStyleSettings(program_path_, StyleOptionsPath(main), settings, error)) return settings;
    std::cerr << "kelvmenu style: " << program_path_ << ": " << error << "; the main settings are used\n";
  }
  return ReadStyleSettings(main, std::cerr);
}

KelvMenuStyle::KelvMenuStyle(const QString& BaseStyleKey) : KelvMenuStyle(CreateNamedBaseStyle(BaseStyleKey)) {}

KelvMenuStyle::KelvMenuStyle(TStyleSettings Settings, QStyle* BaseStyle)
    : TMenuProxyStyle(BaseStyle ? BaseStyle : CreateDesktopBaseStyle()) {
  StayOutOfTheProgram();
  shadows_ = std::make_unique<TMenuShadows>(Settings.MenuShadow);
  UseSettings(std::move(Settings));
}

KelvMenuStyle::~KelvMenuStyle() = default;

void KelvMenuStyle::UseSettings(TStyleSettings Settings) {
  if (!Settings.Painter) Settings = DefaultStyleSettings();  // settings with no painter are the defaults
  shadows_->SetOn(Settings.MenuShadow);
  painting_ = std::make_unique<TKelvMenuStylePainting>(baseStyle()->pixelMetric(PM_SmallIconSize), std::move(Settings));
  RelayOutMenus(*this);
}

// Items none of whose pixels would show are not painted.
void KelvMenuStyle::drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                                const QWidget* Widget) const {
  const bool item = Element == CE_MenuItem || Element == CE_MenuBarItem;
  if (item && Option && Painter && !ReachesDevice(*Painter, Option->rect)) return;
  TMenuProxyStyle::drawControl(Element, Option, Painter, Widget);
}

void KelvMenuStyle::polish(QWidget* Widget) {
  TMenuProxyStyle::polish(Widget);
  if (Widget) shadows_->Add(*Widget);
}

void KelvMenuStyle::unpolish(QWidget* Widget) {
  if (Widget) shadows_->Remove(*Widget);
  TMenuProxyStyle::unpolish(Widget);
}

// Scrollers and tear-off bars are left to the base style, and so are the items
// other controls ask about (a combo box's popup lists its entries as menu items).
TMenuItem* KelvMenuStyle::ItemBehind(const QStyleOptionMenuItem& Option, const QWidget* Widget, bool MenuBarItem,
                                     const QFont& Font) const {
  const bool ours = MenuBarItem ? IsOurMenuBar(Widget) : IsOurMenu(Widget);
  if (!ours || !PaintsAsMenuItem(Option)) return nullptr;
  return &painting_->Show(ItemOf(Option, Widget, MenuBarItem), Font, Option.palette);
}

// Only menus and menu bars are ours. A question about no widget is taken to
// be about a menu, as when an item is painted for a picture of it.
bool KelvMenuStyle::IsOurMenu(const QWidget* Widget) const { return !Widget || qobject_cast<const QMenu*>(Widget); }

bool KelvMenuStyle::IsOurMenuBar(const QWidget* Widget) const {
  return !Widget || qobject_cast<const QMenuBar*>(Widget);
}

std::optional<QColor> KelvMenuStyle::MenuColor(const QPalette& Palette) const {
  return painting_->MenuColor(Palette);
}

QColor KelvMenuStyle::MenuBarColor(const QPalette& Palette) const { return painting_->MenuBarColor(Palette); }

// The items' image column goes on behind what they do not cover.
TMenuProxyStyle::TMenuColumn KelvMenuStyle::MenuColumn(const QStyleOption& Option, const QWidget* Widget) const {
  if (!IsOurMenu(Widget)) return {};
  return {painting_->ImageColumnWidth(), painting_->ImageColumnColor(Option.palette)};
}

QFont KelvMenuStyle::ItemCanvasFont(const QFont& Font, const QWidget* Widget) const {
  return shown_font_.Of(Font, FontDotsPerInch(Widget));
}

int KelvMenuStyle::ShortCutColumnWidth(const QWidget* Widget) const {
  const auto* menu = qobject_cast<const QMenu*>(Widget);
  return menu ? painting_->ShortCutColumns().WidthOf(*menu) : 0;
}

// An item shown as before, in the same font, takes the size it was measured at (qtstyle/MeasuredItemSizes.h).
QSize KelvMenuStyle::MeasuredSize(TMenuItem& Item, const QFont& Font) const {
  return painting_->MeasuredSizes().Of(Font, [&] { return TMenuProxyStyle::MeasuredSize(Item, Font); });
}

void KelvMenuStyle::ReportFailure(const std::string& What) const {
  std::cerr << "kelvmenu style: " << What << "; the base style paints this menu\n";
}
