// The drop shadow against its definition carried out literally: the picture
// drawn on a red and a blue probe converted to 24 bits, a column-major mask
// with its ring, the 3 x 3 blur, the canvas area captured into a bitmap,
// converted to 24 bits, blended byte by byte and drawn back. A table of
// pictures on every kind of canvas must give the same bytes, and at a device
// pixel ratio above 1 the same picture on the screen.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "component/KelvMenu3.h"

namespace {

// Draws each picture's shadow on two canvases painted alike, once with ReferenceShadow, which
// works cell by cell, and once with TKelvMenu::DrawImageShadow, then compares the canvas images
// and their device pictures. The test combines kPictures, kCanvases and a few settings, and makes
// the menu, list, bitmap and canvases anew for each combination so that nothing carries over. A
// picture comes either from an image list or as a graphic; the pointer left null tells both
// functions which. The first mismatch ends the test.
constexpr int kCanvasSize = 40;
constexpr int kX = 9;
constexpr int kY = 11;

// The definition, step by step, with the settings of Menu.
void ReferenceShadow(const TKelvMenu& Menu, TCanvas* Canvas, int X, int Y, TGraphic* Graphic,
                     TCustomImageList* List, int Index) {
  // Graphic is used when it is given; otherwise List must not be null.
  int W = 0, H = 0;
  if (Graphic) {
    W = Graphic->Width();
    H = Graphic->Height();
    // Without transparency the key-coloured pixels would cover the probe's background and the
    // whole rectangle would cast a shadow. The setting stays on the caller's graphic afterwards.
    Graphic->SetTransparent(true);
  } else {
    W = List->Width();
    H = List->Height();
  }
  const auto probe = [&](TColor background) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(W, H);
    bitmap->Canvas()->Brush()->SetColor(background);
    bitmap->Canvas()->FillRect(bitmap->Canvas()->ClipRect());
    if (Graphic)
      bitmap->Canvas()->Draw(0, 0, Graphic);
    else
      List->Draw(bitmap->Canvas(), 0, 0, Index, dsTransparent, List->ImageType(), true);
    // Converted only after drawing, so that each pixel can be read as three bytes in the order
    // blue, green, red.
    bitmap->SetPixelFormat(pf24bit);
    return bitmap;
  };
  const auto onRed = probe(clRed), onBlue = probe(clBlue);
  // Cell (x, y) lies at x * column + y. The ring of zero cells lets the blur read all eight
  // neighbours without bounds checks. For a 16 x 16 picture, column is 18, the mask has 324 cells,
  // and picture pixel (0, 0) is cell 1 * 18 + 1 = 19.
  const int column = H + 2;
  std::vector<uint8_t> mask(static_cast<size_t>((W + 2) * column), 0), blurred(mask.size(), 0);
  for (int j = 0; j < H; ++j)
    for (int i = 0; i < W; ++i) {
      const uint8_t* red = onRed->ScanLine(j) + 3 * i;
      const uint8_t* blue = onBlue->ScanLine(j) + 3 * i;
      // A pixel is background only if both probes show through unchanged. An opaque red pixel of
      // the picture looks like background on the red probe but is still red on the blue one, so it
      // counts as part of the picture.
      const bool background = red[2] == 255 && red[1] == 0 && red[0] == 0 && blue[2] == 0 && blue[1] == 0 &&
                              blue[0] == 255;
      if (!background) mask[(i + 1) * column + j + 1] = Menu.ShadowAlpha();
    }
  // Sums are read from mask and written to blurred, so no cell sees a neighbour already blurred.
  // The ring of blurred stays 0. For a solid picture at alpha 150, inner cells give 150, edge
  // cells 6 * 150 / 9 = 100 and corner cells 4 * 150 / 9 = 66.
  for (int x = 1; x <= W; ++x)
    for (int y = 1; y <= H; ++y) {
      int sum = 0;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) sum += mask[(x + dx) * column + y + dy];
      blurred[x * column + y] = static_cast<uint8_t>(sum / 9);
    }
  // Turns a system colour such as clHighlight into plain red, green and blue, with red in the
  // lowest byte.
  const TColor shadow = ColorToRGB(Menu.ShadowColor());
  const int shade[3] = {(shadow >> 16) & 0xFF, (shadow >> 8) & 0xFF, shadow & 0xFF};  // blue, green, red
  // The 1 taken off makes room for the ring: with X = 9 and an offset of -2, the ring starts at 6
  // and the picture's own cells at 7.
  const int left = X + Menu.ShadowPosX() - 1, top = Y + Menu.ShadowPosY() - 1;
  TBitmap capture;
  capture.SetSize(W + 2, H + 2);
  capture.Canvas()->CopyRect(capture.Canvas()->ClipRect(), Canvas, Bounds(left, top, W + 2, H + 2));
  capture.SetPixelFormat(pf24bit);
  for (int r = 0; r < H + 2; ++r)
    for (int c = 0; c < W + 2; ++c)
      for (int k = 0; k < 3; ++k) {
        uint8_t& p = capture.ScanLine(r)[3 * c + k];
        // Signed arithmetic that truncates toward zero: p = 200 toward shade 0 at opacity 100
        // gives 200 + (-20000 / 255) = 200 - 78 = 122. Rounding down would give 121.
        p = static_cast<uint8_t>(p + (shade[k] - p) * blurred[c * column + r] / 255);
      }
  Canvas->Draw(left, top, &capture);
}

// A picture of Side x Side whose pixel (x, y) is Pixel(x, y).
QImage Picture(int Side, const std::function<QRgb(int, int)>& Pixel) {
  // This format is not premultiplied, so even pixels with alpha 0 or 1 keep the colour bytes they
  // are given.
  QImage picture(Side, Side, QImage::Format_ARGB32);
  for (int y = 0; y < Side; ++y)
    for (int x = 0; x < Side; ++x) picture.setPixel(x, y, Pixel(x, y));
  return picture;
}

struct TPictureCase {
  // Has to fill the one that fromList names, since only that one is passed to the shadow
  // functions.
  const char* name;
  // Fills the list or the bitmap; the other stays unused.
  std::function<void(TImageList&, TBitmap&)> make;
  bool fromList;
};

void AddToList(TImageList& list, const QImage& picture) {
  TBitmap strip;
  strip.SetImage(picture);
  // The size is set before Add, so that the strip counts as a single image, the one drawn as index
  // 0.
  list.SetWidth(picture.width());
  list.SetHeight(picture.height());
  list.Add(&strip, nullptr);
}

const QRgb kKey = qRgb(254, 0, 254);

const TPictureCase kPictures[] = {
    {"opaque list picture",
     [](TImageList& l, TBitmap&) { AddToList(l, Picture(17, [](int x, int y) { return qRgb(x * 15, 90, y * 9); })); },
     true},
    {"soft-edged list picture",
     [](TImageList& l, TBitmap&) {
       AddToList(l, Picture(24, [](int x, int y) {
                   // Squared distance from (11, 12): opaque below 30, then falling by 3 for each
                   // unit, from 255 at 30 to 48 at 99, and fully transparent from 100 on.
                   const int d = (x - 11) * (x - 11) + (y - 12) * (y - 12);
                   return qRgba(30 + x * 9, 90, 200 - y * 5, d < 30 ? 255 : d < 100 ? 255 - (d - 30) * 3 : 0);
                 }));
     },
     true},
    {"every alpha value", [](TImageList& l, TBitmap&) {
       // The alpha y * 16 + x runs from 0 to 255 over the 256 pixels, so each value occurs exactly
       // once.
       AddToList(l, Picture(16, [](int x, int y) { return qRgba(x * 16, 255 - y * 16, 0, y * 16 + x); }));
     }, true},
    {"pure red and pure blue pixels", [](TImageList& l, TBitmap&) {
       AddToList(l, Picture(16, [](int x, int y) {
                   // The probes' own colours, opaque and at alpha 1, where they barely change a
                   // probe; the final 0 is a fully transparent pixel.
                   const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgba(255, 0, 0, 1), qRgba(0, 0, 255, 1), 0};
                   return colours[(x + y) % 5];
                 }));
     }, true},
    {"list in its own style, selected over a background", [](TImageList& l, TBitmap&) {
       AddToList(l, Picture(16, [](int x, int y) { return qRgba(40, 40, 40, x < 8 || y < 4 ? 255 : 0); }));
       // ReferenceShadow asks for dsTransparent itself, so neither this background nor the
       // selected style may affect the shadow.
       l.SetBkColor(clWhite);
       l.SetDrawingStyle(dsSelected);
     }, true},
    {"list of masks", [](TImageList& l, TBitmap&) {
       AddToList(l, Picture(16, [](int x, int y) { return qRgba(x * 16, y * 16, 7, (x * y) % 3 == 0 ? 0 : 200); }));
       l.SetImageType(itMask);
     }, true},
    {"24-bit bitmap keyed by its lower-left pixel", [](TImageList&, TBitmap& b) {
       // The lower-left pixel is (0, 15), and (0 + 2 * 15) % 3 is 0, so it does carry the key.
       b.SetImage(Picture(16, [](int x, int y) { return (x + 2 * y) % 3 == 0 ? kKey : qRgb(x * 16, 0, 255 - y); })
                      .convertToFormat(QImage::Format_BGR888));
     }, false},
    {"8-bit bitmap with a key colour", [](TImageList&, TBitmap& b) {
       b.SetImage(Picture(16, [](int x, int y) { return (x * y) % 4 == 0 ? kKey : qRgb(255, 0, 0); })
                      .convertToFormat(QImage::Format_Indexed8));
       b.SetTransparentColor(RGB(254, 0, 254));
     }, false},
    {"32-bit bitmap with alpha", [](TImageList&, TBitmap& b) {
       // Above the diagonal, blue pixels with alpha from 16 to 240; elsewhere, the lower-left
       // pixel included, the opaque key.
       b.SetImage(Picture(16, [](int x, int y) { return x > y ? qRgba(0, 0, 255, x * 16) : kKey; }));
     }, false},
};

struct TCanvasCase {
  const char* name;
  QImage::Format format;
  double ratio;
};

const TCanvasCase kCanvases[] = {
    {"device", QImage::Format_RGB32, 1},      {"32-bit with alpha", QImage::Format_ARGB32, 1},
    {"24-bit", QImage::Format_BGR888, 1},     {"8-bit", QImage::Format_Indexed8, 1},
    {"device at ratio 2", QImage::Format_RGB32, 2},
};

// A canvas whose every pixel, alpha included, differs from its neighbours.
void Paint(TBitmap& canvas, const TCanvasCase& kind) {
  canvas.SetImage(Picture(kCanvasSize, [](int x, int y) { return qRgba(x * 6, 255 - y * 6, (x * y) & 0xFF, (x + y) * 3); })
                      .convertToFormat(kind.format));
  if (kind.ratio != 1) canvas.Canvas()->SetDevicePixelRatio(kind.ratio, {3, 5});
}

// Every byte of every row, the unused fourth byte of 32-bit pixels included.
void ExpectSameBytes(const QImage& actual, const QImage& expected) {
  ASSERT_EQ(actual.format(), expected.format());
  ASSERT_EQ(actual.size(), expected.size());
  // Counts pixel bytes only, 40 * 24 / 8 = 120 for a 24-bit row, because padding at the end of a
  // scan line holds no picture.
  const auto rowBytes = static_cast<size_t>(actual.width()) * static_cast<size_t>(actual.depth()) / 8;
  for (int y = 0; y < actual.height(); ++y)
    ASSERT_EQ(std::memcmp(actual.constScanLine(y), expected.constScanLine(y), rowBytes), 0) << "row " << y;
}

TEST(ShadowReferenceTest, EveryPictureOnEveryCanvasGivesTheDefinedBytes) {
  struct TSettings {
    int posX, posY, alpha;
    TColor colour;
  };
  // The last offset pushes the shadow over the canvas's upper edge: its top is 11 - 14 - 1 = -4,
  // so clipping is compared too.
  const TSettings settings[] = {{1, 1, 150, clBlack}, {-2, 3, 255, RGB(128, 7, 250)}, {0, -14, 33, clHighlight}};
  for (const TPictureCase& picture : kPictures)
    for (const TCanvasCase& kind : kCanvases)
      for (const TSettings& s : settings) {
        SCOPED_TRACE(std::string(picture.name) + " on a " + kind.name + " canvas, offset " + std::to_string(s.posX) +
                     "," + std::to_string(s.posY));
        TKelvMenu menu(nullptr);
        menu.SetShadowPosX(s.posX);
        menu.SetShadowPosY(s.posY);
        menu.SetShadowAlpha(static_cast<uint8_t>(s.alpha));
        menu.SetShadowColor(s.colour);
        TImageList list(nullptr);
        TBitmap bitmap;
        picture.make(list, bitmap);
        TGraphic* graphic = picture.fromList ? nullptr : &bitmap;
        TCustomImageList* fromList = picture.fromList ? &list : nullptr;

        TBitmap expected, actual;
        Paint(expected, kind);
        Paint(actual, kind);
        ReferenceShadow(menu, expected.Canvas(), kX, kY, graphic, fromList, 0);
        menu.DrawImageShadow(actual.Canvas(), kX, kY, graphic, fromList, 0);
        ExpectSameBytes(actual.Image(), expected.Image());
        ExpectSameBytes(actual.Canvas()->DevicePicture(), expected.Canvas()->DevicePicture());
        // An ASSERT in ExpectSameBytes leaves only that function, so the failure is picked up
        // here, before the remaining combinations repeat it.
        if (HasFatalFailure() || HasNonfatalFailure()) return;
      }
}

}  // namespace
