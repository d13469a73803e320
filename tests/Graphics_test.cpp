/*
 * Checks colours, fonts, canvas shapes, bitmaps and text down to single pixels and numbers, then
 * sends a bitmap and a font through form text and back. Shape and bitmap tests draw on a small
 * white paper, turn its pixels into rows of characters and compare them with pictures written in
 * the test. Text tests instead compare two images made by different routes, because glyph shapes
 * depend on the installed fonts. The system colours, the limit on decoded pictures and Qt's
 * message handler belong to the whole process, so tests that change them put them back before they
 * end.
 */
#include "vcl/Graphics.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QTextLayout>

#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "vcl/FormText.h"
#include "vcl/ImgList.h"
#include "vcl/qtcompat/LineMetrics.h"

namespace {

using TPicture = std::vector<std::string>;

// Pictures as text: one character per pixel.
const std::map<TColor, char> kLegend{{clWhite, '.'}, {clBlack, '#'}, {clRed, 'r'}, {clBlue, 'b'}};

// Reads through the canvas, so a picture shows what a caller of Pixels would see. A bitmap of no
// height gives no rows at all.
TPicture PictureOf(TBitmap& bitmap) {
  TPicture rows;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.Width(); ++x) {
      // The match is exact: a blended pixel such as an almost white one becomes '?', as does any
      // other colour outside the legend. Two different unlisted colours therefore look the same in
      // a picture and need a check of their own through Pixels.
      const auto it = kLegend.find(bitmap.Canvas()->Pixels(x, y));
      row += it == kLegend.end() ? '?' : it->second;
    }
    rows.push_back(row);
  }
  return rows;
}

// Works on its own copy of the picture. {"rb", "#."} becomes {"br", ".#"} when mirrored
// horizontally and {"#.", "rb"} otherwise.
TPicture Mirrored(TPicture picture, bool horizontally) {
  if (!horizontally) return {picture.rbegin(), picture.rend()};
  // The reversed string is built in full before it replaces the row, so the row is not overwritten
  // while it is still being read.
  for (std::string& row : picture) row = {row.rbegin(), row.rend()};
  return picture;
}

// Pictures here do not depend on the desktop's colours.
class TClassicColors : public testing::Environment {
  // Runs once before the first test, not before each one, so a test that installs other system
  // colours has to bring the classic ones back itself.
  void SetUp() override { SetSystemColors(ClassicSystemColors()); }
};
// The variable exists so that the registration runs during static initialisation, before the tests
// start. GoogleTest takes ownership of the environment and deletes it.
const testing::Environment* const kClassicColors = testing::AddGlobalTestEnvironment(new TClassicColors);

// A white bitmap with a black pen and a red brush.
class TPaper {
 public:
  // Pixels that SetSize adds are black, so without the white fill a black outline could not be
  // seen. The white brush has to be set before the fill and the red one after it; tests then start
  // with red as the colour of the inside.
  TPaper(int width, int height) {
    bitmap.SetSize(width, height);
    Canvas()->Brush()->SetColor(clWhite);
    Canvas()->FillRect(Canvas()->ClipRect());
    Canvas()->Brush()->SetColor(clRed);
    Canvas()->Pen()->SetColor(clBlack);
  }
  TCanvas* Canvas() { return bitmap.Canvas(); }
  TPicture Picture() { return PictureOf(bitmap); }

  // Open to the tests, which resize it, paint a picture into it or assign it to another bitmap
  // while the canvas stays in use.
  TBitmap bitmap;
};

// A bitmap from a picture in the legend's characters.
void Paint(TBitmap& bitmap, const TPicture& picture) {
  // The first row sets the width, so the picture needs at least one row and no row may be shorter
  // than the first.
  bitmap.SetSize(static_cast<int>(picture[0].size()), static_cast<int>(picture.size()));
  // The legend is keyed by colour, so the character is looked up by going through its entries. A
  // character that is not in the legend leaves the pixel as SetSize left it.
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      for (const auto& [color, c] : kLegend)
        if (c == picture[y][x]) bitmap.Canvas()->SetPixels(x, y, color);
}

// ---------------------------------------------------------------------------
// Colours.

TEST(ColorTest, ColorToRGBTurnsOnlySystemColoursIntoRGB) {
  // One entry is changed and the rest kept, which shows both that clHighlight reads entry 13 and
  // that its neighbours, such as cl3DDkShadow at entry 21 (0x15), still have their classic values.
  TSystemColorTable table = ClassicSystemColors();
  table[13] = RGB(1, 2, 3);
  SetSystemColors(table);
  EXPECT_EQ(ColorToRGB(clHighlight), RGB(1, 2, 3));
  EXPECT_EQ(ColorToRGB(cl3DDkShadow), RGB(64, 64, 64));
  EXPECT_EQ(ColorToRGB(0x00123456), 0x00123456);
  // clNone and clDefault are markers rather than entries of the table, so they come back unchanged
  // instead of turning black as an unknown system colour does.
  EXPECT_EQ(ColorToRGB(clNone), clNone);
  EXPECT_EQ(ColorToRGB(clDefault), clDefault);
  EXPECT_EQ(ColorToRGB(SystemColor(200)), clBlack);  // no such system colour

  // Without a table the colours come from Qt's palette. The expected value is read from the same
  // palette, since it differs from one desktop to the next.
  SetSystemColors(std::nullopt);
  const QColor highlight = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
  EXPECT_EQ(ColorToRGB(clHighlight), RGB(highlight.red(), highlight.green(), highlight.blue()));
  // The table is shared by the whole process; left at nullopt, later tests would see the desktop's
  // colours.
  SetSystemColors(ClassicSystemColors());
}

TEST(ColorTest, ColourNamesBothWays) {
  // A system colour is 0xFF in the top byte and its index in the low one: 0x0F is entry 15, 0x15
  // is entry 21.
  EXPECT_EQ(clBtnFace, static_cast<TColor>(0xFF00000F));
  EXPECT_EQ(cl3DDkShadow, static_cast<TColor>(0xFF000015));
  EXPECT_EQ(ColorToIdent(clBtnFace), "clBtnFace");
  EXPECT_EQ(ColorToIdent(clRed), "clRed");
  // A plain RGB value without a name gives nullopt, so the caller has to write it as a number.
  // Lookups by name ignore case, as the next lines show, but ColorToIdent gives back the usual
  // spelling.
  EXPECT_EQ(ColorToIdent(0x00123456), std::nullopt);
  EXPECT_EQ(IdentToColor("CLWINDOWTEXT"), clWindowText);
  EXPECT_EQ(IdentToColor("clNone"), clNone);
  EXPECT_EQ(IdentToColor("clNothing"), std::nullopt);
  EXPECT_EQ(IdentToCharset("arabic_charset"), 178);
  EXPECT_EQ(CharsetToIdent(DEFAULT_CHARSET), "DEFAULT_CHARSET");
}

TEST(RectTest, BoundsWrapsLikeThirtyTwoBitSums) {
  // Bounds takes a width and a height where Rect takes edges: 1 + 3 gives the right edge 4, and 2
  // + 4 the bottom edge 6.
  EXPECT_EQ(Bounds(1, 2, 3, 4), Rect(1, 2, 4, 6));
  // INT_MAX + 1 must come out as INT_MIN. A plain signed addition would be undefined behaviour, so
  // the sum has to be made in a way that wraps.
  EXPECT_EQ(Bounds(INT_MAX, 0, 1, 0).Right, INT_MIN);
  // INT_MAX - INT_MIN is 4294967295, which does not fit in an int, hence the 64-bit width.
  EXPECT_EQ(Rect(INT_MIN, 0, INT_MAX, 0).Width(), int64_t{UINT32_MAX});
}

// ---------------------------------------------------------------------------
// Fonts.

TEST(FontTest, SizeAndHeightConvertAtNinetySixDotsPerInch) {
  // Size is -height * 72 / 96 rounded to the nearest whole number: -11 gives 8.25 and so 8, -13
  // gives 9.75 and so 10. The sign turns round, so a positive height reads as a negative size.
  struct Case {
    int height, size;
  };
  for (const Case& c : {Case{-11, 8}, Case{-13, 10}, Case{-16, 12}, Case{16, -12}, Case{0, 0}}) {
    TFont font;
    font.SetHeight(c.height);
    EXPECT_EQ(font.Size(), c.size) << c.height;
  }
  TFont font;
  // The way back is -size * 96 / 72: 8 gives -10.67, rounded to -11. That is why a height of -11
  // survives the trip through its size.
  font.SetSize(8);
  EXPECT_EQ(font.Height(), -11);
  // INT_MAX * 96 / 72 is about 2.86 thousand million, beyond what an int holds.
  font.SetSize(INT_MAX);  // both saturate instead of overflowing
  EXPECT_EQ(font.Height(), INT_MIN);
  font.SetSize(INT_MIN);
  EXPECT_EQ(font.Height(), INT_MAX);
  // This direction shrinks the number, so nothing saturates: 2147483648 * 3 / 4 is exactly
  // 1610612736. The negation has to happen in a wider type, because -INT_MIN does not fit in an
  // int.
  font.SetHeight(INT_MIN);
  EXPECT_EQ(font.Size(), 1610612736);
}

TEST(FontTest, AssignCopiesEveryAttribute) {
  TFont source;
  source.SetName("Tahoma");
  source.SetHeight(-15);
  source.SetCharset(ARABIC_CHARSET);
  source.SetColor(clRed);
  source.SetStyle({fsBold, fsStrikeOut});
  source.SetPitch(fpFixed);
  TFont copy;
  copy.Assign(&source);
  EXPECT_EQ(copy.Name(), "Tahoma");
  EXPECT_EQ(copy.Height(), -15);
  EXPECT_EQ(copy.Charset(), ARABIC_CHARSET);
  EXPECT_EQ(copy.Color(), clRed);
  EXPECT_EQ(copy.Style(), (TFontStyles{fsBold, fsStrikeOut}));
  EXPECT_EQ(copy.Pitch(), fpFixed);

  // A pen is no font, so Assign throws instead of copying the attributes the two share, such as
  // the colour.
  TPen pen;
  EXPECT_THROW(copy.Assign(&pen), EConvertError);
}

TEST(FontTest, QtFontSizesAndFallback) {
  TFont font;
  font.SetName("Verdana");
  font.SetHeight(-11);
  // A negative height is the em size in pixels with its sign turned, which is what Qt calls the
  // pixel size.
  EXPECT_EQ(font.QtFont().pixelSize(), 11);
  EXPECT_EQ(QFontInfo(font.QtFont()).family(), "DejaVu Sans") << "a face that is not installed";
  font.SetName("Microsoft Sans Serif");
  EXPECT_EQ(QFontInfo(font.QtFont()).family(), "DejaVu Sans Condensed") << "the narrow dialog face";
  // Name() keeps the face that was asked for, even though Qt draws with another one. If it gave
  // the substitute, saving a form would replace the face the form names.
  EXPECT_EQ(font.Name(), "Microsoft Sans Serif");
  // MS Sans Serif has one fixed size (an em of 11 pixels); other sizes fall back as if it were missing.
  font.SetName("MS Sans Serif");
  EXPECT_EQ(QFontInfo(font.QtFont()).family(), "MS Sans Serif");
  font.SetHeight(-30);
  EXPECT_EQ(QFontInfo(font.QtFont()).family(), "DejaVu Sans Condensed");
  EXPECT_EQ(font.QtFont().pixelSize(), 30);
  // The magnitude of INT_MIN does not fit in an int, and no face could be drawn at that size; the
  // pixel size stops at 4096.
  font.SetHeight(INT_MIN);
  EXPECT_EQ(font.QtFont().pixelSize(), 4096);
  // A positive height is the cell: ascent plus descent.
  font.SetHeight(20);
  // Qt needs a whole em size, and the cell that results may miss the wanted 20 pixels by one
  // through rounding.
  EXPECT_NEAR(QFontMetrics(font.QtFont()).height(), 20, 1);
  font.SetStyle(TFontStyles{fsBold} + fsItalic + fsUnderline);
  EXPECT_TRUE(font.QtFont().bold());
  EXPECT_TRUE(font.QtFont().italic());
  EXPECT_TRUE(font.QtFont().underline());
  EXPECT_FALSE(font.QtFont().strikeOut());
}

// The faces the stored forms name come from fonts-wine's files (installed by
// scripts/deps.sh), with the text metrics the forms were laid out for.
TEST(FontTest, TheFormsFacesResolveToTheirOwnFiles) {
  // TextHeight and HelpWidth are pixels for a font of height -11. Forms place their controls by
  // such numbers, so a face that is one pixel off would shift or cut captions.
  struct TFaceCase {
    const char* Name;
    TFontStyles Style;
    int TextHeight;
    int HelpWidth;
  };
  // Qt takes the line height from the faces' own ascent and descent: 9 + 2 for Tahoma at 11 pixels.
  for (const TFaceCase& c : {TFaceCase{"Tahoma", {}, 11, 22}, TFaceCase{"Tahoma", TFontStyles{fsBold}, 11, 25},
                             TFaceCase{"MS Sans Serif", {}, 13, 22}}) {
    SCOPED_TRACE(std::string(c.Name) + (c.Style.Contains(fsBold) ? " bold" : ""));
    TFont font;
    font.SetName(c.Name);
    font.SetHeight(-11);
    font.SetStyle(c.Style);
    const QFontInfo resolved(font.QtFont());
    // Qt replaces a missing face without an error. Checking the family first tells a missing font
    // file apart from a face whose metrics have changed.
    EXPECT_EQ(resolved.family().toStdString(), c.Name);
    EXPECT_EQ(resolved.bold(), c.Style.Contains(fsBold));
    const QFontMetrics metrics(font.QtFont());
    EXPECT_EQ(metrics.height(), c.TextHeight);
    EXPECT_EQ(metrics.horizontalAdvance("Help"), c.HelpWidth);
  }
}

TEST(FontTest, OnChangeTellsOfEachChangeOnce) {
  TFont other;
  other.SetName("Tahoma");
  other.SetColor(clRed);
  // The number of calls expected from one fresh font after the write.
  struct Case {
    const char* what;
    std::function<void(TFont&)> write;
    int changes;
  };
  // The cases that expect 0 write a value the fresh font already has; "same name" relies on its
  // default face being MS Sans Serif. Assign changes both name and colour yet reports once, and a
  // second Assign of the same font reports nothing.
  const Case cases[] = {
      {"name", [](TFont& f) { f.SetName("Tahoma"); }, 1},
      {"same name", [](TFont& f) { f.SetName("MS Sans Serif"); }, 0},
      {"height", [](TFont& f) { f.SetHeight(-20); }, 1},
      {"same size", [](TFont& f) { f.SetSize(f.Size()); }, 0},
      {"charset", [](TFont& f) { f.SetCharset(GREEK_CHARSET); }, 1},
      {"colour", [](TFont& f) { f.SetColor(clRed); }, 1},
      {"style", [](TFont& f) { f.SetStyle(fsItalic); }, 1},
      {"same style", [](TFont& f) { f.SetStyle({}); }, 0},
      {"pitch", [](TFont& f) { f.SetPitch(fpFixed); }, 1},
      {"assign", [&](TFont& f) { f.Assign(&other); }, 1},
      {"assign twice", [&](TFont& f) { f.Assign(&other); f.Assign(&other); }, 1},
  };
  for (const Case& c : cases) {
    TFont font;
    int changes = 0;
    // The handler refers to this round's font and counter, so both are made anew for each case and
    // no call is counted for another one. It is attached before the write, since changes made
    // earlier would go unseen.
    font.SetOnChange(TNotifyEvent(nullptr, [&](TObject* Sender) {
      EXPECT_EQ(Sender, &font);
      ++changes;
    }, "FontChange"));
    c.write(font);
    EXPECT_EQ(changes, c.changes) << c.what;
  }
}

// ---------------------------------------------------------------------------
// Shapes.

TEST(CanvasTest, FillRectExcludesRightAndBottom) {
  // The rectangle to fill and the whole 6 x 4 paper afterwards, so that a pixel painted outside
  // the rectangle fails the test as well.
  struct Case {
    TRect rect;
    TPicture expected;
  };
  // Rect(1, 1, 4, 3) paints columns 1 to 3 and rows 1 to 2: the left and top edges belong to the
  // rectangle, the right and bottom ones do not. The last case spans the full range of int and
  // still has to end at the paper's edges.
  const Case cases[] = {
      {Rect(1, 1, 4, 3), {"......", ".rrr..", ".rrr..", "......"}},
      {Rect(4, 3, 1, 1), {"......", ".rrr..", ".rrr..", "......"}},  // swapped edges
      {Rect(2, 1, 2, 3), {"......", "......", "......", "......"}},  // no width
      {Rect(-5, -5, 2, 2), {"rr....", "rr....", "......", "......"}},
      {Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}},
  };
  for (const Case& c : cases) {
    TPaper paper(6, 4);
    paper.Canvas()->FillRect(c.rect);
    EXPECT_EQ(paper.Picture(), c.expected) << c.rect.Left << "," << c.rect.Top;
  }
  TPaper paper(6, 4);
  // A clear brush paints nothing, so even a fill of the whole canvas leaves the paper white.
  paper.Canvas()->Brush()->SetStyle(bsClear);
  paper.Canvas()->FillRect(paper.Canvas()->ClipRect());
  EXPECT_EQ(paper.Picture(), (TPicture{"......", "......", "......", "......"}));
}

TEST(CanvasTest, RectangleOutlinesFirstCornerToBeforeSecond) {
  struct Case {
    TRect rect;
    TBrushStyle brush;
    TPicture expected;
  };
  // Rect(1, 1, 5, 4) has its outline on columns 1 and 4 and rows 1 and 3, which leaves two red
  // pixels inside. At two pixels wide the outline takes everything. For Rect(-1, -1, 3, 3) the
  // left and top outlines lie off the paper, so only those at column 2 and row 2 show.
  const Case cases[] = {
      {Rect(1, 1, 1, 1), bsSolid, {"......", "......", "......", "......", "......"}},
      {Rect(1, 1, 2, 2), bsSolid, {"......", ".#....", "......", "......", "......"}},
      {Rect(1, 1, 3, 4), bsSolid, {"......", ".##...", ".##...", ".##...", "......"}},
      {Rect(1, 1, 5, 4), bsSolid, {"......", ".####.", ".#rr#.", ".####.", "......"}},
      {Rect(5, 4, 1, 1), bsSolid, {"......", ".####.", ".#rr#.", ".####.", "......"}},
      {Rect(1, 4, 5, 1), bsSolid, {"......", ".####.", ".#rr#.", ".####.", "......"}},
      {Rect(1, 1, 5, 4), bsClear, {"......", ".####.", ".#..#.", ".####.", "......"}},
      {Rect(-1, -1, 3, 3), bsSolid, {"rr#...", "rr#...", "###...", "......", "......"}},
      {Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), bsSolid, {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}},
  };
  for (const Case& c : cases) {
    TPaper paper(6, 5);
    paper.Canvas()->Brush()->SetStyle(c.brush);
    paper.Canvas()->Rectangle(c.rect);
    EXPECT_EQ(paper.Picture(), c.expected) << c.rect.Left << "," << c.rect.Top << "," << c.rect.Right;
  }
}

TEST(CanvasTest, RoundRectCornersAreClampedAndSymmetric) {
  struct Case {
    // Two corners, of which the second is excluded, then the width and height of the ellipse that
    // rounds the corners.
    int x1, y1, x2, y2, x3, y3;
    TPicture expected;
  };
  // The ellipse is as large as the rectangle here, so the four corner arcs meet and the shape is a
  // full circle.
  const TPicture circle{"..#####..", ".#rrrrr#.", "#rrrrrrr#", "#rrrrrrr#", "#rrrrrrr#",
                        "#rrrrrrr#", "#rrrrrrr#", ".#rrrrr#.", "..#####.."};
  // The sign of the ellipse's size does not count, and sizes beyond the rectangle act like its own
  // size, so 9, -9 and INT_MAX all give the circle. A size of 0 gives square corners. One pixel of
  // rectangle is all outline, and a rectangle without width or height draws nothing.
  const Case cases[] = {
      {0, 0, 7, 6, 5, 5, {".#####...", "#rrrrr#..", "#rrrrr#..", "#rrrrr#..", "#rrrrr#..", ".#####...",
                          ".........", ".........", "........."}},
      {0, 0, 9, 9, 9, 9, circle},
      {0, 0, 9, 9, INT_MAX, INT_MAX, circle},  // clamped to the rectangle
      {0, 0, 9, 9, -9, -9, circle},
      {9, 9, 0, 0, 9, 9, circle},  // swapped corners
      {0, 0, 9, 9, 0, 0, {"#########", "#rrrrrrr#", "#rrrrrrr#", "#rrrrrrr#", "#rrrrrrr#", "#rrrrrrr#",
                          "#rrrrrrr#", "#rrrrrrr#", "#########"}},
      {2, 2, 3, 3, 5, 5, {".........", ".........", "..#......", ".........", ".........", ".........",
                          ".........", ".........", "........."}},
      {2, 2, 2, 2, 5, 5, {".........", ".........", ".........", ".........", ".........", ".........",
                          ".........", ".........", "........."}},
  };
  for (const Case& c : cases) {
    TPaper paper(9, 9);
    paper.Canvas()->RoundRect(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
    EXPECT_EQ(paper.Picture(), c.expected) << c.x2 << "x" << c.y2 << " ellipse " << c.x3 << "x" << c.y3;
  }
}

// Instead of fixed pictures this checks rules that must hold for any size: 12 widths, the heights
// 1, 4, 7 and 10, and 6 ellipses make 288 shapes.
TEST(CanvasTest, RoundRectOutlineTouchesEveryEdgeAndMirrors) {
  for (int width = 1; width <= 12; ++width) {
    for (int height = 1; height <= 12; height += 3) {
      for (int ellipse : {2, 3, 5, 8, 13, 100}) {
        TPaper paper(width, height);
        paper.Canvas()->Brush()->SetColor(clBlue);
        // The ellipse is one taller than it is wide, so swapping its two sizes inside RoundRect
        // can change the shape.
        paper.Canvas()->RoundRect(0, 0, width, height, ellipse, ellipse + 1);
        const TPicture picture = paper.Picture();
        const std::string where = std::to_string(width) + "x" + std::to_string(height) + "/" + std::to_string(ellipse);
        EXPECT_EQ(picture, Mirrored(picture, true)) << where;
        EXPECT_EQ(picture, Mirrored(picture, false)) << where;
        // The shape has to reach the first and last rows of the paper. A circle rounded too far
        // inwards would pass the mirror checks but leave these rows empty.
        EXPECT_NE(picture.front().find('#'), std::string::npos) << where;
        EXPECT_NE(picture.back().find('#'), std::string::npos) << where;
        for (const std::string& row : picture) {
          // Every row is one run: outline at both ends of it, brush inside, paper outside.
          const size_t first = row.find_first_not_of('.'), last = row.find_last_not_of('.');
          // An assertion that ends the test, because the lines below use first and last as indexes
          // and npos would read outside the row.
          ASSERT_NE(first, std::string::npos) << where;
          EXPECT_EQ(row[first], '#') << where;
          EXPECT_EQ(row[last], '#') << where;
          // Looks for a gap in the run: in ".##b##.." the run goes from 1 to 5, and the first '.'
          // found from 1 on must be at 6. When the run ends at the paper's edge there must be none
          // at all.
          EXPECT_EQ(row.find('.', first), last + 1 == row.size() ? std::string::npos : last + 1) << where;
        }
      }
    }
  }
}

TEST(CanvasTest, LineToLeavesItsEndPointUnpainted) {
  struct Case {
    TPoint from, to;
    TPicture expected;
  };
  // From (0, 0) to (5, 2) the line rises 0.4 a column: the heights 0, 0.4, 0.8, 1.2 and 1.6 round
  // to rows 0, 0, 1, 1 and 2, and the end point (5, 2) stays white. A line from a point to itself
  // therefore paints nothing.
  const Case cases[] = {
      {{0, 0}, {3, 0}, {"###...", "......", "......"}},
      {{5, 0}, {0, 0}, {".#####", "......", "......"}},
      {{1, 0}, {1, 3}, {".#....", ".#....", ".#...."}},
      {{0, 0}, {3, 3}, {"#.....", ".#....", "..#..."}},
      {{0, 0}, {5, 2}, {"##....", "..##..", "....#."}},
      {{2, 1}, {2, 1}, {"......", "......", "......"}},
      {{-3, 1}, {20, 1}, {"......", "######", "......"}},
      {{20, 2}, {-3, 2}, {"......", "......", "######"}},
      {{0, 3}, {5, 3}, {"......", "......", "......"}},
      {{0, -1}, {5, -1}, {"......", "......", "......"}},
  };
  for (const Case& c : cases) {
    TPaper paper(6, 3);
    paper.Canvas()->MoveTo(c.from.X, c.from.Y);
    paper.Canvas()->LineTo(c.to.X, c.to.Y);
    EXPECT_EQ(paper.Picture(), c.expected) << c.to.X << "," << c.to.Y;
    // The pen moves to the end point even when that point is outside the bitmap or nothing was
    // painted, so a following LineTo starts in the right place.
    EXPECT_EQ(paper.Canvas()->PenPos(), c.to);
  }
}

// The check glyph: four strokes of MoveTo(a, Y0), LineTo(b, Y0 + 3), LineTo(c, Y0 + 7)
// cover exactly the pixels of the table, and their mirror in right-to-left layout.
TEST(CanvasTest, CheckGlyphStrokesCoverTheChevronTable) {
  // Each stroke has three columns, at rows 0, 3 and 7. The first one, {0, 3, -1}, paints columns
  // 0, 1, 2 on the way down and then 3, 2, 1, 0 on the way back. The corner at row 3 is left out
  // by the first line and painted by the second, and column -1 at row 7 is never painted.
  const int strokes[4][3] = {{0, 3, -1}, {-1, 2, -2}, {-3, 0, -4}, {-4, -1, -5}};
  const std::vector<std::vector<int>> table = {
      {-4, -3, -1, 0}, {-3, -2, 0, 1}, {-2, -1, 1, 2}, {-1, 0, 2, 3}, {-2, -1, 1, 2}, {-3, -2, 0, 1}, {-4, -3, -1, 0}};
  // Keeps the glyph and its mirror clear of the paper's edges, so clipping cannot hide a stray
  // pixel.
  constexpr int cx = 8, y0 = 3;
  for (const int direction : {1, -1}) {
    TPaper paper(17, 14);
    for (const auto& s : strokes) {
      paper.Canvas()->MoveTo(cx + direction * s[0], y0);
      paper.Canvas()->LineTo(cx + direction * s[1], y0 + 3);
      paper.Canvas()->LineTo(cx + direction * s[2], y0 + 7);
    }
    // Compared as sets of positions over the whole paper: a missing pixel and an extra one both
    // fail, while pixels that two strokes share count once.
    std::set<std::pair<int, int>> expected, painted;
    for (int row = 0; row < 7; ++row)
      for (int column : table[row]) expected.insert({cx + direction * column, y0 + row});
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 17; ++x)
        if (paper.Canvas()->Pixels(x, y) == clBlack) painted.insert({x, y});
    EXPECT_EQ(painted, expected) << "direction " << direction;
  }
}

// Every operation clips to the bitmap and returns at once, whatever the coordinates.
TEST(CanvasTest, ExtremeCoordinatesAreClippedSafely) {
  // Differences between such coordinates overflow an int, and a loop over the full range would
  // take thousands of millions of steps. The operations have to be clipped before they count
  // pixels.
  const std::vector<std::pair<const char*, std::function<void(TCanvas*)>>> operations = {
      {"FillRect", [](TCanvas* c) { c->FillRect(Rect(INT_MAX, INT_MAX, INT_MIN, INT_MIN)); }},
      {"Rectangle", [](TCanvas* c) { c->Rectangle(INT_MIN, 3, INT_MAX, INT_MAX); }},
      {"RoundRect", [](TCanvas* c) { c->RoundRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MAX); }},
      {"RoundRect corner", [](TCanvas* c) { c->RoundRect(0, 0, INT_MAX, INT_MAX, INT_MAX, INT_MAX); }},
      {"LineTo diagonal",
       [](TCanvas* c) {
         // The line is 4294967295 steps long in each direction, one more than twice INT_MAX, so
         // neither its length nor its slope terms fit in 32-bit signed numbers.
         c->MoveTo(INT_MIN, INT_MIN);
         c->LineTo(INT_MAX, INT_MAX);
       }},
      {"LineTo steep",
       [](TCanvas* c) {
         // The two directions run opposite ways here, so clipping has to handle a falling and a
         // rising coordinate at once.
         c->MoveTo(INT_MAX, INT_MIN);
         c->LineTo(INT_MIN, INT_MAX);
       }},
      {"LineTo outside",
       [](TCanvas* c) {
         // Goes from row -5 to row -1 and so stays above the bitmap over its whole length.
         c->MoveTo(INT_MIN, -5);
         c->LineTo(INT_MAX, -1);
       }},
      {"Pixels", [](TCanvas* c) { c->SetPixels(INT_MIN, INT_MAX, clRed); }},
      {"CopyRect", [](TCanvas* c) { c->CopyRect(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), c, Rect(0, 0, 3, 3)); }},
      {"CopyRect same size",
       [](TCanvas* c) { c->CopyRect(Rect(INT_MIN, INT_MIN, INT_MAX, 0), c, Rect(INT_MIN, INT_MIN, INT_MAX, 0)); }},
      {"Draw",
       [](TCanvas* c) {
         TBitmap picture;
         picture.SetSize(3, 3);
         c->Draw(INT_MAX, INT_MIN, &picture);
         // The left edge is still a valid int, but adding the picture's three pixels to it would
         // overflow.
         c->Draw(INT_MAX - 1, INT_MAX - 1, &picture);
       }},
      {"TextOut", [](TCanvas* c) { c->TextOut(INT_MAX, INT_MIN, "Wide text"); }},
      {"DrawText", [](TCanvas* c) { DrawText(c->Handle(), "a\rb", Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), DT_RIGHT); }},
      {"DrawText far",
       [](TCanvas* c) { DrawText(c->Handle(), "abc\rdef", Rect(INT_MIN, INT_MAX - 3, INT_MIN + 9, INT_MAX), 0); }},
  };
  // Nothing is compared in this loop; an operation passes by coming back without a crash. The
  // lines after it check pixels.
  for (const auto& [name, operation] : operations) {
    SCOPED_TRACE(name);
    TPaper paper(8, 8);
    operation(paper.Canvas());
  }
  TPaper paper(8, 8);
  paper.Canvas()->MoveTo(INT_MIN, INT_MIN);
  paper.Canvas()->LineTo(INT_MAX, INT_MAX);
  // Clipping must not move the line: one from the far corner still runs through (0, 0), (1, 1) and
  // so on, as if every step before the bitmap had been made.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(paper.Canvas()->Pixels(i, i), clBlack) << i;
  // Reading outside the bitmap gives CLR_INVALID on either side, which differs from any colour a
  // pixel can have.
  EXPECT_EQ(paper.Canvas()->Pixels(-1, 0), CLR_INVALID);
  EXPECT_EQ(paper.Canvas()->Pixels(8, 0), CLR_INVALID);
}

// ---------------------------------------------------------------------------
// Bitmaps, drawing and copying.

TEST(BitmapTest, TransparentDrawSkipsTheTransparentColour) {
  struct Case {
    bool transparent;
    std::optional<TColor> fixed;
    TPicture expected;
  };
  const TPicture source{"rb#", ".r."};  // lower-left pixel white
  // The white pixels at the left and right of the second row turn blue once white is the
  // transparent colour. With red fixed instead, the two red pixels let the blue through and the
  // white ones are painted. Column 3 and row 2 lie outside the picture and stay blue throughout.
  const Case cases[] = {
      {false, std::nullopt, {"rb#b", ".r.b", "bbbb"}},
      {true, std::nullopt, {"rb#b", "brbb", "bbbb"}},
      {true, clRed, {"bb#b", ".b.b", "bbbb"}},
  };
  for (const Case& c : cases) {
    TBitmap picture;
    Paint(picture, source);
    picture.SetTransparent(c.transparent);
    // Left out when the case has no fixed colour, because the call also switches the bitmap to
    // tmFixed and the lower-left pixel would no longer count.
    if (c.fixed) picture.SetTransparentColor(*c.fixed);
    TPaper paper(4, 3);
    // The paper is made blue so that a transparent pixel can be told from a white one that was
    // painted.
    paper.Canvas()->Brush()->SetColor(clBlue);
    paper.Canvas()->FillRect(paper.Canvas()->ClipRect());
    paper.Canvas()->Draw(0, 0, &picture);
    EXPECT_EQ(paper.Picture(), c.expected);
  }
}

TEST(BitmapTest, TransparentColourIsTheLowerLeftPixelUnlessFixed) {
  TBitmap picture;
  // The lower-left pixel is the only blue one, so taking any other corner would give red.
  Paint(picture, {"rr", "br"});
  EXPECT_EQ(picture.TransparentMode(), tmAuto);
  EXPECT_EQ(picture.TransparentColor(), clBlue);
  // The fixed colour is kept as it was given: clBtnFace comes back as the system colour, not as
  // the RGB value it stands for at the moment.
  picture.SetTransparentColor(clBtnFace);
  EXPECT_EQ(picture.TransparentMode(), tmFixed);
  EXPECT_EQ(picture.TransparentColor(), clBtnFace);
}

TEST(BitmapTest, AlphaDefinedBitmapsBlendOverTheCanvas) {
  TBitmap picture;
  // Set before the pixels are written, since the cast below needs four bytes to a pixel.
  picture.SetPixelFormat(pf32bit);
  picture.SetSize(2, 1);
  auto* pixels = reinterpret_cast<QRgb*>(picture.ScanLine(0));
  // Alpha 0 hides the pixel's red altogether. Alpha 51 is a fifth of 255, so red gives 51 and the
  // blue underneath keeps 255 - 51 = 204.
  pixels[0] = qRgba(255, 0, 0, 0);
  pixels[1] = qRgba(255, 0, 0, 51);
  picture.SetAlphaFormat(afDefined);
  TPaper paper(2, 1);
  paper.Canvas()->Brush()->SetColor(clBlue);
  paper.Canvas()->FillRect(paper.Canvas()->ClipRect());
  paper.Canvas()->Draw(0, 0, &picture);
  EXPECT_EQ(paper.Canvas()->Pixels(0, 0), clBlue);
  EXPECT_EQ(paper.Canvas()->Pixels(1, 0), RGB(51, 0, 204));
}

TEST(BitmapTest, CopyRectLeavesPixelsWithoutSourceAlone) {
  TBitmap source;
  Paint(source, {"rb", "#r"});
  struct Case {
    TRect dest, from;
    TPicture expected;
  };
  // In the second case the source starts at (-2, -2), where it has no pixels, so source pixel (0,
  // 0) lands on (2, 2) and the rest of the paper stays white rather than turning black. In the
  // third only source pixel (1, 1) exists. In the fourth each source pixel becomes a block of 2 x
  // 2.
  const Case cases[] = {
      {Rect(0, 0, 2, 2), Rect(0, 0, 2, 2), {"rb..", "#r..", "....", "...."}},
      {Rect(0, 0, 4, 4), Rect(-2, -2, 2, 2), {"....", "....", "..rb", "..#r"}},
      {Rect(1, 1, 3, 3), Rect(1, 1, 3, 3), {"....", ".r..", "....", "...."}},
      {Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), {"rrbb", "rrbb", "##rr", "##rr"}},  // scaled
      {Rect(0, 0, 2, 2), Rect(2, 0, 0, 2), {"....", "....", "....", "...."}},  // empty source
  };
  for (const Case& c : cases) {
    TPaper paper(4, 4);
    paper.Canvas()->CopyRect(c.dest, source.Canvas(), c.from);
    EXPECT_EQ(paper.Picture(), c.expected) << c.from.Left << "," << c.dest.Right;
  }
  // Overlapping copy within one canvas.
  TPaper paper(4, 1);
  Paint(paper.bitmap, {"rb#."});
  // Columns 0 to 2 move one to the right onto themselves. Copied in place from left to right, the
  // first red pixel would be read again after each write and give "rrrr"; the copy must act as if
  // the source had been set aside first.
  paper.Canvas()->CopyRect(Rect(1, 0, 4, 1), paper.Canvas(), Rect(0, 0, 3, 1));
  EXPECT_EQ(paper.Picture(), TPicture{"rrb#"});
}

TEST(BitmapTest, TwentyFourBitRowsAreBlueGreenRed) {
  TBitmap bitmap;
  Paint(bitmap, {"rb"});
  bitmap.Canvas()->SetPixels(1, 0, RGB(10, 20, 30));
  // In memory a pixel's bytes run blue, green, red, so red is 0, 0, 255 and RGB(10, 20, 30) is 30,
  // 20, 10.
  bitmap.SetPixelFormat(pf24bit);
  const uint8_t* row = bitmap.ScanLine(0);
  EXPECT_EQ(std::vector<int>(row, row + 6), (std::vector<int>{0, 0, 255, 30, 20, 10}));
  bitmap.SetPixelFormat(pf32bit);
  // The pointer is fetched again because the change of format lays the row out anew. The fourth
  // byte of each pixel is 255, that is, opaque.
  row = bitmap.ScanLine(0);
  EXPECT_EQ(std::vector<int>(row, row + 8), (std::vector<int>{0, 0, 255, 255, 30, 20, 10, 255}));
  // Two colours fit easily in a palette of 8 bits, so the trip through pf8bit must bring both back
  // exactly and not as the nearest of some fixed set.
  bitmap.SetPixelFormat(pf8bit);
  bitmap.SetPixelFormat(pf24bit);
  EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), clRed);
  EXPECT_EQ(bitmap.Canvas()->Pixels(1, 0), RGB(10, 20, 30));
  // The bitmap is one row high, so 0 is the only valid row.
  EXPECT_THROW(bitmap.ScanLine(1), EInvalidGraphicOperation);
  EXPECT_THROW(bitmap.ScanLine(-1), EInvalidGraphicOperation);
}

TEST(BitmapTest, SizeChangesKeepPixelsAndEmptiness) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.Empty());
  // A bitmap with a width but no height still has no pixels and counts as empty.
  bitmap.SetWidth(3);
  EXPECT_TRUE(bitmap.Empty());
  // A negative size is taken as 0 rather than refused, unlike a size too large to hold, which
  // throws further down.
  bitmap.SetHeight(-4);
  EXPECT_EQ(bitmap.Height(), 0);
  Paint(bitmap, {"rb"});
  // Growing from 2 x 1 to 3 x 2 keeps the old pixels at the top left and makes the new ones black.
  bitmap.SetSize(3, 2);
  EXPECT_EQ(PictureOf(bitmap), (TPicture{"rb#", "###"}));
  bitmap.SetWidth(0);
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_THROW(bitmap.SetSize(INT_MAX, INT_MAX), EInvalidGraphicOperation);

  TBitmap copy;
  Paint(bitmap, {"br"});
  bitmap.SetTransparent(true);
  copy.Assign(&bitmap);
  bitmap.Canvas()->SetPixels(0, 0, clWhite);  // the copy keeps its own pixels
  EXPECT_EQ(PictureOf(copy), TPicture{"br"});
  EXPECT_TRUE(copy.Transparent());
  // Assigning nothing empties the bitmap instead of throwing.
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
}

// A 4 x 2 bitmap of 8 bits per pixel with the given palette (each entry red,
// green, blue from the high byte) and pixels, bottom row first.
std::vector<uint8_t> EightBitBmp(const std::vector<uint32_t>& Palette, const std::vector<uint8_t>& Pixels) {
  // The file header takes 14 bytes and the information header 40; the palette follows them, then
  // the pixels.
  constexpr int kHeaders = 14 + 40;
  std::vector<uint8_t> data;
  // Writes the low byte first, as the format wants: put(40, 4) gives 40, 0, 0, 0.
  const auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) data.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  const auto colors = static_cast<uint32_t>(Palette.size());
  // Palette entries take four bytes each, so 256 of them put the pixels at 54 + 1024 = 1078.
  const uint32_t pixelsAt = kHeaders + colors * 4;
  data.push_back('B');
  data.push_back('M');
  put(pixelsAt + static_cast<uint32_t>(Pixels.size()), 4);
  put(0, 4);
  put(pixelsAt, 4);
  put(40, 4);
  put(4, 4);  // width
  put(2, 4);  // height, bottom-up
  put(1, 2);
  put(8, 2);
  put(0, 4);
  put(8, 4);
  put(2835, 4);
  put(2835, 4);
  put(colors, 4);
  put(0, 4);
  // Low byte first turns red, green, blue into the order the file needs: 0xFF4000 is written as 00
  // 40 FF 00, blue first.
  for (uint32_t bgr : Palette) put(bgr, 4);
  // Rows in a BMP are padded to a multiple of four bytes. At 4 pixels of one byte no padding is
  // needed; another width would need it here.
  data.insert(data.end(), Pixels.begin(), Pixels.end());
  return data;
}

// Palette entry 1 (254, 0, 254) everywhere but one pixel of entry 2.
std::vector<uint8_t> PalettisedBmp() {
  std::vector<uint32_t> palette(256, 0);
  palette[1] = 0xFE00FE;
  palette[2] = 0xFF4000;
  // The first four pixels are the bottom row, so the 2 ends up at column 3 of row 1 when counted
  // from the top.
  return EightBitBmp(palette, {1, 1, 1, 2, 1, 1, 1, 1});
}

TEST(BitmapTest, LoadsPalettisedBmpWithExactColours) {
  TBitmap bitmap;
  bitmap.SetData(PalettisedBmp());
  EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
  EXPECT_EQ(bitmap.Width(), 4);
  EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), RGB(254, 0, 254));
  EXPECT_EQ(bitmap.Canvas()->Pixels(3, 1), RGB(0xFF, 0x40, 0x00));
  // The lower-left pixel is the first one in the file, of entry 1, and so it gives the transparent
  // colour.
  EXPECT_EQ(bitmap.TransparentColor(), RGB(254, 0, 254));

  // Drawn transparently, only the one pixel of the other colour shows.
  bitmap.SetTransparent(true);
  TPaper paper(4, 2);
  paper.Canvas()->Draw(0, 0, &bitmap);
  EXPECT_EQ(paper.Picture(), (TPicture{"....", "...?"}));
}

// Under a limit, pictures are refused once they would take more than is left of it.
TEST(BitmapTest, DecodedPicturesStayWithinTheirLimit) {
  TBitmap source;
  Paint(source, {"rb.", "#.r"});  // 3 x 2 pixels, 24 bytes decoded
  // Lifts the limit when the test leaves, also by an exception; otherwise later tests would have
  // their pictures refused.
  struct TLimitScope {
    explicit TLimitScope(int64_t Bytes) { LimitDecodedPictures(Bytes); }
    ~TLimitScope() { LimitDecodedPictures(std::nullopt); }
  } limit(40);
  TBitmap loaded;
  // Takes 24 of the 40 bytes. The count goes on over several pictures, so the second load needs 24
  // and finds 16, although it would replace the first.
  loaded.SetData(source.Data());
  EXPECT_EQ(PictureOf(loaded), PictureOf(source));
  EXPECT_THROW(loaded.SetData(source.Data()), EInvalidGraphic) << "16 bytes are left";
  EXPECT_EQ(PictureOf(loaded), PictureOf(source)) << "a refused picture changes nothing";
  TOwned<TImageList> list(new TImageList(nullptr));
  list->SetWidth(3);
  list->SetHeight(2);
  // The image list draws on the same limit as the bitmaps, so its picture of 24 bytes is refused
  // too.
  EXPECT_THROW(list->SetBitmap(source.Data()), EInvalidGraphic);
}

// A 4 x 2 PNG of 8 bits per pixel, its palette red and blue, its rows 0 2 4 6 and 1 3 5 7.
QByteArray PngBeyondItsPalette() {
  return QByteArray::fromHex(
      "89504E470D0A1A0A0000000D494844520000000400000002080300000048768D5100000006504C5445FF00000000FF6CA1FD8E"
      "0000001249444154789C6360606261636064666507000078001DDAD2EF660000000049454E44AE426082");
}

// Pixels that name a colour beyond the palette show black in a BMP, as the
// platform draws them, and the first colour in a PNG, as Qt's decoder leaves
// them; loading them puts no warning on standard error.
TEST(BitmapTest, PixelsBeyondThePaletteHaveAFixedColour) {
  const QByteArray pngData = PngBeyondItsPalette();
  // In the BMP the bottom row comes first: 1, 3, 5, 7 shows blue and three black pixels, and 0, 2,
  // 4, 6 above it red and three black ones. The PNG stores its top row first and shows red, the
  // first entry, for whatever lies beyond.
  struct {
    const char* Kind;
    std::vector<uint8_t> File;
    TPicture Expected;
  } const cases[] = {{"PNG", {pngData.begin(), pngData.end()}, {"rrrr", "brrr"}},
                     {"BMP", EightBitBmp({0xFF0000, 0x0000FF}, {1, 3, 5, 7, 0, 2, 4, 6}), {"r###", "b###"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Kind);
    // Static because Qt takes the handler as a plain function pointer: a lambda that captured a
    // local list could not be passed. It is cleared for each case, as it outlives the loop.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { messages.append(message); });
    TBitmap bitmap;
    bitmap.SetData(c.File);
    const TPicture picture = PictureOf(bitmap);
    // The old handler is back before the comparisons, so that the collected messages come from
    // loading and reading the picture.
    qInstallMessageHandler(previous);
    EXPECT_EQ(picture, c.Expected);
    EXPECT_EQ(messages.join('\n').toStdString(), "");
  }
}

// Reading holds back Qt's remarks on odd pictures through the program's one
// message handler; readings that overlap on several threads leave the
// program's own handler in place.
TEST(BitmapTest, OverlappingReadingsLeaveTheProgramsMessageHandler) {
  const QByteArray pngData = PngBeyondItsPalette();  // Qt remarks on its pixels beyond the palette
  const std::vector<uint8_t> file(pngData.begin(), pngData.end());
  const QtMessageHandler programs = [](QtMsgType, const QMessageLogContext&, const QString&) {};
  // A handler with an address of its own, so that the last line can tell it from the previous one
  // and from whatever handler the readings use meanwhile.
  const QtMessageHandler previous = qInstallMessageHandler(programs);
  constexpr int kThreads = 4;
  constexpr int kReadings = 300;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&file] {
      // Enough rounds on four threads to make readings overlap. If each reading saved and restored
      // the handler by itself, one could save another's temporary handler and put that back last.
      // The threads share the file but only read it.
      for (int i = 0; i < kReadings; ++i) DecodePicture(file, "PNG");
    });
  for (std::thread& thread : threads) thread.join();
  // Installing a handler returns the one it replaces, so this single call both checks what was
  // left in place and restores the one from before the test. The threads have been joined by then.
  EXPECT_EQ(qInstallMessageHandler(previous), programs);
}

// Beyond Qt's limit on the memory of one picture, the message says why.
TEST(BitmapTest, PictureTooLargeForQtIsRefusedAsTooLarge) {
  // Starts from a valid little file and changes only the header, so that the size is the reason
  // for the refusal.
  std::vector<uint8_t> huge = EightBitBmp({0}, std::vector<uint8_t>(8, 0));
  constexpr size_t kWidthAt = 18, kHeightAt = 22, kCompressionAt = 30;
  constexpr uint8_t kRle8 = 1;
  // 0x2EE0, low byte first, is 12000.
  constexpr uint8_t kTwelveThousand[] = {0xE0, 0x2E, 0, 0};  // 144 million pixels of a byte
  std::copy(std::begin(kTwelveThousand), std::end(kTwelveThousand), huge.begin() + kWidthAt);
  std::copy(std::begin(kTwelveThousand), std::end(kTwelveThousand), huge.begin() + kHeightAt);
  huge[kCompressionAt] = kRle8;  // run-length encoded, so that the file need not hold them all
  TBitmap bitmap;
  // Written out with try instead of EXPECT_THROW because the message is checked too: it has to
  // name the size and not merely call the file invalid.
  try {
    bitmap.SetData(huge);
    ADD_FAILURE() << "loaded";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Bitmap image is not valid: 12000 x 12000 pixels is too large a picture");
  }
}

TEST(BitmapTest, DataRoundTripsAndRejectsGarbage) {
  TBitmap bitmap;
  // An empty bitmap has no data, and empty data in turn empties a bitmap without throwing, so the
  // two ends of the trip agree.
  EXPECT_TRUE(bitmap.Data().empty());
  Paint(bitmap, {"rb.", "#.r"});
  TBitmap loaded;
  loaded.SetData(bitmap.Data());
  EXPECT_EQ(PictureOf(loaded), PictureOf(bitmap));
  EXPECT_EQ(loaded.PixelFormat(), pf24bit);

  std::vector<uint8_t> truncated = bitmap.Data();
  truncated.resize(truncated.size() / 2);
  // A BMP whose rows stop short would show (and save) whatever memory held.
  std::vector<uint8_t> shortBmp = PalettisedBmp();
  // One missing byte is enough to be refused, even though the headers and the other pixels are in
  // order.
  shortBmp.pop_back();
  for (const std::vector<uint8_t>& bad :
       {std::vector<uint8_t>{1, 2, 3}, truncated, std::vector<uint8_t>{'B', 'M'}, shortBmp})
    EXPECT_THROW(loaded.SetData(bad), EInvalidGraphic);
  loaded.SetData({});
  EXPECT_TRUE(loaded.Empty());
}

// ---------------------------------------------------------------------------
// Text.

class TextTest : public testing::Test {
 protected:
  static constexpr int kWidth = 60, kHeight = 40;

  // Black text on white paper with a clear brush.
  static void Prepare(TCanvas* canvas) {
    // A scalable face: the fixed sizes of the default MS Sans Serif put their underline below the line.
    canvas->Font()->SetName("DejaVu Sans");
    canvas->Font()->SetHeight(-13);
    canvas->Font()->SetColor(clBlack);
    canvas->Brush()->SetStyle(bsClear);
  }
  // Draws on a fresh paper, so two results differ only by what was passed in. The copy has pixels
  // of its own and outlives the paper.
  static QImage Drawn(std::string_view text, TRect rect, unsigned format) {
    TPaper paper(kWidth, kHeight);
    Prepare(paper.Canvas());
    DrawText(paper.Canvas()->Handle(), text, rect, format);
    return paper.bitmap.Image().copy();
  }
  // The reference for DrawText: TextOut places one line at a point and shows "&" as it stands, so
  // a test can spell out where each line should be.
  static QImage Written(const std::vector<std::pair<TPoint, std::string>>& texts) {
    TPaper paper(kWidth, kHeight);
    Prepare(paper.Canvas());
    for (const auto& [at, text] : texts) paper.Canvas()->TextOut(at.X, at.Y, text);
    return paper.bitmap.Image().copy();
  }
  // Goes through a canvas so that the tests measure with the very font Prepare sets.
  static QFont CanvasFont() {
    TPaper paper(1, 1);
    Prepare(paper.Canvas());
    return paper.Canvas()->Font()->QtFont();
  }
  static QFontMetrics Metrics() { return QFontMetrics(CanvasFont()); }
  static int Advance(const char* text) { return Metrics().horizontalAdvance(QString::fromUtf8(text)); }
  static int LineHeight() { return qtcompat::LineMetricsOf(CanvasFont()).Height; }
  // The smallest rectangle that holds every pixel where a and b differ.
  static QRect Differences(const QImage& a, const QImage& b) {
    // Starts empty and grows by one pixel at a time, so equal images give an empty rectangle. Both
    // images must have the same size. QRect's right and bottom are the last pixels inside, which
    // is why the tests compare them with "less than" against a TRect's edges.
    QRect box;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
  }
  static QRect Ink(const QImage& image) {
    TPaper blank(kWidth, kHeight);
    return Differences(image, blank.bitmap.Image());
  }
};

TEST_F(TextTest, ExtentIsOneLineInTheCanvasFont) {
  TPaper paper(1, 1);
  Prepare(paper.Canvas());
  // An empty text still has the height of a line, and a line break inside a text adds none:
  // TextHeight and TextWidth treat the text as a single line.
  EXPECT_EQ(paper.Canvas()->TextHeight(""), LineHeight());
  EXPECT_EQ(paper.Canvas()->TextHeight("Xy\rz"), LineHeight());
  // Measuring counts "&" as an ordinary character, unlike DrawText, which takes it as the mark of
  // an access key.
  EXPECT_EQ(paper.Canvas()->TextWidth("Ab&c"), Advance("Ab&c"));
  EXPECT_EQ(paper.Canvas()->TextWidth("ab\r\ncd"), paper.Canvas()->TextWidth("abcd"));
  paper.Canvas()->TextOut(3, 4, "Ab");
  // The pen ends up after the text on the same row, so a second TextOut at PenPos would continue
  // the line.
  EXPECT_EQ(paper.Canvas()->PenPos(), Point(3 + Advance("Ab"), 4));
}

// Qt's own advance wraps round past about 33 million pixels.
TEST_F(TextTest, WidthOfAVeryLongLineGrowsWithIt) {
  TPaper paper(1, 1);
  TCanvas& canvas = *paper.Canvas();
  canvas.Font()->SetHeight(-4096);
  const int short_ = canvas.TextWidth(std::string(1000, 'W'));
  // Twenty times the letters should give about twenty times the width. A letter needs only some
  // 1,650 pixels for 20,000 of them to pass 33 million, and a width that wrapped round would be
  // negative or far too small.
  const int long_ = canvas.TextWidth(std::string(20000, 'W'));
  EXPECT_GT(short_, 0);
  EXPECT_GT(long_, short_ * 19);
  canvas.Font()->SetHeight(-11);
  EXPECT_NEAR(canvas.TextWidth(std::string(4000, 'W')), 4 * canvas.TextWidth(std::string(1000, 'W')), 16)
      << "pieces add up to the whole, within a pixel a piece";
}

// What one line costs is bounded: past 32,768 characters (UTF-16 code units)
// nothing more is measured or drawn, and a letter that carries more accents
// than that is cut between two of them.
TEST_F(TextTest, LinesAreShownUpToTheirLimit) {
  TPaper paper(1, 1);
  TCanvas& canvas = *paper.Canvas();
  Prepare(&canvas);
  // Each accent is one UTF-16 unit of its own, so "a" with 32,767 of them fills the limit of
  // 32,768 exactly.
  const auto accented = [](int marks) {
    std::string text = "a";
    for (int i = 0; i < marks; ++i) text += "\u0301";
    return text;
  };
  EXPECT_EQ(canvas.TextWidth(std::string(40000, 'W')), canvas.TextWidth(std::string(32768, 'W')));
  EXPECT_EQ(canvas.TextWidth(accented(40000)), canvas.TextWidth(accented(32767)));
  // The accented letter begins within the limit but ends beyond it, so it is left out whole and
  // "x" remains. In the case above there is no whole character to fall back on, and the letter
  // itself is cut.
  EXPECT_EQ(canvas.TextWidth("x" + accented(40000)), canvas.TextWidth("x")) << "only whole characters within the limit";
}

TEST_F(TextTest, AlignmentAndReadingOrder) {
  const int right = 50;
  // Right-aligned text ends at the rectangle's right edge.
  EXPECT_EQ(Drawn("Ab", Rect(0, 2, right, 30), DT_RIGHT), Drawn("Ab", Rect(right - Advance("Ab"), 2, right, 30), DT_LEFT));
  EXPECT_EQ(Drawn("Ab", Rect(5, 2, right, 30), DT_LEFT), Written({{{5, 2}, "Ab"}}));
  const QRect ink = Ink(Drawn("Ab", Rect(0, 2, right, 30), DT_RIGHT));
  EXPECT_GE(ink.left(), right - Advance("Ab"));
  EXPECT_LT(ink.right(), right);
  EXPECT_GE(ink.top(), 2);
  // Right-to-left reading puts the trailing neutral character first.
  EXPECT_EQ(Drawn("ab!", Rect(2, 2, right, 30), DT_RTLREADING), Drawn("!ab", Rect(2, 2, right, 30), DT_LEFT));
  EXPECT_EQ(Drawn("ab!", Rect(0, 2, right, 30), DT_RIGHT | DT_RTLREADING),
            Drawn("!ab", Rect(0, 2, right, 30), DT_RIGHT));
}

TEST_F(TextTest, AmpersandsMarkAccessKeys) {
  const TRect rect = Rect(4, 3, kWidth, kHeight);
  // One "&" underlines the next character, below the baseline, within that character's advance.
  const QRect underline = Differences(Drawn("&Ab", rect, 0), Drawn("Ab", rect, 0));
  ASSERT_FALSE(underline.isEmpty());
  EXPECT_GE(underline.left(), rect.Left);
  EXPECT_LE(underline.right(), rect.Left + Advance("A"));
  EXPECT_GE(underline.top(), rect.Top + qtcompat::LineMetricsOf(CanvasFont()).Ascent);
  EXPECT_LT(underline.bottom(), rect.Top + LineHeight());
  // Two show one; a lone one at the end shows nothing.
  EXPECT_EQ(Drawn("a&&b", rect, 0), Written({{{4, 3}, "a&b"}}));
  EXPECT_EQ(Drawn("ab&", rect, 0), Drawn("ab", rect, 0));
}

// A caption with access keys looks exactly as Qt lays the line out with the
// keys' characters underlined, whatever the face, size, style, reading order
// and place (the line's top-left corner at whole pixels, its baseline the
// font's exact ascent below), clipped to its rectangle.
TEST_F(TextTest, AccessKeyLinesLookAsQtLaysThemOut) {
  struct TFace {
    const char* Name;
    int Height;
    TFontStyles Style;
  };
  const TFace faces[] = {{"DejaVu Sans", -13, {}}, {"Tahoma", -11, {}}, {"MS Sans Serif", -11, {}},
                         {"DejaVu Sans", -16, {fsBold}}, {"DejaVu Serif", -21, {fsItalic}}, {"Tahoma", -9, {fsBold}}};
  struct TCaption {
    const char* Text;
    QString Shown;
    // Counted in UTF-16 units: U+1D400 takes two of them, so its underline has length 2.
    std::vector<std::pair<int, int>> Keys;  // start and length of each underlined character
    unsigned Format;
  };
  const TCaption captions[] = {
      {"&Open...", "Open...", {{0, 1}}, 0},
      {"E&xit", "Exit", {{1, 1}}, 0},
      {"Sav&e", "Save", {{3, 1}}, 0},
      {"a&b&c", "abc", {{1, 1}, {2, 1}}, 0},
      {"&\u05D0\u05D1 x", QString::fromUtf8("\u05D0\u05D1 x"), {{0, 1}}, DT_RTLREADING},
      {"&\U0001D400y", QString::fromUtf8("\U0001D400y"), {{0, 2}}, 0},
  };
  constexpr int kLeft = 3, kTop = 2;
  // Six faces, six captions and two places make 72 drawings. The shift by one pixel shows that the
  // look does not depend on where the line starts.
  for (const TFace& face : faces)
    for (const TCaption& caption : captions)
      for (int shift = 0; shift < 2; ++shift) {
        TPaper paper(kWidth * 2, kHeight);
        TCanvas& canvas = *paper.Canvas();
        Prepare(&canvas);
        canvas.Font()->SetName(face.Name);
        canvas.Font()->SetHeight(face.Height);
        canvas.Font()->SetStyle(face.Style);
        const TRect rect = Rect(kLeft + shift, kTop + shift, kWidth * 2, kHeight);
        DrawText(canvas.Handle(), caption.Text, rect, caption.Format);

        // QImage's comparison takes in size and format as well as pixels, so the expected image
        // copies both from the paper.
        QImage expected(paper.bitmap.Image().size(), paper.bitmap.Image().format());
        expected.fill(Qt::white);
        const QFont font = canvas.Font()->QtFont();
        QTextLayout layout(caption.Shown, font);
        // AlignAbsolute keeps left meaning left; without it Qt would swap the sides for
        // right-to-left text.
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(caption.Format & DT_RTLREADING ? Qt::RightToLeft : Qt::LeftToRight);
        layout.setTextOption(option);
        QVector<QTextLayout::FormatRange> underlines;
        for (const auto& [start, length] : caption.Keys) {
          QTextLayout::FormatRange range{start, length, {}};
          range.format.setFontUnderline(true);
          underlines.append(range);
        }
        layout.setFormats(underlines);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // The line is exactly as wide as its text, so right-to-left text also begins at the
        // rectangle's left edge, with no spare room before it.
        line.setLineWidth(QFontMetricsF(font).horizontalAdvance(caption.Shown));
        layout.endLayout();
        QPainter painter(&expected);
        painter.setClipRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()));
        painter.setPen(Qt::black);
        // Qt puts the baseline line.ascent() below the point it is given. Taking that away and
        // adding the font's own ascent puts the baseline at rect.Top + Ascent, even where the two
        // ascents differ by part of a pixel.
        layout.draw(&painter, QPointF(rect.Left, rect.Top + qtcompat::LineMetricsOf(font).Ascent - line.ascent()));
        painter.end();
        EXPECT_EQ(paper.bitmap.Image(), expected) << face.Name << " " << face.Height << " " << caption.Text << " +" << shift;
      }
}

// Text and the canvas's other writes meet in one set of pixels, and pixels
// copied or handed on keep what they held, however text and other writes follow
// each other.
TEST_F(TextTest, TextAndOtherWritesShareThePixelsAndCopiesStayApart) {
  TPaper paper(kWidth, kHeight);
  TCanvas& canvas = *paper.Canvas();
  Prepare(&canvas);
  canvas.TextOut(2, 2, "Ab");
  // Taken without copy() on purpose: a QImage shares its pixels until one side writes, and this
  // checks that the canvas's later writes do not reach it.
  const QImage withText = paper.bitmap.Image();  // a copy taken while text may follow
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(clWhite);
  canvas.FillRect(canvas.ClipRect());
  EXPECT_EQ(paper.bitmap.Image(), TPaper(kWidth, kHeight).bitmap.Image()) << "the fill covers the text";
  EXPECT_FALSE(Ink(withText).isEmpty()) << "the copy keeps the text";

  canvas.Brush()->SetStyle(bsClear);
  canvas.TextOut(2, 2, "Ab");
  TBitmap handedOn;
  handedOn.Assign(&paper.bitmap);
  canvas.TextOut(30, 2, "Cd");
  EXPECT_EQ(handedOn.Image(), withText) << "an assigned bitmap keeps its own pixels";
  EXPECT_EQ(paper.bitmap.Image(), Written({{{2, 2}, "Ab"}, {{30, 2}, "Cd"}}));

  paper.bitmap.SetSize(kWidth * 2, kHeight);  // new pixels, black where they were not: text follows them
  // Here copy() is needed, as a fixed state to compare with after more text has been drawn.
  const QImage grown = paper.bitmap.Image().copy();
  // The added columns are black, so the text has to be white to show there.
  canvas.Font()->SetColor(clWhite);
  canvas.TextOut(kWidth + 5, 2, "Ef");
  const QRect ink = Differences(paper.bitmap.Image(), grown);
  EXPECT_FALSE(ink.isEmpty());
  EXPECT_GE(ink.left(), kWidth);
}

// Texts one after another on a canvas each take the font, colour and rectangle
// they are drawn with, as if each were the canvas's first.
TEST_F(TextTest, EachTextTakesItsOwnFontColourAndClip) {
  struct Step {
    TColor color;
    const char* face;
    int height;
    bool bold;
    TRect rect;
  };
  // Neighbouring steps differ in a few things at a time: the third changes nothing but the weight,
  // the fourth narrows the rectangle to 8 pixels, and the seventh goes back to a face used two
  // steps before. Something carried over from the previous text would show in the picture.
  const Step steps[] = {
      {clRed, "DejaVu Sans", -13, false, Rect(2, 2, 50, 30)}, {clBlue, "DejaVu Sans", -13, false, Rect(4, 4, 50, 30)},
      {clBlue, "DejaVu Sans", -13, true, Rect(4, 4, 50, 30)}, {clBlue, "DejaVu Sans", -13, true, Rect(6, 6, 14, 30)},
      {clRed, "Tahoma", -11, false, Rect(8, 8, 50, 30)},     {clRed, "MS Sans Serif", -11, false, Rect(1, 20, 9, 30)},
      {clRed, "Tahoma", -11, false, Rect(3, 12, 50, 30)},    {clBlue, "DejaVu Serif", -21, false, Rect(0, 0, 50, 30)},
  };
  const auto drawAll = [&](bool freshPainterEachTime) {
    TPaper paper(kWidth, kHeight);
    Prepare(paper.Canvas());
    for (const Step& step : steps) {
      if (freshPainterEachTime) {  // new pixels end the canvas's painter
        // One column wider and back again keeps the pixels already drawn, since a change of size
        // preserves what fits, yet gives the bitmap new storage.
        paper.bitmap.SetSize(kWidth + 1, kHeight);
        paper.bitmap.SetSize(kWidth, kHeight);
      }
      paper.Canvas()->Font()->SetColor(step.color);
      paper.Canvas()->Font()->SetName(step.face);
      paper.Canvas()->Font()->SetHeight(step.height);
      paper.Canvas()->Font()->SetStyle(step.bold ? TFontStyles{fsBold} : TFontStyles{});
      DrawText(paper.Canvas()->Handle(), "&Contents Wg&x", step.rect, DT_LEFT);
    }
    return paper.bitmap.Image().copy();
  };
  EXPECT_EQ(drawAll(false), drawAll(true));
}

TEST_F(TextTest, LinesBreakAtCarriageReturnsAndLineFeeds) {
  const TRect rect = Rect(2, 1, kWidth, kHeight);
  const int h = LineHeight();
  const QImage twoLines = Written({{{2, 1}, "A"}, {{2, 1 + h}, "Bc"}});
  // A carriage return followed by a line feed is one break, not two.
  for (const char* text : {"A\rBc", "A\nBc", "A\r\nBc"}) EXPECT_EQ(Drawn(text, rect, 0), twoLines) << text;
  // The other way round they are two breaks with an empty line between, so "Bc" stands two lines
  // down.
  EXPECT_EQ(Drawn("A\n\rBc", rect, 0), Written({{{2, 1}, "A"}, {{2, 1 + 2 * h}, "Bc"}}));
  // Never wrapped: a line wider than the rectangle is cut off, not broken.
  EXPECT_LT(Ink(Drawn("Wide words here", Rect(0, 0, 20, kHeight), 0)).bottom(), h);
  TPaper paper(1, 1);
  // The result is the height of the three lines together, even though the rectangle has room for a
  // single pixel.
  EXPECT_EQ(DrawText(paper.Canvas()->Handle(), "a\rb\nc", Rect(0, 0, 1, 1), 0), 3 * paper.Canvas()->TextHeight("a"));
}

TEST_F(TextTest, OutputIsClippedToTheRectangle) {
  const TRect rect = Rect(5, 4, 20, 12);
  const QRect ink = Ink(Drawn("WWWWW\rWWWWW", rect, 0));
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GE(ink.left(), rect.Left);
  EXPECT_GE(ink.top(), rect.Top);
  EXPECT_LT(ink.right(), rect.Right);
  EXPECT_LT(ink.bottom(), rect.Bottom);
  EXPECT_TRUE(Ink(Drawn("W", Rect(20, 4, 5, 12), 0)).isEmpty());  // swapped edges hold nothing
}

TEST_F(TextTest, SolidBrushFillsBehindEachLine) {
  TPaper paper(kWidth, kHeight);
  Prepare(paper.Canvas());
  paper.Canvas()->Brush()->SetStyle(bsSolid);
  paper.Canvas()->Brush()->SetColor(clBlue);
  DrawText(paper.Canvas()->Handle(), "Ab", Rect(3, 2, kWidth, kHeight), DT_LEFT);
  // The fill is as wide as the text and one line high; it does not cover the rest of the
  // rectangle.
  const QRect behind(3, 2, Advance("Ab"), LineHeight());
  // Checks both directions at once: a pixel inside the box must not be white, and one outside it
  // must be.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      EXPECT_EQ(paper.Canvas()->Pixels(x, y) != clWhite, behind.contains(x, y)) << x << "," << y;
  EXPECT_EQ(paper.Canvas()->Pixels(3, 2), clBlue);
}

// Text is measured and laid out once per font and line and kept: whatever
// changes the font between two drawings of the same text shows in the second.
TEST_F(TextTest, FontChangesShowBetweenDrawingsOfTheSameText) {
  struct Case {
    const char* what;
    std::function<void(TFont*)> change;
  };
  const Case cases[] = {
      {"height", [](TFont* f) { f->SetHeight(-17); }},
      {"size", [](TFont* f) { f->SetSize(7); }},
      {"name", [](TFont* f) { f->SetName("DejaVu Serif"); }},
      {"bold", [](TFont* f) { f->SetStyle(f->Style() + fsBold); }},
      {"underline", [](TFont* f) { f->SetStyle(f->Style() + fsUnderline); }},
      {"pitch", [](TFont* f) { f->SetPitch(fpFixed); }},
      {"assigned", [](TFont* f) {
         // A second font equal to the first but for its name, so the change arrives through Assign
         // and not through a setter of the canvas's own font.
         TFont other;
         other.Assign(f);
         other.SetName("DejaVu Serif");
         f->Assign(&other);
       }},
  };
  const char* const text = "Ab&c\rd";
  const TRect rect = Rect(2, 2, kWidth, kHeight);
  for (const Case& c : cases) {
    TPaper paper(kWidth, kHeight);
    TCanvas* canvas = paper.Canvas();
    Prepare(canvas);
    // Measures and draws once before the change, so that results for the old font are kept and
    // could wrongly be used again.
    canvas->TextWidth(text);
    DrawText(canvas->Handle(), text, rect, DT_LEFT);
    const QImage before = paper.bitmap.Image().copy();

    c.change(canvas->Font());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(canvas->ClipRect());
    canvas->Brush()->SetStyle(bsClear);
    DrawText(canvas->Handle(), text, rect, DT_LEFT);
    EXPECT_NE(paper.bitmap.Image(), before) << c.what;
    // The expected width is worked out by Qt from the changed font, so a width kept from the old
    // font does not pass unless the two are equal.
    EXPECT_EQ(canvas->TextWidth(text),
              QFontMetrics(canvas->Font()->QtFont()).horizontalAdvance(QString::fromUtf8(text)))
        << c.what;
  }
}

// Only so many lines are kept; lines measured long ago, and lines too long to
// keep, are measured anew and come out the same.
TEST_F(TextTest, ManyDistinctLinesMeasureAlike) {
  TPaper paper(1, 1);
  Prepare(paper.Canvas());
  const QFontMetrics metrics = Metrics();
  const auto expected = [&](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); };
  const std::string longLine(1000, 'W');
  const int kLines = 2000;
  // In the second round each line is asked for again after 1,999 others, when it may no longer be
  // among those kept.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < kLines; ++i) {
      // 7919 shares no factor with 100000, so the 2,000 numbers are all different: 0, 7919, 15838,
      // and 2947 at i = 13.
      const std::string text = "Line " + std::to_string(i * 7919 % 100000);
      // Stops at the first wrong width instead of reporting thousands.
      ASSERT_EQ(paper.Canvas()->TextWidth(text), expected(text)) << text;
    }
    EXPECT_EQ(paper.Canvas()->TextWidth(longLine), expected(longLine));
  }
}

// ---------------------------------------------------------------------------
// Saved with a form.

}  // namespace

// A small component that carries a bitmap and a font, so that both can be written and read as
// parts of a form. The getters hand out pointers the holder goes on owning; both objects are made
// with it, so the pointers are not null.
class TPictureHolder : public TComponent {
  VCL_DECLARE_CLASS(TPictureHolder)
 public:
  explicit TPictureHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TBitmap* Picture() const { return picture_.get(); }
  TFont* Font() const { return font_.get(); }

 private:
  std::unique_ptr<TBitmap> picture_ = std::make_unique<TBitmap>();
  std::unique_ptr<TFont> font_ = std::make_unique<TFont>();
};

// Registers the class under the name that the form text uses after "object H:", and publishes both
// objects, whose own properties then appear as "Picture.Data" or "Font.Color".
VCL_IMPLEMENT_CLASS(TPictureHolder, (TClassBuilder<TPictureHolder, TComponent>("TPictureHolder")
                                         .Object("Picture", &TPictureHolder::Picture)
                                         .Object("Font", &TPictureHolder::Font)
                                         .Build()))

namespace {

TEST(FormTest, BitmapAndFontRoundTripThroughTheFormText) {
  TOwned<TPictureHolder> holder(new TPictureHolder(nullptr));
  holder->SetName("Holder1");
  holder->Font()->SetName("Tahoma");
  holder->Font()->SetCharset(ARABIC_CHARSET);
  holder->Font()->SetStyle({fsBold, fsUnderline});
  holder->Font()->SetColor(clBtnFace);
  const std::string empty = WriteComponentText(holder.get());
  // An empty picture is left out of the text altogether.
  EXPECT_EQ(empty.find("Picture.Data"), std::string::npos) << empty;
  // Size is worked out from the height, so it is not written as well; it can still be read, as the
  // text with "Font.Size = 12" below shows.
  EXPECT_EQ(empty.find("Size"), std::string::npos) << empty;

  Paint(*holder->Picture(), {"rb.", "#.r"});
  const std::string text = WriteComponentText(holder.get());
  EXPECT_NE(text.find("Picture.Data = {"), std::string::npos) << text;
  // The colour is saved by its name and not as RGB, so a form that is read back still follows the
  // system colours.
  EXPECT_NE(text.find("Font.Color = clBtnFace"), std::string::npos) << text;
  EXPECT_NE(text.find("Font.Style = [fsBold, fsUnderline]"), std::string::npos) << text;
  EXPECT_NE(text.find("Font.Charset = ARABIC_CHARSET"), std::string::npos) << text;

  TOwned<TComponent> read(CreateComponentFromText(text, nullptr));
  auto* loaded = As<TPictureHolder>(read.get());
  EXPECT_EQ(PictureOf(*loaded->Picture()), PictureOf(*holder->Picture()));
  EXPECT_EQ(loaded->Font()->Name(), "Tahoma");
  EXPECT_EQ(loaded->Font()->Charset(), ARABIC_CHARSET);
  EXPECT_EQ(loaded->Font()->Style(), (TFontStyles{fsBold, fsUnderline}));
  EXPECT_EQ(loaded->Font()->Color(), clBtnFace);

  TOwned<TComponent> bmp(CreateComponentFromText(
      "object H: TPictureHolder\n  Font.Size = 12\n  Font.Color = clRed\nend\n", nullptr));
  // 12 * 96 / 72 = 16, with the sign turned.
  EXPECT_EQ(As<TPictureHolder>(bmp.get())->Font()->Height(), -16);
  EXPECT_EQ(As<TPictureHolder>(bmp.get())->Font()->Color(), clRed);
  // Two bytes that are no picture make the reading of the whole component fail, rather than giving
  // a holder with an empty picture.
  EXPECT_THROW(CreateComponentFromText("object H: TPictureHolder\n  Picture.Data = {0102}\nend\n", nullptr),
               Exception);
}

// A character set is read by its name or its number; a number without a name is written back as one.
TEST(FormTest, CharsetsReadByNameOrNumber) {
  // The value as written in the form, what it reads as, and how it is saved again. "1" comes back
  // as a name because that number has one; 256 is refused, and so is clRed, which is a known name
  // but not that of a character set.
  struct TCase {
    const char* Written;
    std::optional<int> Read;  // none: the reader refuses it
    const char* Saved;
  } const cases[] = {
      {"arabic_charset", ARABIC_CHARSET, "ARABIC_CHARSET"},
      {"1", DEFAULT_CHARSET, "DEFAULT_CHARSET"},
      {"7", 7, "7"},
      {"NO_SUCH_CHARSET", std::nullopt, nullptr},
      {"256", std::nullopt, nullptr},
      {"clRed", std::nullopt, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Written);
    const std::string text = std::string("object H: TPictureHolder\n  Font.Charset = ") + c.Written + "\nend\n";
    if (!c.Read) {
      EXPECT_THROW(CreateComponentFromText(text, nullptr), EReadError);
      // Refused values have no component to look at, and their Saved is null, which must not be
      // added to a string below.
      continue;
    }
    TOwned<TComponent> read(CreateComponentFromText(text, nullptr));
    auto* holder = As<TPictureHolder>(read.get());
    EXPECT_EQ(holder->Font()->Charset(), *c.Read);
    // The line break at the end makes the match cover the whole value: without it "7" would also
    // be found in "77".
    EXPECT_NE(WriteComponentText(holder).find(std::string("Font.Charset = ") + c.Saved + "\n"), std::string::npos);
  }
}

}  // namespace
