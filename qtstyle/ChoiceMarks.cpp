#include "qtstyle/ChoiceMarks.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>

#include "component/Int32.h"
#include "component/KelvMenu3.h"
#include "qtstyle/PaletteScheme.h"
#include "vcl/QtBridge.h"

namespace {

// The marks are as high as the painter's glyph: seven rows from three above the middle row.
constexpr int kMarkSide = 7;
constexpr int kMarkRise = 3;
// The glyph's columns lie this far toward the leading edge of the image column's middle one.
constexpr int kGlyphLead = 1;
// An empty mark is this far of the way from the glyph's colour to what lies under it.
constexpr double kEmptyMarkFade = 0.5;
// An empty mark's outline is one logical pixel wide, drawn on the pixels' centres.
constexpr double kOutlineWidth = 1;

TColor GlyphColor(const TKelvMenu& Painter, bool Enabled, bool Selected) {
  if (!Enabled) return Painter.DisableTextColor();
  return Selected ? Painter.SelectedTextColor() : Painter.TextColor();
}

QColor MarkColor(TChoiceMark Mark, const TKelvMenu& Painter, bool Enabled, bool Selected) {
  const QColor glyph = ToQColor(GlyphColor(Painter, Enabled, Selected));
  if (Mark == cmBullet) return glyph;
  return MixedColor(glyph, ToQColor(Selected ? Painter.SelectedBackColor() : Painter.ImageBackColor()), kEmptyMarkFade);
}

// The mark kMarkSide logical pixels square at Ratio, antialiased, as straight alpha.
QImage MarkPicture(TChoiceMark Mark, const QColor& Colour, double Ratio) {
  const int side = static_cast<int>(std::lround(kMarkSide * Ratio));
  QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(Ratio, Ratio);
  const QRectF outline(kOutlineWidth / 2, kOutlineWidth / 2, kMarkSide - kOutlineWidth, kMarkSide - kOutlineWidth);
  if (Mark == cmBullet) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colour);
    painter.drawEllipse(QRectF(0, 0, kMarkSide, kMarkSide));
  } else {
    painter.setPen(QPen(Colour, kOutlineWidth));
    painter.setBrush(Qt::NoBrush);
    if (Mark == cmEmptyCircle) painter.drawEllipse(outline);
    else painter.drawRect(outline);
  }
  painter.end();
  return picture.convertToFormat(QImage::Format_ARGB32);
}

// The mark's top-left corner: centred where the painter centres its glyph.
TPoint MarkCorner(const TMarkPlace& Place) {
  const TRect& r = Place.Item;
  const int64_t middleRow = (int64_t{r.Top} + r.Bottom) / 2;
  const int64_t centre = Place.RightToLeft ? r.Right - Place.CellWidth / 2 + kGlyphLead
                                           : r.Left + Place.CellWidth / 2 - kGlyphLead;
  return {Saturate32(centre - kMarkSide / 2), Saturate32(middleRow - kMarkRise)};
}

}  // namespace

TChoiceMark ChoiceMarkOf(const TQtMenuItem& Item, bool ImageShown) {
  if (!Item.Checkable || Item.MenuBarItem || ImageShown) return cmNone;
  if (Item.Checked) return Item.RadioItem ? cmBullet : cmNone;
  return Item.RadioItem ? cmEmptyCircle : cmEmptyBox;
}

void DrawChoiceMark(TCanvas& Canvas, TChoiceMark Mark, const TMarkPlace& Place, const TKelvMenu& Painter,
                    bool Enabled, bool Selected) {
  if (Mark == cmNone || Place.CellWidth == 0) return;
  const QColor colour = MarkColor(Mark, Painter, Enabled, Selected);
  const TPoint at = MarkCorner(Place);
  const double ratio = Canvas.DevicePixelRatio();
  Canvas.DrawImage(at.X, at.Y, MarkPicture(Mark, colour, 1), ratio > 1 ? MarkPicture(Mark, colour, ratio) : QImage());
}
