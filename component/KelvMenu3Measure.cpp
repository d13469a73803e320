// Measuring an item: wide enough for its image cell, its longest caption line
// with the shortcut text and a submenu arrow, and tall enough for its image
// cell and all its caption lines; never smaller than the platform's preset.

#include <string_view>
#include <vector>

#include "component/ImageCell.h"
#include "component/Int32.h"
#include "component/KelvMenu3.h"
#include "vcl/Menus.h"

namespace {

constexpr int kCaptionHeightMargin = 8;  // beyond the caption lines
constexpr char kLineBreak = '\r';        // a line feed stays part of its line

std::vector<std::string_view> CaptionLines(std::string_view Caption) {
  std::vector<std::string_view> lines;
  for (size_t start = 0;;) {
    const size_t end = Caption.find(kLineBreak, start);
    lines.push_back(Caption.substr(start, end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

// The shortcut text follows each line directly, with room beside it.
int LineWidth(TCanvas* ACanvas, std::string_view Line, const std::string& ShortCutText, bool HasShortCut,
              int CellWidth) {
  if (!HasShortCut) return Saturate32(int64_t{ACanvas->TextWidth(Line)} + CellWidth);
  std::string text(Line);
  text += ShortCutText;
  return Saturate32(int64_t{ACanvas->TextWidth(text)} + TKelvMenu::ShortCutSpace + CellWidth);
}

}  // namespace

void TKelvMenu::MeasureMenuItem(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height) {
  TMenuItem* item = SenderItem(Sender);
  const TImageCell cell = ComputeImageCell(*this, item, ACanvas, ictMeasure, Height);
  RaiseTo(Height, cell.Height);
  ACanvas->Font()->Assign(Font());
  if (item->IsLine()) return;

  const std::string& caption = item->Caption();
  const std::vector<std::string_view> lines = CaptionLines(caption);
  const bool hasShortCut = item->ShortCut() != scNone;
  const std::string shortCutText = hasShortCut ? ShortCutToText(item->ShortCut()) : std::string();
  for (std::string_view line : lines)
    RaiseTo(Width, LineWidth(ACanvas, line, shortCutText, hasShortCut, cell.Width));
  if (item->Count() != 0) Width = Saturate32(int64_t{Width} + kSubmenuArrowRoom);

  // The whole caption measures as one line: the height of one line in the font.
  const int64_t lineHeight = ACanvas->TextHeight(caption);
  RaiseTo(Height, Saturate32(static_cast<int64_t>(lines.size()) * lineHeight + kCaptionHeightMargin));
}
