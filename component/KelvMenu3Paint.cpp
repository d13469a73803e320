// Painting an item, in painting order: background and image column, selection
// frame, image with its shadow, check mark, then the separator line or the
// caption and shortcut beside the image column.
//
// Positions are formed in 64 bits and saturated to the 32-bit range: an edge
// that lies beyond the range stays beyond the same side of every canvas, so
// extreme settings or cell widths move shapes off the canvas instead of
// wrapping them onto it, and the canvas clips them at no cost.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "component/ImageCell.h"
#include "component/Int32.h"
#include "component/KelvMenu3.h"
#include "vcl/Menus.h"

namespace {

constexpr int kCaptionGap = TKelvMenu::CaptionGap;
// Right to left, the separator line starts this far left of the item's left edge.
constexpr int kSeparatorOverhang = 12;
// The check glyph's top row lies this far above the item's middle row.
constexpr int kCheckGlyphRise = 3;
constexpr char kLineBreak = '\r';

// x div 2, truncating toward zero as the platform's integer division does.
int64_t Half(int64_t Value) { return Value / 2; }

// One stroke of the check glyph: from column A of its top row, to column B
// three rows down, to column C at the bottom row, as offsets from the centre
// column in left-to-right layout. LineTo leaves each end point unpainted, so
// the strokes give two chevrons, two pixels thick, seven rows high.
struct TGlyphStroke {
  int A, B, C;
};
constexpr int kGlyphTipRow = 3;
constexpr int kGlyphBottomRow = 7;
constexpr std::array<TGlyphStroke, 4> kCheckGlyph{{{0, 3, -1}, {-1, 2, -2}, {-3, 0, -4}, {-4, -1, -5}}};

// The pieces of one paint call that every step shares. Only the painting steps
// live here; the settings are the component's, read anew in every call.
class TItemPainter {
 public:
  TItemPainter(TKelvMenu& Menu, TMenuItem& Item, TCanvas& Canvas, const TRect& R, bool Selected, int CellWidth)
      : menu_(Menu), item_(Item), canvas_(Canvas), r_(R), selected_(Selected), w_(CellWidth),
        rtl_(IsRightToLeft(Item)) {}

  void FillBackground();
  void DrawSelectionFrame();
  // Whether an image was drawn: the item's own bitmap or a picture of its list.
  bool DrawItemImage(TCustomImageList* Images, TCustomImageList* DisabledImages);
  void DrawCheckMark(bool ImageDrawn);
  void DrawSeparator();
  void DrawCaption();

 private:
  static bool IsRightToLeft(const TMenuItem& Item) {
    const TMenu* menu = Item.GetParentMenu();
    return menu && menu->IsRightToLeft();
  }

  // The image column: the full height of the item at its leading edge.
  TRect ImageCellRect() const {
    if (rtl_) return {Saturate32(int64_t{r_.Right} - w_), r_.Top, r_.Right, r_.Bottom};
    return {r_.Left, r_.Top, Saturate32(int64_t{r_.Left} + w_), r_.Bottom};
  }
  // The item beside the image column, where separator and text go.
  TRect TextRect() const {
    TRect text = r_;
    if (rtl_)
      text.Right = Saturate32(int64_t{r_.Right} - w_ - TKelvMenu::CaptionGap);
    else
      text.Left = Saturate32(int64_t{r_.Left} + w_ + TKelvMenu::CaptionGap);
    return text;
  }
  // Where an image of Width x Height goes: centred in the image column and in
  // the item's height, or at the image offsets from the column's top-left corner.
  TPoint ImagePosition(int Width, int Height) const;
  void DrawItemBitmap();
  void DrawListImage(TCustomImageList* Images, TCustomImageList* DisabledImages);
  void DrawCheckGlyph();
  void DrawCheckFrame();
  TColor TextColor() const;

  TKelvMenu& menu_;
  TMenuItem& item_;
  TCanvas& canvas_;
  const TRect r_;
  const bool selected_;
  const int w_;  // the image cell width
  const bool rtl_;
};

void TItemPainter::FillBackground() {
  canvas_.FillRect(r_);
  canvas_.Brush()->SetColor(menu_.ImageBackColor());
  if (w_ != 0) canvas_.FillRect(ImageCellRect());
}

// The brush is solid, so the frame's inside covers background and image column.
void TItemPainter::DrawSelectionFrame() {
  canvas_.Brush()->SetColor(menu_.SelectedBackColor());
  canvas_.Pen()->SetColor(menu_.SelectedBorderColor());
  if (menu_.SelectionShape() == ssRect)
    canvas_.Rectangle(r_);
  else
    canvas_.RoundRect(r_.Left, r_.Top, r_.Right, r_.Bottom, menu_.CurvatureX(), menu_.CurvatureY());
}

TPoint TItemPainter::ImagePosition(int Width, int Height) const {
  int64_t x = 0;
  if (menu_.CenterImageX())
    x = rtl_ ? r_.Right - Half(int64_t{Width} + w_) : r_.Left + Half(int64_t{w_} - Width);
  else
    x = (rtl_ ? int64_t{r_.Right} - w_ : int64_t{r_.Left}) + menu_.ImagePosX();
  const int64_t y = menu_.CenterImageY() ? Half(int64_t{r_.Top} + r_.Bottom - Height)
                                         : int64_t{r_.Top} + menu_.ImagePosY();
  return {Saturate32(x), Saturate32(y)};
}

bool TItemPainter::DrawItemImage(TCustomImageList* Images, TCustomImageList* DisabledImages) {
  if (!HasListImage(&item_, Images)) {
    if (!HasUsableBitmap(&item_)) return false;
    DrawItemBitmap();
    return true;
  }
  const int index = item_.ImageIndex();
  if (w_ == 0 || index < 0) return false;
  DrawListImage(Images, DisabledImages);
  return true;
}

// The item's own picture looks the same in every state, its transparent colour left out.
void TItemPainter::DrawItemBitmap() {
  TOwned<TBitmap> picture(new TBitmap());
  picture->Assign(item_.Bitmap());
  picture->SetTransparent(true);
  const TPoint at = ImagePosition(picture->Width(), picture->Height());
  if (menu_.ShowImageShadow()) menu_.DrawImageShadow(&canvas_, at.X, at.Y, picture.get(), nullptr, 0);
  canvas_.Draw(at.X, at.Y, picture.get());
}

// A disabled item shows its picture from the paired disabled-state list in that
// list's own colours; without a pair, the normal list greys it. Either way the
// picture is placed by the normal list's size.
void TItemPainter::DrawListImage(TCustomImageList* Images, TCustomImageList* DisabledImages) {
  const int index = item_.ImageIndex();
  const TDrawingStyle style = selected_ ? menu_.SelectedDrawingStyle() : dsTransparent;
  const TPoint at = ImagePosition(Images->Width(), Images->Height());
  const bool fromPair = !item_.Enabled() && DisabledImages;
  TCustomImageList* list = fromPair ? DisabledImages : Images;
  if (menu_.ShowImageShadow()) menu_.DrawImageShadow(&canvas_, at.X, at.Y, nullptr, list, index);
  list->Draw(&canvas_, at.X, at.Y, index, style, list->ImageType(), fromPair || item_.Enabled());
}

// A handler of OnDrawCheckMark paints the mark itself unless it asks for the
// built-in one; without an image the built-in mark is the glyph, with one a
// frame round the image column.
void TItemPainter::DrawCheckMark(bool ImageDrawn) {
  bool drawDefault = true;
  if (menu_.CustomCheckMark() && menu_.OnDrawCheckMark().Assigned()) {
    drawDefault = false;
    menu_.OnDrawCheckMark()(&item_, &canvas_, ImageCellRect(), drawDefault);
  }
  if (!drawDefault) return;
  if (ImageDrawn)
    DrawCheckFrame();
  else
    DrawCheckGlyph();
}

TColor TItemPainter::TextColor() const {
  if (!item_.Enabled()) return menu_.DisableTextColor();
  return selected_ ? menu_.SelectedTextColor() : menu_.TextColor();
}

// Two chevrons pointing toward the caption, their tips on the item's middle
// row, centred on the middle column of the image cell.
void TItemPainter::DrawCheckGlyph() {
  canvas_.Pen()->SetColor(TextColor());
  const int64_t top = Half(int64_t{r_.Top} + r_.Bottom) - kCheckGlyphRise;
  const int64_t centre = rtl_ ? r_.Right - Half(w_) : r_.Left + Half(w_);
  const int direction = rtl_ ? -1 : 1;
  for (const TGlyphStroke& stroke : kCheckGlyph) {
    canvas_.MoveTo(Saturate32(centre + direction * stroke.A), Saturate32(top));
    canvas_.LineTo(Saturate32(centre + direction * stroke.B), Saturate32(top + kGlyphTipRow));
    canvas_.LineTo(Saturate32(centre + direction * stroke.C), Saturate32(top + kGlyphBottomRow));
  }
}

// The frame's corners start at the item's leading edge; the brush stays clear afterwards.
void TItemPainter::DrawCheckFrame() {
  canvas_.Pen()->SetColor(selected_ ? menu_.SelectedCheckColor() : menu_.CheckColor());
  canvas_.Brush()->SetStyle(bsClear);
  const int x1 = rtl_ ? r_.Right : r_.Left;
  const int x2 = rtl_ ? Saturate32(int64_t{r_.Right} - w_) : Saturate32(int64_t{r_.Left} + w_);
  if (menu_.SelectionShape() == ssRect)
    canvas_.Rectangle(x1, r_.Top, x2, r_.Bottom);
  else
    canvas_.RoundRect(x1, r_.Top, x2, r_.Bottom, menu_.CurvatureX(), menu_.CurvatureY());
}

// The line lies on the text rectangle's middle row, each edge halved on its
// own. It runs from the text rectangle's leading edge up to, not including,
// its right edge; right to left it starts 12 pixels further left, before the
// item. Where it lands outside the canvas is the canvas's to clip, and a text
// rectangle narrower than nothing strokes leftward, as LineTo does.
void TItemPainter::DrawSeparator() {
  canvas_.Pen()->SetColor(menu_.LineColor());
  const TRect text = TextRect();
  const int y = text.Top / 2 + text.Bottom / 2;
  canvas_.MoveTo(rtl_ ? Saturate32(int64_t{text.Left} - kSeparatorOverhang) : text.Left, y);
  canvas_.LineTo(text.Right, y);
}

// The caption's lines are centred as a block in the item; the shortcut is
// centred as one line, so it sits on the middle of a caption of several lines.
void TItemPainter::DrawCaption() {
  canvas_.Brush()->SetStyle(bsClear);
  TFont* font = canvas_.Font();
  font->Assign(menu_.Font());
  if (item_.Default()) font->SetStyle(font->Style() + fsBold);
  font->SetColor(TextColor());

  unsigned flags = rtl_ ? DT_RIGHT : DT_LEFT;
  if (menu_.RTLReading()) flags |= DT_RTLREADING;

  const std::string& caption = item_.Caption();
  // Only carriage returns start a caption line; a line feed alone does not.
  const int64_t lines = 1 + std::count(caption.begin(), caption.end(), kLineBreak);
  const int64_t lineHeight = canvas_.TextHeight(caption);
  TRect text = TextRect();
  const int shortCutTop = Saturate32(text.Top + Half(int64_t{text.Bottom} - text.Top - lineHeight));
  text.Top = Saturate32(text.Top + Half(int64_t{text.Bottom} - text.Top - lines * lineHeight));
  DrawText(canvas_.Handle(), caption, text, flags);

  if (item_.ShortCut() == scNone) return;
  // The shortcut is laid out left to right whatever the caption's reading order.
  text.Top = shortCutTop;
  if (rtl_) {
    text.Left = Saturate32(int64_t{text.Left} + TKelvMenu::ShortCutMargin);
    flags = DT_LEFT;
  } else {
    text.Right = Saturate32(int64_t{text.Right} - TKelvMenu::ShortCutMargin);
    flags = DT_RIGHT;
  }
  DrawText(canvas_.Handle(), ShortCutToText(item_.ShortCut()), text, flags);
}

}  // namespace

void TKelvMenu::DrawMenuItem(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected) {
  TMenuItem* item = SenderItem(Sender);
  ACanvas->Brush()->SetStyle(bsSolid);
  TCustomImageList* images = item->GetImageList();
  TCustomImageList* disabledImages = GetDisabledImageList(images);

  // The handler of OnMeasureImageBack sees the canvas with the background brush chosen.
  ACanvas->Brush()->SetColor(item->IsMenuBarItem() ? MenuBarColor() : BackColor());
  const int itemHeight = Saturate32(ARect.Height());
  const int cellWidth = ComputeImageCell(*this, item, ACanvas, ictPaint, itemHeight).Width;

  TItemPainter painter(*this, *item, *ACanvas, ARect, Selected, cellWidth);
  painter.FillBackground();
  if (Selected) painter.DrawSelectionFrame();
  const bool imageDrawn = painter.DrawItemImage(images, disabledImages);
  if (item->Checked()) painter.DrawCheckMark(imageDrawn);
  if (item->IsLine())
    painter.DrawSeparator();
  else
    painter.DrawCaption();
}
