#include "qtstyle/KelvMenuStyle.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <exception>
#include <iostream>

#include "qtstyle/MenuItemPainting.h"
#include "qtstyle/SettingsFollower.h"
#include "vcl/MenuDecorations.h"
#include "vcl/MenuItemPicture.h"
#include "vcl/QtBridge.h"

namespace {

const QString kDefaultBaseStyle = QStringLiteral("Fusion");
// The style's own key: it cannot be its own base.
const QString kOwnKey = QStringLiteral("kelvmenu");

QStyle* CreateBaseStyle(const QString& Key) {
  if (Key.compare(kOwnKey, Qt::CaseInsensitive) != 0)
    if (QStyle* style = QStyleFactory::create(Key)) return style;
  std::cerr << "kelvmenu style: no base style \"" << Key.toStdString() << "\"; Fusion is used\n";
  return QStyleFactory::create(kDefaultBaseStyle);
}

QStyle* BaseStyleFromEnvironment() {
  const QString key = qEnvironmentVariable("KELVMENU_BASE_STYLE");
  return CreateBaseStyle(key.isEmpty() ? kDefaultBaseStyle : key);
}

// A menu bar's items are not told their font; they show the bar's.
QFont ItemFont(const QStyleOptionMenuItem& Option, const QWidget* Widget, bool MenuBarItem) {
  return MenuBarItem && Widget ? Widget->font() : Option.font;
}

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

// The style never lets a failure of the painter reach the application: it is
// told once, and the base style paints instead.
template <class F>
bool Guarded(F&& Work) {
  try {
    Work();
    return true;
  } catch (const std::exception& failure) {
    static bool told = false;
    if (!told) std::cerr << "kelvmenu style: " << failure.what() << "; the base style paints this menu\n";
    told = true;
  }
  return false;
}

const QStyleOptionMenuItem* PaintedItem(const QStyleOption* Option) {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(Option);
  return item && PaintsAsMenuItem(*item) ? item : nullptr;
}

}  // namespace

KelvMenuStyle::KelvMenuStyle(QStyle* BaseStyle) : QProxyStyle(BaseStyle ? BaseStyle : BaseStyleFromEnvironment()) {
  painting_ = std::make_unique<TKelvMenuStylePainting>(baseStyle()->pixelMetric(PM_SmallIconSize), std::cerr);
  follower_ = std::make_unique<TSettingsFollower>(
      StyleSettingsPath(), [this](TStyleSettings Settings) { UseSettings(std::move(Settings)); }, std::cerr);
}

KelvMenuStyle::KelvMenuStyle(const QString& BaseStyleKey) : KelvMenuStyle(CreateBaseStyle(BaseStyleKey)) {}

KelvMenuStyle::KelvMenuStyle(TStyleSettings Settings, QStyle* BaseStyle)
    : QProxyStyle(BaseStyle ? BaseStyle : BaseStyleFromEnvironment()) {
  UseSettings(std::move(Settings));
}

KelvMenuStyle::~KelvMenuStyle() = default;

void KelvMenuStyle::UseSettings(TStyleSettings Settings) {
  if (!Settings.Painter) Settings = DefaultStyleSettings();  // settings with no painter are the defaults
  painting_ = std::make_unique<TKelvMenuStylePainting>(baseStyle()->pixelMetric(PM_SmallIconSize), std::move(Settings));
  RelayOutMenus(*this);
}

QSize KelvMenuStyle::sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                                      const QWidget* Widget) const {
  const QStyleOptionMenuItem* item = PaintedItem(Option);
  if (!item || (Type != CT_MenuItem && Type != CT_MenuBarItem))
    return QProxyStyle::sizeFromContents(Type, Option, Size, Widget);
  const bool menuBarItem = Type == CT_MenuBarItem;
  QSize measured;
  if (!Guarded([&] {
        measured = painting_->Measure(ItemOf(*item, Widget, menuBarItem), ItemFont(*item, Widget, menuBarItem));
      }))
    return QProxyStyle::sizeFromContents(Type, Option, Size, Widget);
  const auto* menu = qobject_cast<const QMenu*>(Widget);
  const int width = menu ? measured.width() - painting_->ShortCutColumns().WidthOf(*menu) : measured.width();
  return LimitMenuItemSize({width, measured.height()}, Widget);
}

void KelvMenuStyle::drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                                const QWidget* Widget) const {
  switch (Element) {
    case CE_MenuItem:
    case CE_MenuBarItem:
      if (const QStyleOptionMenuItem* item = PaintedItem(Option)) {
        const bool menuBarItem = Element == CE_MenuBarItem;
        const bool selected = (item->state & State_Selected) != 0;
        if (Guarded([&] {
              painting_->Paint(ItemOf(*item, Widget, menuBarItem), ItemFont(*item, Widget, menuBarItem), selected,
                               item->rect, *Painter);
            }))
          return;
      }
      break;
    case CE_MenuBarEmptyArea:
      return Painter->fillRect(Option->rect, ToQColor(painting_->Painter().MenuBarColor()));
    case CE_MenuEmptyArea:
      return Painter->fillRect(Option->rect, ToQColor(painting_->Painter().BackColor()));
    default: break;
  }
  QProxyStyle::drawControl(Element, Option, Painter, Widget);
}

void KelvMenuStyle::drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                                  const QWidget* Widget) const {
  switch (Element) {
    case PE_PanelMenu:
      return Painter->fillRect(Option->rect, ToQColor(painting_->Painter().BackColor()));
    case PE_FrameMenu:
      return PaintMenuFrame(*Painter, Option->rect);
    default: break;
  }
  QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
}

// A menu's items fill it up to its frame, and a bar's items sit side by side from its edge.
int KelvMenuStyle::pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const {
  switch (Metric) {
    case PM_MenuPanelWidth:
      return kMenuFrameWidth;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuBarItemSpacing:
    case PM_MenuBarHMargin:
    case PM_MenuBarVMargin:
    case PM_MenuBarPanelWidth:
      return 0;
    default: break;
  }
  return QProxyStyle::pixelMetric(Metric, Option, Widget);
}
