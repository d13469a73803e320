// A canvas painting for a high-density screen: its device picture shows the
// logical pixels that shapes set as solid blocks, and text at the device's
// resolution.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "vcl/Graphics.h"
#include "vcl/QtBridge.h"
#include "vcl/qtcompat/LineMetrics.h"

namespace {

constexpr TColor kBack = RGB(240, 236, 220);
constexpr TColor kInk = RGB(20, 30, 120);
constexpr TColor kFill = RGB(200, 60, 40);
constexpr TColor kFrame = RGB(10, 140, 60);
constexpr TColor kKey = RGB(254, 0, 254);
// Qt draws the same glyphs at the same places either way; the tolerance only
// allows for rounding in the antialiased edge pixels, per colour channel.
constexpr int kTextTolerance = 2;

TColor ColorOf(QRgb pixel) { return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)); }

// Where the blocks of logical column (row) x start on the device, the bitmap's corner at Origin.
int Edge(int x, int origin, double ratio) { return qRound((origin + x) * ratio) - qRound(origin * ratio); }

struct TCanvasAtRatio {
  TCanvasAtRatio(int width, int height, double ratio, TPoint origin = {}) {
    bitmap.SetSize(width, height);
    canvas->SetDevicePixelRatio(ratio, origin);
    canvas->Brush()->SetColor(kBack);
    canvas->FillRect(canvas->ClipRect());
    canvas->Font()->SetName("DejaVu Sans");
    canvas->Font()->SetHeight(-13);
    canvas->Font()->SetColor(kInk);
  }
  TBitmap bitmap;
  TCanvas* canvas = bitmap.Canvas();
};

// Every device pixel of the picture has the colour of the logical pixel whose block holds it.
void ExpectBlocks(TCanvas& canvas, double ratio, TPoint origin = {}) {
  const QImage& picture = canvas.DevicePicture();
  const TRect all = canvas.ClipRect();
  ASSERT_EQ(picture.width(), Edge(all.Right, origin.X, ratio));
  ASSERT_EQ(picture.height(), Edge(all.Bottom, origin.Y, ratio));
  EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), ratio);
  for (int y = 0; y < all.Bottom; ++y)
    for (int x = 0; x < all.Right; ++x)
      for (int dy = Edge(y, origin.Y, ratio); dy < Edge(y + 1, origin.Y, ratio); ++dy)
        for (int dx = Edge(x, origin.X, ratio); dx < Edge(x + 1, origin.X, ratio); ++dx)
          ASSERT_EQ(ColorOf(picture.pixel(dx, dy)), canvas.Pixels(x, y))
              << "logical " << x << "," << y << " device " << dx << "," << dy;
}

// A little of every kind of shape and copy.
void PaintShapes(TCanvas& canvas) {
  canvas.Brush()->SetColor(kFill);
  canvas.FillRect(Rect(2, 3, 9, 7));
  canvas.Pen()->SetColor(kFrame);
  canvas.RoundRect(5, 5, 20, 14, 6, 6);
  canvas.Brush()->SetStyle(bsClear);
  canvas.Rectangle(1, 1, 23, 16);
  canvas.MoveTo(0, 15);
  canvas.LineTo(22, 0);
  canvas.SetPixels(12, 2, kInk);
  TBitmap keyed;  // a cross on the transparent colour
  keyed.SetSize(5, 5);
  keyed.Canvas()->Brush()->SetColor(kKey);
  keyed.Canvas()->FillRect(keyed.Canvas()->ClipRect());
  keyed.Canvas()->Brush()->SetColor(kInk);
  keyed.Canvas()->FillRect(Rect(2, 0, 3, 5));
  keyed.Canvas()->FillRect(Rect(0, 2, 5, 3));
  keyed.SetTransparent(true);
  canvas.Draw(15, 8, &keyed);
  canvas.CopyRect(Rect(0, 12, 8, 16), &canvas, Rect(2, 3, 6, 5));  // scaled
}

TEST(DevicePictureTest, AtRatioOneTheDevicePictureIsTheBitmapsOwnPixels) {
  TCanvasAtRatio f(24, 16, 1);
  PaintShapes(*f.canvas);
  f.canvas->TextOut(2, 1, "Open...");
  EXPECT_EQ(f.canvas->DevicePicture().constBits(), f.bitmap.Image().constBits());
  EXPECT_DOUBLE_EQ(f.canvas->DevicePixelRatio(), 1);
}

TEST(DevicePictureTest, EveryLogicalPixelAShapeSetsIsASolidBlockOfDevicePixels) {
  struct TCase {
    double Ratio;
    TPoint Origin;
  } const cases[] = {{2, {}}, {3, {}}, {1.5, {}}, {1.25, {}}, {1.5, {7, 3}}, {1.75, {-5, 11}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "ratio " << c.Ratio << " origin " << c.Origin.X << "," << c.Origin.Y);
    TCanvasAtRatio f(24, 16, c.Ratio, c.Origin);
    PaintShapes(*f.canvas);
    ExpectBlocks(*f.canvas, c.Ratio, c.Origin);
    // The logical pixels are those of ratio 1.
    TCanvasAtRatio plain(24, 16, 1);
    PaintShapes(*plain.canvas);
    EXPECT_EQ(f.bitmap.Image(), plain.bitmap.Image());
  }
}

// A canvas painted at one place and then another (one picture painting the
// items of a menu in turn) shows its blocks where its new place puts them,
// also when a fractional ratio gives the new place another device size.
TEST(DevicePictureTest, ACanvasMovedOnTheScreenShowsItsPixelsAtItsNewPlace) {
  struct TCase {
    double Ratio;
    TPoint From, To;
  } const cases[] = {{2, {}, {3, 5}}, {1.5, {}, {7, 3}}, {1.5, {7, 3}, {0, 0}}, {1.25, {1, 1}, {2, 2}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "ratio " << c.Ratio << " to " << c.To.X << "," << c.To.Y);
    TCanvasAtRatio f(24, 16, c.Ratio, c.From);
    PaintShapes(*f.canvas);
    ExpectBlocks(*f.canvas, c.Ratio, c.From);
    f.canvas->SetDevicePixelRatio(c.Ratio, c.To);
    ExpectBlocks(*f.canvas, c.Ratio, c.To);
    f.canvas->Brush()->SetStyle(bsSolid);
    f.canvas->Brush()->SetColor(kInk);
    f.canvas->FillRect(Rect(3, 2, 11, 9));
    ExpectBlocks(*f.canvas, c.Ratio, c.To);
  }
}

TEST(DevicePictureTest, ImagesAndPicturesReplacedOrWrittenByRowShowAsBlocks) {
  TCanvasAtRatio f(6, 4, 2);
  QImage alpha(3, 3, QImage::Format_ARGB32);
  alpha.fill(qRgba(0, 0, 0, 0));
  alpha.setPixel(1, 1, qRgba(0, 200, 0, 255));
  alpha.setPixel(2, 1, qRgba(0, 0, 200, 128));
  f.canvas->DrawImage(2, 0, alpha);
  ExpectBlocks(*f.canvas, 2);

  TBitmap other;
  other.SetSize(6, 4);
  other.Canvas()->Brush()->SetColor(kFill);
  other.Canvas()->FillRect(other.Canvas()->ClipRect());
  f.bitmap.Assign(&other);
  ExpectBlocks(*f.canvas, 2);
  f.bitmap.ScanLine(1)[0] = 0x40;  // blue byte of the first pixel
  ExpectBlocks(*f.canvas, 2);
  f.bitmap.SetSize(9, 5);
  ExpectBlocks(*f.canvas, 2);
}

// The text pixels of "Open..." at ratio 2 are Qt's own: a QPainter drawing the
// same string in the same font on a picture of ratio 2.
TEST(DevicePictureTest, TextIsDrawnByQtAtTheDevicesResolution) {
  for (const bool clearBrush : {true, false}) {
    SCOPED_TRACE(clearBrush ? "clear brush" : "solid brush");
    TCanvasAtRatio f(70, 20, 2);
    if (clearBrush) f.canvas->Brush()->SetStyle(bsClear);
    f.canvas->TextOut(4, 3, "Open...");

    QImage reference(140, 40, QImage::Format_RGB32);
    reference.setDevicePixelRatio(2);
    reference.fill(QColor(240, 236, 220));
    QPainter painter(&reference);
    const QFont font = f.canvas->Font()->QtFont();
    painter.setFont(font);
    painter.setPen(QColor(20, 30, 120));
    painter.drawText(QPointF(4, 3 + qtcompat::LineMetricsOf(font).Ascent), "Open...");
    painter.end();

    const QImage& picture = f.canvas->DevicePicture();
    int worst = 0, inked = 0, unlikeBlocks = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QRgb got = picture.pixel(x, y), want = reference.pixel(x, y);
        worst = std::max({worst, std::abs(qRed(got) - qRed(want)), std::abs(qGreen(got) - qGreen(want)),
                          std::abs(qBlue(got) - qBlue(want))});
        if (ColorOf(got) != kBack) ++inked;
        if (got != picture.pixel(x & ~1, y & ~1)) ++unlikeBlocks;
      }
    EXPECT_LE(worst, kTextTolerance);
    EXPECT_GT(inked, 100);
    EXPECT_GT(unlikeBlocks, 20) << "the text is not sharper than its logical pixels";
  }
}

// Caption, with "&" before its access keys, as Qt lays out and draws Shown, its
// text without them, in Font on a picture like Like: the line's top-left
// corner at At, through a painter moved by Shift.
QImage LaidOutByQt(const QImage& Like, const QFont& Font, const char* Caption, const QString& Shown, QPoint At,
                   QPointF Shift = {}, TColor Ink = kInk, const std::function<void(QImage&)>& Under = {}) {
  QImage reference(Like.size(), Like.format());
  reference.setDevicePixelRatio(Like.devicePixelRatio());
  reference.fill(ToQColor(kBack));
  if (Under) Under(reference);
  QTextLayout layout(Shown, Font);
  QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  QVector<QTextLayout::FormatRange> underlines;
  for (int i = 0, at = 0; Caption[i]; ++i) {
    if (Caption[i] != '&') {
      ++at;
      continue;
    }
    QTextLayout::FormatRange range{at, 1, {}};
    range.format.setFontUnderline(true);
    underlines.append(range);
  }
  layout.setFormats(underlines);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(QFontMetricsF(Font).horizontalAdvance(Shown));
  layout.endLayout();
  QPainter painter(&reference);
  painter.setFont(Font);
  painter.setPen(ToQColor(Ink));
  painter.translate(Shift);
  layout.draw(&painter, QPointF(At.x(), At.y() + qtcompat::LineMetricsOf(Font).Ascent - line.ascent()));
  painter.end();
  return reference;
}

// Captions with access keys look on the device exactly as Qt lays them out
// there, underlines included, at whole and fractional ratios.
TEST(DevicePictureTest, AccessKeyCaptionsLookOnTheDeviceAsQtLaysThemOut) {
  struct TFace {
    const char* Name;
    int Height;
  } const faces[] = {{"DejaVu Sans", -13}, {"Tahoma", -11}, {"DejaVu Serif", -17}};
  const std::pair<const char*, QString> captions[] = {{"&Open...", "Open..."}, {"E&xit", "Exit"}, {"a&b&c", "abc"}};
  for (const double ratio : {2.0, 3.0, 1.5})
    for (const TFace& face : faces)
      for (const auto& [caption, shown] : captions) {
        SCOPED_TRACE(testing::Message() << ratio << " " << face.Name << " " << caption);
        TCanvasAtRatio f(70, 24, ratio);
        f.canvas->Font()->SetName(face.Name);
        f.canvas->Font()->SetHeight(face.Height);
        f.canvas->Brush()->SetStyle(bsClear);
        const TRect rect = Rect(4, 2, 70, 24);  // on whole device pixels at every ratio here
        DrawText(f.canvas->Handle(), caption, rect, DT_LEFT);

        const QImage& picture = f.canvas->DevicePicture();
        EXPECT_EQ(picture, LaidOutByQt(picture, f.canvas->Font()->QtFont(), caption, shown, {rect.Left, rect.Top}));
      }
}

// At a fractional ratio a caption falls on another fraction of a device pixel
// as its canvas lies elsewhere on the screen: wherever it falls, and drawn
// again where it fell before, it looks as Qt lays it out there.
TEST(DevicePictureTest, AccessKeyCaptionsLookAsQtLaysThemOutWhereverTheCanvasLies) {
  const TPoint origins[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {3, 2}, {0, 0}, {1, 1}};
  struct TCaption {
    const char* Face;
    int Height;
    const char* Text;
    QString Shown;
  } const captions[] = {{"DejaVu Sans", -13, "&Open...", "Open..."}, {"Tahoma", -11, "E&xit", "Exit"}};
  for (const double ratio : {1.5, 1.25})
    for (const TCaption& caption : captions) {
      TCanvasAtRatio f(70, 24, ratio);
      f.canvas->Font()->SetName(caption.Face);
      f.canvas->Font()->SetHeight(caption.Height);
      for (const TPoint origin : origins) {
        SCOPED_TRACE(testing::Message() << ratio << " " << caption.Text << " at " << origin.X << "," << origin.Y);
        f.canvas->SetDevicePixelRatio(ratio, origin);
        f.canvas->Brush()->SetStyle(bsSolid);
        f.canvas->FillRect(f.canvas->ClipRect());
        f.canvas->Brush()->SetStyle(bsClear);
        DrawText(f.canvas->Handle(), caption.Text, Rect(5, 3, 70, 24), DT_LEFT);
        const auto shift = [ratio](int o) { return o - std::round(o * ratio) / ratio; };
        const QImage& picture = f.canvas->DevicePicture();
        EXPECT_EQ(picture, LaidOutByQt(picture, f.canvas->Font()->QtFont(), caption.Text, caption.Shown, {5, 3},
                                       {shift(origin.X), shift(origin.Y)}));
      }
    }
}

// A caption drawn again at the same place shows what its layout gives over
// what lies under it now, whatever changed since it was drawn there before.
TEST(DevicePictureTest, AccessKeyCaptionDrawnAgainLooksAsQtLaysItOutOverWhatLiesUnderItNow) {
  constexpr double kRatio = 1.5;
  const TRect whole = Rect(0, 0, 70, 24);
  const TRect part = Rect(4, 2, 10, 24);  // under the caption's first letter, on whole device pixels
  struct TChange {
    const char* Name;
    TRect Filled;
    TColor Under, Ink;
    int Height;
    const char* Text;
    QString Shown;
  } const changes[] = {
      {"nothing", whole, kBack, kInk, -13, "&Open...", "Open..."},
      {"what lies under it", whole, kFill, kInk, -13, "&Open...", "Open..."},
      {"part of what lies under it", part, kFill, kInk, -13, "&Open...", "Open..."},
      {"its colour", whole, kBack, kFrame, -13, "&Open...", "Open..."},
      {"its font", whole, kBack, kInk, -15, "&Open...", "Open..."},
      {"its text", whole, kBack, kInk, -13, "&Save...", "Save..."},
  };
  for (const TChange& change : changes) {
    SCOPED_TRACE(change.Name);
    TCanvasAtRatio f(70, 24, kRatio);
    f.canvas->Brush()->SetStyle(bsClear);
    DrawText(f.canvas->Handle(), "&Open...", Rect(5, 3, 70, 24), DT_LEFT);
    f.canvas->Brush()->SetStyle(bsSolid);
    f.canvas->Brush()->SetColor(kBack);
    f.canvas->FillRect(whole);
    f.canvas->Brush()->SetColor(change.Under);
    f.canvas->FillRect(change.Filled);
    f.canvas->Brush()->SetStyle(bsClear);
    f.canvas->Font()->SetColor(change.Ink);
    f.canvas->Font()->SetHeight(change.Height);
    DrawText(f.canvas->Handle(), change.Text, Rect(5, 3, 70, 24), DT_LEFT);

    const QImage& picture = f.canvas->DevicePicture();
    const auto under = [&](QImage& reference) {
      const TRect r = change.Filled;
      for (int y = Edge(r.Top, 0, kRatio); y < Edge(r.Bottom, 0, kRatio); ++y)
        for (int x = Edge(r.Left, 0, kRatio); x < Edge(r.Right, 0, kRatio); ++x)
          reference.setPixelColor(x, y, ToQColor(change.Under));
    };
    const QImage expected = LaidOutByQt(picture, f.canvas->Font()->QtFont(), change.Text, change.Shown, {5, 3}, {},
                                        change.Ink, under);
    EXPECT_EQ(picture, expected);
  }
}

TEST(DevicePictureTest, TextStaysInsideTheDevicePixelsOfItsClipRectangle) {
  for (const double ratio : {2.0, 1.5}) {
    SCOPED_TRACE(ratio);
    TCanvasAtRatio f(60, 20, ratio);
    const TRect clip = Rect(9, 5, 31, 12);  // cuts the caption on every side
    DrawText(f.canvas->Handle(), "WWWWWWWW", clip, DT_LEFT);
    const QImage& picture = f.canvas->DevicePicture();
    bool inked = false;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const bool inside = x >= Edge(clip.Left, 0, ratio) && x < Edge(clip.Right, 0, ratio) &&
                            y >= Edge(clip.Top, 0, ratio) && y < Edge(clip.Bottom, 0, ratio);
        const bool back = ColorOf(picture.pixel(x, y)) == kBack;
        if (!inside) ASSERT_TRUE(back) << x << "," << y;
        inked = inked || !back;
      }
    EXPECT_TRUE(inked);
  }
}

// Lines drawn one after another into one picture, in other faces, colours,
// clips and reading orders, the canvas moving between them, each look as the
// line drawn alone on a canvas of its own at the same place.
TEST(DevicePictureTest, EachLineOfManyLooksAsTheLineDrawnAlone) {
  struct TLine {
    const char* Face;
    int Height;
    TColor Ink;
    const char* Text;
    TRect Clip;  // no two meet
    unsigned Format;
  } const lines[] = {
      {"DejaVu Sans", -13, kInk, "&Open...", Rect(2, 2, 40, 16), DT_LEFT},
      {"Tahoma", -11, kFill, "Save as", Rect(44, 3, 70, 15), DT_RIGHT},  // cut on the left
      {"DejaVu Serif", -17, kFrame, "Exit", Rect(4, 20, 30, 38), DT_LEFT},
      {"DejaVu Sans", -13, kInk, "abc", Rect(40, 22, 76, 36), DT_RIGHT | DT_RTLREADING},
      {"Tahoma", -11, kInk, "Save as", Rect(44, 3, 70, 15), DT_RIGHT},  // again, over the first drawing
  };
  const auto draw = [](TCanvas& canvas, const TLine& line) {
    canvas.Font()->SetName(line.Face);
    canvas.Font()->SetHeight(line.Height);
    canvas.Font()->SetColor(line.Ink);
    canvas.Brush()->SetStyle(bsClear);
    DrawText(canvas.Handle(), line.Text, line.Clip, line.Format);
  };
  for (const double ratio : {2.0, 1.5})
    for (const bool moving : {false, true}) {
      const auto originOf = [moving](size_t i) {
        return moving ? TPoint{static_cast<int>(i), static_cast<int>(2 * i % 3)} : TPoint{};
      };
      TCanvasAtRatio many(80, 40, ratio);
      for (size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio << (moving ? " moving" : "") << " line " << i);
        const TPoint origin = originOf(i);
        many.canvas->SetDevicePixelRatio(ratio, origin);
        draw(*many.canvas, lines[i]);
        // The last line is drawn where the second was: alone, it is drawn over the second too.
        const bool again = i == std::size(lines) - 1;
        TCanvasAtRatio alone(80, 40, ratio, again ? originOf(1) : origin);
        if (again) {
          draw(*alone.canvas, lines[1]);
          alone.canvas->SetDevicePixelRatio(ratio, origin);
        }
        draw(*alone.canvas, lines[i]);
        const QImage& got = many.canvas->DevicePicture();
        const QImage& want = alone.canvas->DevicePicture();
        const TRect clip = lines[i].Clip;
        for (int y = Edge(clip.Top, origin.Y, ratio); y < Edge(clip.Bottom, origin.Y, ratio); ++y)
          for (int x = Edge(clip.Left, origin.X, ratio); x < Edge(clip.Right, origin.X, ratio); ++x)
            ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << x << "," << y;
      }
    }
}

// Whatever was painted last over a logical pixel shows: a frame drawn round
// the text with a clear brush leaves the sharp text inside it, a fill over the
// text replaces it with blocks.
TEST(DevicePictureTest, WhatWasPaintedLastOverALogicalPixelShows) {
  const auto sharpText = [] {
    TCanvasAtRatio f(60, 20, 2);
    f.canvas->Brush()->SetStyle(bsClear);
    f.canvas->TextOut(6, 3, "Open");
    return f.canvas->DevicePicture().copy();
  }();
  const TRect frame = Rect(1, 1, 59, 19);
  const TRect textBox = Rect(2, 2, 58, 18);

  TCanvasAtRatio framed(60, 20, 2);
  framed.canvas->Brush()->SetStyle(bsClear);
  framed.canvas->TextOut(6, 3, "Open");
  framed.canvas->Pen()->SetColor(kFrame);
  framed.canvas->Rectangle(frame);
  const QImage& picture = framed.canvas->DevicePicture();
  for (int y = 2 * textBox.Top; y < 2 * textBox.Bottom; ++y)
    for (int x = 2 * textBox.Left; x < 2 * textBox.Right; ++x)
      ASSERT_EQ(picture.pixel(x, y), sharpText.pixel(x, y)) << x << "," << y;
  EXPECT_EQ(ColorOf(picture.pixel(2 * frame.Left, 2 * frame.Top + 7)), kFrame);

  TCanvasAtRatio filled(60, 20, 2);
  filled.canvas->TextOut(6, 3, "Open");
  filled.canvas->Brush()->SetColor(kFill);
  filled.canvas->FillRect(filled.canvas->ClipRect());
  ExpectBlocks(*filled.canvas, 2);
}

// A picture drawn with a fine one shows the fine one in the device picture,
// from the device pixel where the picture's place starts, over what lay under
// the picture; its logical pixels are those of the picture alone, and what is
// painted over it later shows as blocks.
TEST(DevicePictureTest, APictureWithAFineOneShowsItOverWhatLayUnder) {
  constexpr int kSide = 6;
  constexpr TPoint kAt{5, 3};
  const QRgb kLogical = qRgb(200, 0, 0), kFineInk = qRgb(0, 0, 200);
  QImage picture(kSide, kSide, QImage::Format_ARGB32);
  picture.fill(kLogical);
  struct TCase {
    double Ratio;
    TPoint Origin;
  } const cases[] = {{2, {}}, {1.5, {}}, {1.5, {1, 0}}, {3, {2, 7}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "ratio " << c.Ratio << " origin " << c.Origin.X << "," << c.Origin.Y);
    const int fineSide = qRound(kSide * c.Ratio);
    QImage fine(fineSide, fineSide, QImage::Format_ARGB32);  // ink on the left half, clear on the right
    fine.fill(Qt::transparent);
    for (int y = 0; y < fineSide; ++y)
      for (int x = 0; x < fineSide / 2; ++x) fine.setPixel(x, y, kFineInk);
    const auto paint = [&](TCanvas& canvas, bool withPicture) {
      canvas.Brush()->SetColor(kFill);
      canvas.FillRect(Rect(0, 0, 8, 20));  // under the picture's left part
      if (withPicture) canvas.DrawImage(kAt.X, kAt.Y, picture, fine);
    };
    TCanvasAtRatio f(20, 12, c.Ratio, c.Origin), under(20, 12, c.Ratio, c.Origin), plain(20, 12, 1);
    paint(*f.canvas, true);
    paint(*under.canvas, false);
    paint(*plain.canvas, true);
    EXPECT_EQ(f.bitmap.Image(), plain.bitmap.Image());

    const QImage& shown = f.canvas->DevicePicture();
    const QImage& beneath = under.canvas->DevicePicture();
    const QRect place(QPoint(Edge(kAt.X, c.Origin.X, c.Ratio), Edge(kAt.Y, c.Origin.Y, c.Ratio)),
                      QPoint(Edge(kAt.X + kSide, c.Origin.X, c.Ratio) - 1, Edge(kAt.Y + kSide, c.Origin.Y, c.Ratio) - 1));
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const QPoint inFine = QPoint(x, y) - place.topLeft();
        const bool ink = place.contains(x, y) && inFine.x() < fineSide / 2 && inFine.y() < fineSide;
        ASSERT_EQ(shown.pixel(x, y), ink ? kFineInk : beneath.pixel(x, y)) << "device " << x << "," << y;
      }

    f.canvas->Brush()->SetColor(kFrame);
    f.canvas->FillRect(Rect(kAt.X, kAt.Y, kAt.X + kSide, kAt.Y + kSide));
    ExpectBlocks(*f.canvas, c.Ratio, c.Origin);
  }
}

// Captions over a fill, one with a solid brush, lines that overlap.
void PaintCaptions(TCanvas& canvas) {
  canvas.Brush()->SetColor(kFill);
  canvas.FillRect(Rect(0, 0, 30, 20));
  canvas.Brush()->SetStyle(bsClear);
  DrawText(canvas.Handle(), "&Open\r\nSave &as", Rect(2, 1, 56, 30), DT_LEFT);
  DrawText(canvas.Handle(), "Ctrl+O", Rect(2, 3, 58, 20), DT_RIGHT);
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(kBack);
  canvas.TextOut(20, 14, "Exit");
}

// Text on a canvas painting for a dense screen is drawn into the bitmap only
// when something reads there or paints there: whatever does gets the pixels of
// ratio 1, where text is drawn at once.
TEST(DevicePictureTest, ReadersAfterTextGetThePixelsOfRatioOne) {
  constexpr int kWidth = 60, kHeight = 32;
  const auto pixelsOf = [](TBitmap& bitmap) {
    QImage read(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < read.height(); ++y)
      for (int x = 0; x < read.width(); ++x) {
        const TColor color = bitmap.Canvas()->Pixels(x, y);
        read.setPixel(x, y, qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
      }
    return read;
  };
  const auto rows = [](TBitmap& bitmap) {
    QImage read(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < read.height(); ++y) std::memcpy(read.scanLine(y), bitmap.ScanLine(y), read.bytesPerLine());
    return read;
  };
  const auto copied = [](TBitmap& bitmap) {
    TBitmap other;
    other.SetSize(bitmap.Width(), bitmap.Height());
    other.Canvas()->CopyRect(other.Canvas()->ClipRect(), bitmap.Canvas(), bitmap.Canvas()->ClipRect());
    return other.Image();
  };
  const auto drawn = [](TBitmap& bitmap) {
    TBitmap other;
    other.SetSize(bitmap.Width(), bitmap.Height());
    other.Canvas()->Draw(0, 0, &bitmap);
    return other.Image();
  };
  const auto assigned = [](TBitmap& bitmap) {
    TBitmap other;
    other.Assign(&bitmap);
    return other.Image();
  };
  const auto saved = [](TBitmap& bitmap) {
    const std::vector<uint8_t> data = bitmap.Data();
    return QImage::fromData(data.data(), static_cast<int>(data.size())).convertToFormat(QImage::Format_RGB32);
  };
  const auto after = [](const std::function<void(TBitmap&)>& change) {
    return [change](TBitmap& bitmap) {
      change(bitmap);
      return bitmap.Image();
    };
  };
  QImage blend(5, 5, QImage::Format_ARGB32);
  blend.fill(qRgba(0, 0, 255, 128));
  const std::pair<const char*, std::function<QImage(TBitmap&)>> readers[] = {
      {"its pixels", pixelsOf},
      {"its rows", rows},
      {"a copy to another canvas", copied},
      {"a draw on another canvas", drawn},
      {"an assignment", assigned},
      {"its file data", saved},
      {"a copy within it", after([](TBitmap& b) { b.Canvas()->CopyRect(Rect(30, 0, 60, 32), b.Canvas(), Rect(0, 0, 30, 32)); })},
      {"a colour change over the text",
       after([](TBitmap& b) {
         b.Canvas()->ChangePixels(Rect(4, 2, 20, 12), [](int, int, QRgb* p, int n) {
           for (int i = 0; i < n; ++i) p[i] = ~p[i];
         });
       })},
      {"a fill over part of the text", after([](TBitmap& b) { b.Canvas()->FillRect(Rect(0, 5, 12, 9)); })},
      {"a fill over all of it", after([](TBitmap& b) { b.Canvas()->FillRect(Rect(0, 0, 60, 32)); })},
      {"a line through the text",
       after([](TBitmap& b) {
         b.Canvas()->MoveTo(0, 0);
         b.Canvas()->LineTo(50, 20);
       })},
      {"a frame round it", after([](TBitmap& b) { b.Canvas()->Rectangle(1, 1, 40, 25); })},
      {"a pixel set in it", after([](TBitmap& b) { b.Canvas()->SetPixels(5, 5, kFrame); })},
      {"a picture blended over it", after([blend](TBitmap& b) { b.Canvas()->DrawImage(3, 3, blend); })},
      {"more text over it", after([](TBitmap& b) { b.Canvas()->TextOut(4, 2, "WW"); })},
      {"a larger size", after([](TBitmap& b) { b.SetSize(70, 40); })},
      {"many more lines",
       after([](TBitmap& b) {
         for (int i = 0; i < 300; ++i) DrawText(b.Canvas()->Handle(), i % 2 ? "x" : "&y", Rect(i % 50, i % 20, 60, 32), DT_LEFT);
       })},
      {"another pixel format", after([](TBitmap& b) { b.SetPixelFormat(pf24bit); })},
  };
  for (const double ratio : {2.0, 1.5})
    for (const auto& [what, read] : readers) {
      SCOPED_TRACE(testing::Message() << what << " at " << ratio);
      TCanvasAtRatio dense(kWidth, kHeight, ratio), plain(kWidth, kHeight, 1);
      PaintCaptions(*dense.canvas);
      PaintCaptions(*plain.canvas);
      EXPECT_EQ(read(dense.bitmap), read(plain.bitmap));
    }
}

// Moved on the screen, a canvas shows every pixel anew as blocks: its text, drawn into the bitmap first, too.
TEST(DevicePictureTest, TextShowsAsBlocksOnceTheCanvasMoves) {
  for (const double ratio : {2.0, 1.5}) {
    SCOPED_TRACE(ratio);
    TCanvasAtRatio dense(60, 32, ratio), plain(60, 32, 1);
    PaintCaptions(*dense.canvas);
    PaintCaptions(*plain.canvas);
    dense.canvas->SetDevicePixelRatio(ratio, {3, 1});
    const QImage shown = dense.canvas->DevicePicture().copy();
    EXPECT_EQ(dense.bitmap.Image(), plain.bitmap.Image());
    ExpectBlocks(*dense.canvas, ratio, {3, 1});
    EXPECT_EQ(dense.canvas->DevicePicture(), shown);
  }
}

// A bitmap moved from item to item down a menu at a fractional ratio takes
// two device sizes in turn; painted anew at each place, it shows what a
// bitmap painted there alone shows.
TEST(DevicePictureTest, ABitmapPaintedAnewAtPlacesOfTwoDeviceSizesShowsWhatOnePaintedThereShows) {
  constexpr double kRatio = 1.5;
  constexpr int kHeight = 33;  // odd: at 1.5 its device height depends on where it lies
  const TPoint places[] = {{0, 0}, {0, 33}, {0, 66}, {0, 0}, {0, 33}, {1, 99}};
  TCanvasAtRatio moved(60, kHeight, kRatio);
  std::vector<int> heights;
  for (const TPoint& place : places) {
    SCOPED_TRACE(testing::Message() << "at " << place.X << "," << place.Y);
    moved.canvas->SetDevicePixelRatio(kRatio, place);
    moved.canvas->Brush()->SetStyle(bsSolid);
    moved.canvas->Brush()->SetColor(kBack);
    moved.canvas->FillRect(moved.canvas->ClipRect());
    PaintCaptions(*moved.canvas);
    TCanvasAtRatio alone(60, kHeight, kRatio, place);
    PaintCaptions(*alone.canvas);
    const QImage& shown = moved.canvas->DevicePicture();
    heights.push_back(shown.height());
    EXPECT_EQ(shown, alone.canvas->DevicePicture());
  }
  EXPECT_NE(std::count(heights.begin(), heights.end(), heights.front()), std::ssize(heights));
}

// fonts-wine's MS Sans Serif has one size: scaled, Qt would spread its small
// glyphs over doubled advances, so once a canvas paints for a high-density
// screen every font, including one found before, takes a scalable face.
TEST(DevicePictureTest, AFaceOfOneSizeGivesWayOnceACanvasPaintsScaled) {
  TFont font;
  font.SetName("MS Sans Serif");
  font.SetHeight(-11);
  font.QtFont();  // found unscaled when this test runs in a process of its own
  TBitmap bitmap;
  bitmap.SetSize(4, 4);
  bitmap.Canvas()->SetDevicePixelRatio(2, {0, 0});
  EXPECT_NE(QFontInfo(font.QtFont()).family(), "MS Sans Serif");
}

TEST(DevicePictureTest, ARatioOutsideOneToEightIsRefused) {
  TBitmap bitmap;
  for (const double ratio : {0.5, 0.0, -2.0, 8.5, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(ratio);
    EXPECT_THROW(bitmap.Canvas()->SetDevicePixelRatio(ratio), EInvalidGraphicOperation);
    EXPECT_DOUBLE_EQ(bitmap.Canvas()->DevicePixelRatio(), 1);
  }
}

}  // namespace
