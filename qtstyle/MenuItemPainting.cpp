#include "qtstyle/MenuItemPainting.h"

#include <QPainter>
#include <QRect>
#include <QSize>

#include <cstdint>

#include "component/Int32.h"
#include "vcl/Forms.h"

namespace {

// Qt's text of a shortcut the painter cannot show sits where the painter puts
// its own: after the caption with this much room beside it, and ending this
// far from the item's trailing edge.
constexpr int kShortCutSpace = 25;
constexpr int kShortCutMargin = 13;

// The submenu arrow: a solid triangle pointing away from the caption, in the
// 13 pixels the painter leaves at the trailing edge of an item with a submenu.
constexpr int kSubMenuArrowCell = 13;
constexpr int kArrowColumns = 4;
constexpr int kArrowHalfHeight = 3;

void DrawKeptShortCut(TCanvas& Canvas, const TRect& Item, const TQtMenuItem& Shown) {
  if (Shown.KeptShortCutText.empty()) return;
  TRect text = Item;
  text.Top = Item.Top + (Item.Height() - Canvas.TextHeight(Shown.KeptShortCutText)) / 2;
  if (Shown.RightToLeft) text.Left = Saturate32(int64_t{Item.Left} + kShortCutMargin);
  else text.Right = Saturate32(int64_t{Item.Right} - kShortCutMargin);
  DrawText(Canvas.Handle(), Shown.KeptShortCutText, text, Shown.RightToLeft ? DT_LEFT : DT_RIGHT);
}

// In the caption's colour, which the painter leaves in the canvas's font.
void DrawSubMenuArrow(TCanvas& Canvas, const TRect& Item, const TQtMenuItem& Shown) {
  if (!Shown.SubMenu || Item.Width() < kSubMenuArrowCell) return;
  Canvas.Pen()->SetColor(Canvas.Font()->Color());
  const int middle = Item.Top + Item.Height() / 2;
  const int firstColumn = (kSubMenuArrowCell - kArrowColumns) / 2;
  for (int column = 0; column < kArrowColumns; ++column) {
    const int reach = kArrowHalfHeight - column;
    const int x = Shown.RightToLeft ? Item.Left + kSubMenuArrowCell - 1 - firstColumn - column
                                    : Item.Right - kSubMenuArrowCell + firstColumn + column;
    Canvas.MoveTo(x, middle - reach);
    Canvas.LineTo(x, middle + reach + 1);
  }
}

}  // namespace

TKelvMenuStylePainting::TKelvMenuStylePainting(int IconSize, std::ostream& Errors)
    : settings_(ReadStyleSettings(StyleSettingsPath(), Errors)), stand_in_(*settings_.Painter, IconSize) {}

void TKelvMenuStylePainting::FollowMenuFont(const QFont& Font) {
  if (settings_.FontSet || (font_followed_ && Font == followed_font_)) return;
  AssignQFont(*settings_.Painter->Font(), Font);
  followed_font_ = Font;
  font_followed_ = true;
}

// As the menu host presets the canvas of an owner-drawn item.
void TKelvMenuStylePainting::PresetCanvas(TCanvas& Canvas, const QFont& Font, bool Selected) {
  AssignQFont(*Canvas.Font(), Font);
  Canvas.Font()->SetColor(Selected ? clHighlightText : clMenuText);
  TPen pen;
  Canvas.SetPen(&pen);
  Canvas.Brush()->SetColor(Selected ? clHighlight : clMenu);
  Canvas.Brush()->SetStyle(bsSolid);
}

QSize TKelvMenuStylePainting::Measure(const TQtMenuItem& Item, const QFont& Font) {
  FollowMenuFont(Font);
  TMenuItem& item = stand_in_.Show(Item);
  TCanvas& canvas = *measure_bitmap_.Canvas();
  PresetCanvas(canvas, Font, false);
  int width = 0;
  int height = 0;
  item.MeasureItem(&canvas, width, height);
  if (!Item.KeptShortCutText.empty())
    width = Saturate32(int64_t{width} + canvas.TextWidth(Item.KeptShortCutText) + kShortCutSpace);
  return {width, height};
}

void TKelvMenuStylePainting::Paint(const TQtMenuItem& Item, const QFont& Font, bool Selected, const QRect& Place,
                                   QPainter& Painter) {
  if (Place.isEmpty()) return;
  FollowMenuFont(Font);
  TMenuItem& item = stand_in_.Show(Item);
  const TRect itemRect = Rect(0, 0, Place.width(), Place.height());
  item_bitmap_.SetSize(Place.width(), Place.height());
  TCanvas& canvas = *item_bitmap_.Canvas();
  PresetCanvas(canvas, Font, Selected);
  canvas.FillRect(itemRect);
  item.DrawItem(&canvas, itemRect, Selected);
  DrawKeptShortCut(canvas, itemRect, Item);
  DrawSubMenuArrow(canvas, itemRect, Item);
  Painter.drawImage(Place.topLeft(), item_bitmap_.Image());
}
