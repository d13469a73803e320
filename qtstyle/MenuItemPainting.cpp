#include "qtstyle/MenuItemPainting.h"

#include <QPainter>
#include <QRect>

#include <cstdint>

#include "component/Int32.h"
#include "component/KelvMenu3.h"
#include "vcl/MenuItemPicture.h"
#include "vcl/QtBridge.h"

namespace {

// Qt's text of a shortcut the painter cannot show sits where the painter puts
// its own, with the same room beside the caption and margin at the trailing edge.
void DrawKeptShortCut(TCanvas& Canvas, const TRect& Item, const TQtMenuItem& Shown) {
  if (Shown.KeptShortCutText.empty()) return;
  TRect text = Item;
  text.Top = static_cast<int>(Item.Top + (Item.Height() - Canvas.TextHeight(Shown.KeptShortCutText)) / 2);
  if (Shown.RightToLeft) text.Left = Saturate32(int64_t{Item.Left} + TKelvMenu::ShortCutMargin);
  else text.Right = Saturate32(int64_t{Item.Right} - TKelvMenu::ShortCutMargin);
  DrawText(Canvas.Handle(), Shown.KeptShortCutText, text, Shown.RightToLeft ? DT_LEFT : DT_RIGHT);
}

}  // namespace

TKelvMenuStylePainting::TKelvMenuStylePainting(int IconSize, std::ostream& Errors)
    : TKelvMenuStylePainting(IconSize, ReadStyleSettings(StyleSettingsPath(), Errors)) {}

TKelvMenuStylePainting::TKelvMenuStylePainting(int IconSize, TStyleSettings Settings)
    : settings_(std::move(Settings)), stand_in_(*settings_.Painter, IconSize) {}

void TKelvMenuStylePainting::FollowMenuFont(const QFont& Font) {
  if (settings_.FontSet || (font_followed_ && Font == followed_font_)) return;
  AssignQFont(*settings_.Painter->Font(), Font);
  followed_font_ = Font;
  font_followed_ = true;
}

QSize TKelvMenuStylePainting::Measure(const TQtMenuItem& Item, const QFont& Font) {
  FollowMenuFont(Font);
  TMenuItem& item = stand_in_.Show(Item);
  TCanvas& canvas = *measure_bitmap_.Canvas();
  PresetMenuItemCanvas(canvas, Font, false);
  int width = 0;
  int height = 0;
  item.MeasureItem(&canvas, width, height);
  if (!Item.KeptShortCutText.empty())
    width = Saturate32(int64_t{width} + canvas.TextWidth(Item.KeptShortCutText) + TKelvMenu::ShortCutSpace);
  return {width, height};
}

void TKelvMenuStylePainting::Paint(const TQtMenuItem& Item, const QFont& Font, bool Selected, const QRect& Place,
                                   QPainter& Painter) {
  if (Place.isEmpty()) return;
  FollowMenuFont(Font);
  TMenuItem& item = stand_in_.Show(Item);
  const TMenuItemLook look{
      .Selected = Selected, .SubMenuArrow = Item.SubMenu && !Item.MenuBarItem, .RightToLeft = Item.RightToLeft};
  PaintMenuItemPicture(item_bitmaps_, Place, Font, look, Painter, [&](TCanvas& Canvas, const TRect& Rect) {
    item.DrawItem(&Canvas, Rect, Selected);
    DrawKeptShortCut(Canvas, Rect, Item);
  });
}
