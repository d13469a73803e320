#include "qtstyle/SectionTitle.h"

#include <cstdint>

#include "component/KelvMenu3.h"
#include "vcl/Menus.h"

namespace {

// The width of Title as the painter draws it: bold, without its access keys' marks.
int TitleWidth(TCanvas& Canvas, const std::string& Title, const TKelvMenu& Painter) {
  if (Title.empty()) return 0;
  TFont* font = Canvas.Font();
  font->Assign(Painter.Font());
  font->SetStyle(font->Style() + fsBold);
  return Canvas.TextWidth(StripHotkey(Title)) + TKelvMenu::CaptionGap;
}

}  // namespace

void DrawSectionLine(TCanvas& Canvas, const TRect& Item, int CellWidth, bool RightToLeft, const std::string& Title,
                     const TKelvMenu& Painter) {
  const int64_t title = int64_t{CellWidth} + TKelvMenu::CaptionGap + TitleWidth(Canvas, Title, Painter);
  // A title as wide as the row leaves no room for the line.
  if (title >= int64_t{Item.Right} - Item.Left) return;
  const int y = Item.Top / 2 + Item.Bottom / 2;
  Canvas.Pen()->SetColor(Painter.LineColor());
  if (RightToLeft) {
    Canvas.MoveTo(Item.Left, y);
    Canvas.LineTo(static_cast<int>(Item.Right - title), y);
  } else {
    Canvas.MoveTo(static_cast<int>(Item.Left + title), y);
    Canvas.LineTo(Item.Right, y);
  }
}
