#include "vcl/MenuProxyStyle.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>

#include "vcl/Colors.h"
#include "vcl/MenuDecorations.h"
#include "vcl/Menus.h"
#include "vcl/qtcompat/MenuOptionTagging.h"

namespace {

// Qt leaves a menu bar's font out of the options of its items: they show the bar's.
QFont ItemFont(const QStyleOptionMenuItem& Option, const QWidget* Widget, bool MenuBarItem) {
  return MenuBarItem && Widget ? Widget->font() : Option.font;
}

TMenuItemLook LookOf(const QStyleOptionMenuItem& Option, bool MenuBarItem) {
  return {.Selected = (Option.state & QStyle::State_Selected) != 0,
          .SubMenuArrow = !MenuBarItem && Option.menuItemType == QStyleOptionMenuItem::SubMenu,
          .RightToLeft = Option.direction == Qt::RightToLeft};
}

}  // namespace

TMenuProxyStyle::TMenuProxyStyle(QStyle* Base) : QProxyStyle(Base) {}

QSize TMenuProxyStyle::sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                                        const QWidget* Widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(Option);
  if (probing_) return Size;
  if (item && (Type == CT_MenuBarItem || (Type == CT_MenuItem && !SheetPaintsItems(Widget)))) {
    const bool menuBarItem = Type == CT_MenuBarItem;
    std::optional<QSize> size;
    const bool answered = Contained([&] {
      const QFont font = ItemCanvasFont(ItemFont(*item, Widget, menuBarItem), Widget);
      if (TMenuItem* behind = ItemBehind(*item, Widget, menuBarItem, font)) size = ItemSize(*behind, font, Widget, menuBarItem);
    });
    if (answered && size) return *size;
  }
  return QProxyStyle::sizeFromContents(Type, Option, Size, Widget);
}

QSize TMenuProxyStyle::ItemSize(TMenuItem& Item, const QFont& Font, const QWidget* Widget, bool MenuBarItem) const {
  const QSize measured = MeasuredSize(Item, Font);
  const int checkMarkRoom = MenuBarItem ? 0 : kCheckMarkRoom;
  const int64_t width = int64_t{measured.width()} + checkMarkRoom - ShortCutColumnWidth(Widget);
  return LimitMenuItemSize({static_cast<int>(std::max<int64_t>(width, INT_MIN)), measured.height()}, Widget);
}

QSize TMenuProxyStyle::MeasuredSize(TMenuItem& Item, const QFont& Font) const {
  TCanvas& canvas = *measure_bitmap_.Canvas();
  PresetMenuItemCanvas(canvas, Font, false);
  int width = 0;
  int height = 0;
  RunItemHandler([&] { Item.MeasureItem(&canvas, width, height); });
  return {width, height};
}

void TMenuProxyStyle::drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                                  const QWidget* Widget) const {
  if (probing_) {
    probe_reached_ = probe_reached_ || Element == CE_MenuItem;
    return;
  }
  if (!Option) return QProxyStyle::drawControl(Element, Option, Painter, Widget);
  QStyleOptionMenuItem tagged;
  // Under Qt 5 the item behind a menu widget's option is found here (vcl/qtcompat).
  const QStyleOption* option = qtcompat::TaggedForPainting(Element, Option, Widget, tagged);
  // The menu's palette as Qt hands it over, with what a style sheet set in it (a text colour).
  const TSystemPaletteScope palette(option->palette);
  switch (Element) {
    case CE_MenuItem:
      if (SheetPaintsItems(Widget)) break;
      [[fallthrough]];
    case CE_MenuBarItem:
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option))
        if (PaintItem(Element, *item, *Painter, Widget)) return;
      break;
    case CE_MenuBarEmptyArea:
      if (IsOurMenuBar(Widget)) return Painter->fillRect(option->rect, MenuBarColor(option->palette));
      break;
    case CE_MenuEmptyArea:
      if (IsOurMenu(Widget)) return PaintMenuEmptyArea(*option, *Painter, Widget);
      break;
    default: break;
  }
  QProxyStyle::drawControl(Element, option, Painter, Widget);
}

// True when the item was painted: by its owner, with what the platform adds on
// top, or, for an item whose owner draws nothing, by the base style.
bool TMenuProxyStyle::PaintItem(ControlElement Element, const QStyleOptionMenuItem& Option, QPainter& Painter,
                                const QWidget* Widget) const {
  const bool menuBarItem = Element == CE_MenuBarItem;
  bool painted = false;
  const bool answered = Contained([&] {
    const QFont font = ItemCanvasFont(ItemFont(Option, Widget, menuBarItem), Widget);
    TMenuItem* item = ItemBehind(Option, Widget, menuBarItem, font);
    if (!item) return;
    painted = true;
    if (!item->OnDrawItem().Assigned()) {
      QStyleOptionMenuItem plain(Option);
      plain.styleObject = const_cast<QWidget*>(Widget);
      return QProxyStyle::drawControl(Element, &plain, &Painter, Widget);
    }
    const TMenuItemLook look = LookOf(Option, menuBarItem);
    PaintMenuItemPicture(item_bitmaps_, Option.rect, font, look, Painter, [&](TCanvas& Canvas, const TRect& Rect) {
      RunItemHandler([&] { item->DrawItem(&Canvas, Rect, look.Selected); });
    });
  });
  return answered && painted;
}

// Qt paints the area beside a menu's items last, clipped to it.
void TMenuProxyStyle::PaintMenuEmptyArea(const QStyleOption& Option, QPainter& Painter, const QWidget* Widget) const {
  if (Painter.hasClipping() && Painter.clipBoundingRect().isEmpty()) return;
  if (const std::optional<QColor> colour = MenuColor(Option.palette))
    Painter.fillRect(Option.rect, *colour);
  else
    QProxyStyle::drawPrimitive(PE_PanelMenu, &Option, &Painter, Widget);
  PaintMenuColumn(Option, Painter, Widget);
}

// The column lies where the items' own columns lie: from the frame at the leading edge, top to bottom.
void TMenuProxyStyle::PaintMenuColumn(const QStyleOption& Option, QPainter& Painter, const QWidget* Widget) const {
  TMenuColumn column;
  if (!Contained([&] { column = MenuColumn(Option, Widget); }) || column.Width <= 0) return;
  const QRect inside = Option.rect.adjusted(kMenuFrameWidth, kMenuFrameWidth, -kMenuFrameWidth, -kMenuFrameWidth);
  const int width = std::min(column.Width, inside.width());
  const int left = Option.direction == Qt::RightToLeft ? inside.right() + 1 - width : inside.left();
  Painter.fillRect(QRect(left, inside.top(), width, inside.height()), column.Color);
}

void TMenuProxyStyle::drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                                    const QWidget* Widget) const {
  if (probing_ || !Option) return QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
  const TSystemPaletteScope palette(Option->palette);
  switch (Element) {
    case PE_FrameMenu:
      if (IsOurMenu(Widget)) return PaintMenuFrame(*Painter, Option->rect);
      break;
    case PE_PanelMenu:
      if (IsOurMenu(Widget)) return PaintMenuPanel(*Option, *Painter);
      break;
    default: break;
  }
  QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
}

// Without a colour of its own, a menu's background would only be painted over
// by its items and the area beside them.
void TMenuProxyStyle::PaintMenuPanel(const QStyleOption& Option, QPainter& Painter) const {
  if (const std::optional<QColor> colour = MenuColor(Option.palette)) Painter.fillRect(Option.rect, *colour);
}

TMenuProxyStyle::TMenuColumn TMenuProxyStyle::MenuColumn(const QStyleOption&, const QWidget*) const { return {}; }

// A menu's items fill it up to its frame, and a bar's items sit side by side from its edge.
int TMenuProxyStyle::pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const {
  switch (Metric) {
    case PM_MenuPanelWidth:
      if (IsOurMenu(Widget)) return kMenuFrameWidth;
      break;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
      if (IsOurMenu(Widget)) return 0;
      break;
    case PM_MenuBarItemSpacing:
    case PM_MenuBarHMargin:
    case PM_MenuBarVMargin:
    case PM_MenuBarPanelWidth:
      if (IsOurMenuBar(Widget)) return 0;
      break;
    default: break;
  }
  return QProxyStyle::pixelMetric(Metric, Option, Widget);
}

QFont TMenuProxyStyle::ItemCanvasFont(const QFont& Font, const QWidget*) const { return Font; }

int TMenuProxyStyle::ShortCutColumnWidth(const QWidget*) const { return 0; }

// A style sheet that styles a menu's items (a box, a border or a font of
// their own, a background the base style cannot draw, the check mark or the
// arrow) paints them itself, or as the classic Windows style does, and hands
// this style only its separators: they are left to the base style too, so
// that they look as the items round them, not as bands of this style's rows.
// Which it is, the widget's style tells by painting a plain item, once, on a
// pixel of its own: the item comes here or not.
bool TMenuProxyStyle::SheetPaintsItems(const QWidget* Widget) const {
  if (!Widget || !Widget->testAttribute(Qt::WA_StyleSheet)) return false;
  const QStyle* style = Widget->style();
  if (!style || style == this) return false;
  QStyleOptionMenuItem probe;
  probe.initFrom(Widget);
  probe.menuItemType = QStyleOptionMenuItem::Normal;
  probe.text = QStringLiteral("x");
  probe.rect = QRect(0, 0, 1, 1);
  QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&pixel);
  probing_ = true;
  probe_reached_ = false;
  style->drawControl(CE_MenuItem, &probe, &painter, Widget);
  probing_ = false;
  return !probe_reached_;
}

void TMenuProxyStyle::RunItemHandler(const std::function<void()>& Handler) const { Handler(); }

// Whatever is thrown, of any type: an exception that reached Qt would end the program.
template <class F>
bool TMenuProxyStyle::Contained(F&& Work) const {
  try {
    Work();
    return true;
  } catch (const std::exception& failure) {
    TellFailureOnce(failure.what());
  } catch (...) {
    TellFailureOnce("an unknown failure");
  }
  return false;
}

// A failure is likely to recur at every question while the menu shows: it is told the first time only.
void TMenuProxyStyle::TellFailureOnce(const std::string& What) const {
  if (failure_told_) return;
  failure_told_ = true;
  ReportFailure(What);
}
