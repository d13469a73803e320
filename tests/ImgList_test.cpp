/*
 * Checks an image list by drawing its pictures on small canvases and comparing the resulting
 * pixels with expected colours. Most tests follow one path: pixel rows go into a 32-bit strip, the
 * list cuts the strip into pictures of its own width and height, and a picture is drawn over a
 * known background, usually blue, and read back. The list's size has to be set before pictures are
 * added, because it decides how a strip is cut and a later change empties the list. Further tests
 * cover rejected input, canvases with a higher pixel ratio, and storing the pictures as form text
 * or as raw strip bytes.
 */
#include "vcl/ImgList.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "vcl/FormText.h"

namespace {

// Pins the system colours for the whole run, so that expected values derived from clHighlight,
// here RGB(10, 36, 106), do not vary with the machine.
class TClassicColors : public testing::Environment {
  void SetUp() override { SetSystemColors(ClassicSystemColors()); }
};
// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// environment and deletes it, so the pointer must not be deleted here.
const testing::Environment* const kClassicColors = testing::AddGlobalTestEnvironment(new TClassicColors);

// A pf32bit bitmap of one row of pixels with alpha.
void Fill(TBitmap& bitmap, const std::vector<QRgb>& row) {
  // The format has to be 32-bit before the scan line is written as QRgb: each pixel then takes
  // four bytes, and a narrower format would make the copy run past the row.
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(static_cast<int>(row.size()), 1);
  std::copy(row.begin(), row.end(), reinterpret_cast<QRgb*>(bitmap.ScanLine(0)));
}

// A canvas of one row of pixels in one colour.
class TPaper {
 public:
  TPaper(int width, TColor color) {
    bitmap.SetSize(width, 1);
    bitmap.Canvas()->Brush()->SetColor(color);
    bitmap.Canvas()->FillRect(bitmap.Canvas()->ClipRect());
  }
  TCanvas* Canvas() { return bitmap.Canvas(); }
  TColor At(int x) { return bitmap.Canvas()->Pixels(x, 0); }
  TBitmap bitmap;
};

// A list of 1 x 1 pictures.
void MakeDots(TImageList& list, const std::vector<QRgb>& dots) {
  // Set before Add, which cuts the strip by the current size. At the default 16 x 16 a strip one
  // pixel high would be refused.
  list.SetWidth(1);
  list.SetHeight(1);
  TBitmap strip;
  Fill(strip, dots);
  list.Add(&strip, nullptr);
}

TEST(ImageListTest, Defaults) {
  TImageList list(nullptr);
  EXPECT_EQ(list.Width(), 16);
  EXPECT_EQ(list.Height(), 16);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.BkColor(), clNone);
  EXPECT_EQ(list.DrawingStyle(), dsNormal);
  EXPECT_EQ(list.ImageType(), itImage);
  EXPECT_TRUE(list.Masked());
}

TEST(ImageListTest, AddCutsPicturesAndAppliesAlphaAndMask) {
  TImageList list(nullptr);
  list.SetWidth(2);
  list.SetHeight(1);
  TBitmap image, mask;
  Fill(image, {qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 0), qRgba(255, 255, 0, 255), qRgba(0, 0, 0, 255), 0});
  // Dropping the alpha matters for the second column: its green was written with alpha 0, yet has
  // to show as clLime below.
  image.SetPixelFormat(pf24bit);  // no alpha: opaque but for the mask
  // White in the mask hides a pixel and black shows it. Picture 0 is therefore hidden, green;
  // picture 1 is yellow, hidden.
  Fill(mask, {0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF});
  EXPECT_EQ(list.Add(&image, &mask), 0);
  EXPECT_EQ(list.Count(), 2);  // the fifth column makes no whole picture

  TPaper paper(4, clBlue);
  list.Draw(paper.Canvas(), 0, 0, 0, dsTransparent, itImage);
  list.Draw(paper.Canvas(), 2, 0, 1, dsTransparent, itImage);
  EXPECT_EQ(paper.At(0), clBlue);
  EXPECT_EQ(paper.At(1), clLime);
  EXPECT_EQ(paper.At(2), clYellow);
  EXPECT_EQ(paper.At(3), clBlue);

  // A 32-bit picture brings its alpha, unless it has none at all.
  TBitmap withAlpha, noAlpha;
  Fill(withAlpha, {qRgba(255, 0, 0, 0), qRgba(255, 0, 0, 255)});
  Fill(noAlpha, {qRgba(255, 0, 0, 0), qRgba(0, 255, 0, 0)});
  // Add returns the index of the first new picture, so after two pictures the next calls give 2
  // and 3.
  EXPECT_EQ(list.Add(&withAlpha, nullptr), 2);
  EXPECT_EQ(list.Add(&noAlpha, nullptr), 3);
  TPaper second(4, clBlue);
  list.Draw(second.Canvas(), 0, 0, 2, dsTransparent, itImage);
  // With alpha 0 throughout, the bitmap counts as opaque, so its red and green show instead of the
  // blue paper.
  list.Draw(second.Canvas(), 2, 0, 3, dsTransparent, itImage);
  EXPECT_EQ(second.At(0), clBlue);
  EXPECT_EQ(second.At(1), clRed);
  EXPECT_EQ(second.At(2), clRed);
  EXPECT_EQ(second.At(3), clLime);
}

TEST(ImageListTest, AddMaskedAndUnmaskedLists) {
  struct Case {
    bool masked;
    TColor maskColor;
    std::vector<TColor> expected;
  };
  // The picture is red, lime, red. clDefault takes red from the lower-left pixel, which clears
  // both outer columns; clLime clears the middle. An unmasked list ignores the mask colour and
  // shows the picture whole.
  const Case cases[] = {
      {true, clDefault, {clBlue, clLime, clBlue}},  // the lower-left pixel's colour
      {true, clLime, {clRed, clBlue, clRed}},
      {false, clDefault, {clRed, clLime, clRed}},
  };
  for (const Case& c : cases) {
    TImageList list(nullptr);
    list.SetMasked(c.masked);
    list.SetWidth(3);
    list.SetHeight(1);
    TBitmap image;
    Fill(image, {0xFFFF0000, 0xFF00FF00, 0xFFFF0000});
    list.AddMasked(&image, c.maskColor);
    TPaper paper(3, clBlue);
    list.Draw(paper.Canvas(), 0, 0, 0);
    EXPECT_EQ((std::vector<TColor>{paper.At(0), paper.At(1), paper.At(2)}), c.expected) << c.maskColor;
  }
}

TEST(ImageListTest, AddRejectsWhatHoldsNoWholePicture) {
  TImageList list(nullptr);
  TBitmap narrow;
  Fill(narrow, {0xFF000000});
  EXPECT_THROW(list.Add(&narrow, nullptr), EInvalidOperation);  // 1 pixel wide, pictures 16
  EXPECT_THROW(list.Add(nullptr, nullptr), EInvalidOperation);
  // A negative width must be refused as well, and none of the failed calls may leave a picture
  // behind.
  list.SetWidth(-4);
  EXPECT_THROW(list.Add(&narrow, nullptr), EInvalidOperation);
  EXPECT_EQ(list.Count(), 0);
}

// Each style on one pixel over blue, with clHighlight = RGB(10, 36, 106).
TEST(ImageListTest, DrawingStylesAndTheGreyedRendering) {
  struct Case {
    const char* what;
    QRgb dot;
    TDrawingStyle style;
    TImageType type;
    bool enabled;
    TColor bkColor;
    TColor expected;
  };
  // Alpha 51 is exactly one fifth of 255, which keeps the blends easy to follow: red over blue
  // gives 255 / 5 = 51 red and 255 * 4 / 5 = 204 blue.
  const QRgb red = qRgba(255, 0, 0, 255), faintRed = qRgba(255, 0, 0, 51), clear = qRgba(255, 0, 0, 0);
  // Fractions are dropped in the highlighted results. Focus: red 255 * 0.75 + 10 * 0.25 = 193.75
  // gives 193, green 36 / 4 = 9, blue 106 / 4 = 26.5 gives 26. Selected: (255 + 10) / 2 = 132.5
  // gives 132, then 18 and 53. Greyed at alpha 51: 76 / 5 = 15.2 gives 15, and blue 15.2 + 204 =
  // 219.2 gives 219.
  const Case cases[] = {
      {"opaque", red, dsTransparent, itImage, true, clNone, clRed},
      {"alpha 51 blends", faintRed, dsTransparent, itImage, true, clNone, RGB(51, 0, 204)},
      {"normal over clNone keeps alpha", faintRed, dsNormal, itImage, true, clNone, RGB(51, 0, 204)},
      {"normal over a background", faintRed, dsNormal, itImage, true, clWhite, RGB(255, 204, 204)},
      {"background shows through", clear, dsNormal, itImage, true, clWhite, clWhite},
      {"transparent ignores the background", clear, dsTransparent, itImage, true, clWhite, clBlue},
      {"focus: 25 % highlight", red, dsFocus, itImage, true, clNone, RGB(193, 9, 26)},
      {"selected: 50 % highlight", red, dsSelected, itImage, true, clNone, RGB(132, 18, 53)},
      {"greyed: opaque luma 76", red, dsTransparent, itImage, false, clNone, RGB(76, 76, 76)},
      {"greyed, not highlighted", red, dsSelected, itImage, false, clNone, RGB(76, 76, 76)},
      {"greyed keeps alpha 51", faintRed, dsTransparent, itImage, false, clNone, RGB(15, 15, 219)},
      {"greyed keeps a clear pixel clear", clear, dsTransparent, itImage, false, clNone, clBlue},
      {"mask of a shown pixel", faintRed, dsTransparent, itMask, true, clNone, clBlack},
      {"mask of a clear pixel", clear, dsTransparent, itMask, true, clNone, clWhite},
  };
  for (const Case& c : cases) {
    TImageList list(nullptr);
    // Without the second picture, the clear dot would make a strip whose alpha is 0 throughout;
    // that counts as opaque, and the dot would draw red.
    MakeDots(list, {c.dot, red});  // the opaque second picture keeps the list's alpha in use
    list.SetBkColor(c.bkColor);
    TPaper paper(1, clBlue);
    list.Draw(paper.Canvas(), 0, 0, 0, c.style, c.type, c.enabled);
    EXPECT_EQ(paper.At(0), c.expected) << c.what;
  }
}

// A list that has a finer picture, of one colour, for each of its pictures.
class TFineDotList : public TImageList {
 public:
  explicit TFineDotList(QRgb Fine) : TImageList(nullptr), fine_(Fine) {}

 protected:
  // Ignores the index and scales the list's size by the ratio. A 1 x 1 picture becomes 2 x 2 at
  // ratio 2 and also at 1.5, since qRound(1.5) is 2.
  QImage FinePicture(int, double Ratio) const override {
    QImage picture(qRound(Width() * Ratio), qRound(Height() * Ratio), QImage::Format_ARGB32);
    picture.fill(fine_);
    return picture;
  }

 private:
  QRgb fine_;
};

// On a canvas painting for a dense screen, a list of one size shows its
// picture as blocks, and a list with finer pictures shows the finer one, in
// the drawing style, where a list of that picture would show it at ratio 1;
// the canvas's own pixels are those of ratio 1 either way.
TEST(ImageListTest, OnADenseCanvasAFinerPictureShowsInTheSameDrawingStyle) {
  const QRgb red = qRgba(255, 0, 0, 255), green = qRgba(0, 160, 0, 255);
  // QRgb keeps red in its high colour byte while RGB puts it in the lowest, so pixels of a QImage
  // must be repacked before they compare with a TColor.
  const auto colorOf = [](QRgb pixel) { return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)); };
  struct Case {
    const char* what;
    TDrawingStyle style;
    TImageType type;
    bool enabled;
  } const cases[] = {{"transparent", dsTransparent, itImage, true},
                     {"selected", dsSelected, itImage, true},
                     {"greyed", dsTransparent, itImage, false},
                     {"mask", dsTransparent, itMask, true}};
  for (const double ratio : {2.0, 1.5})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << " at " << ratio);
      // Red for the ordinary pictures and green for the finer one let the colour alone tell which
      // of the two was shown.
      TImageList ofFineColour(nullptr), oneSize(nullptr);
      TFineDotList withFine(green);
      MakeDots(ofFineColour, {green});
      MakeDots(oneSize, {red});
      MakeDots(withFine, {red});
      // One pixel gives the reference for the finer colour. The other two papers receive the same
      // draws, at x 0 and x 2, and differ just in their pixel ratio.
      TPaper expected(1, clBlue), logical(3, clBlue), dense(3, clBlue);
      ofFineColour.Draw(expected.Canvas(), 0, 0, 0, c.style, c.type, c.enabled);
      // The ratio is set before the draws so that they reach the canvas's device picture too.
      dense.Canvas()->SetDevicePixelRatio(ratio);
      for (TPaper* paper : {&logical, &dense}) {
        oneSize.Draw(paper->Canvas(), 0, 0, 0, c.style, c.type, c.enabled);
        withFine.Draw(paper->Canvas(), 2, 0, 0, c.style, c.type, c.enabled);
      }
      EXPECT_EQ(dense.bitmap.Image(), logical.bitmap.Image());
      const QImage& shown = dense.Canvas()->DevicePicture();
      // The first device pixel lies in the picture at x 0, from the list of one size; the last
      // lies in the one at x 2, from the list with finer pictures. Using the two corners avoids
      // depending on how 3 * 1.5 is rounded to a width.
      EXPECT_EQ(colorOf(shown.pixel(0, 0)), logical.At(0));
      EXPECT_EQ(colorOf(shown.pixel(shown.width() - 1, shown.height() - 1)), expected.At(0));
    }
}

// A picture with every alpha value (down the rows), as it is and greyed, drawn
// over every kind of canvas: each byte must be (s a + t (255 - a)) / 255
// rounded to nearest, the alpha byte of a canvas with alpha growing as if s
// were 255. Alpha 0 and 255, which most pictures are made of, included.
TEST(ImageListTest, DrawBlendsEveryAlphaRoundedToNearestOnEveryCanvas) {
  // With 256 rows, y can serve directly as the alpha, while x runs red through its full range.
  constexpr int kSize = 256;
  const auto source = [](int x, int y) { return qRgba(x, 255 - x, (x * 7) & 0xFF, y); };
  const auto target = [](int x, int y) { return qRgba((x + 3 * y) & 0xFF, (5 * x + y) & 0xFF, 255 - y, (x ^ y) & 0xFF); };
  // Adding 127 before the division rounds to nearest; 255 is odd, so no exact halves occur. With s
  // = 1 and t = 0, alpha 127 gives 254 / 255 = 0 and alpha 128 gives 255 / 255 = 1.
  const auto blend = [](int s, int t, int a) { return (s * a + t * (255 - a) + 127) / 255; };
  const auto greyed = [](QRgb p) {
    const int luma = (qRed(p) * 299 + qGreen(p) * 587 + qBlue(p) * 114) / 1000;
    return qRgba(luma, luma, luma, qAlpha(p));
  };
  TImageList list(nullptr);
  list.SetWidth(kSize);
  list.SetHeight(kSize);
  TBitmap strip;
  strip.SetPixelFormat(pf32bit);
  strip.SetSize(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) reinterpret_cast<QRgb*>(strip.ScanLine(y))[x] = source(x, y);
  list.Add(&strip, nullptr);

  // The formats cover four bytes without alpha, three bytes, and four bytes with alpha.
  for (bool enabled : {true, false})
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_BGR888, QImage::Format_ARGB32}) {
      SCOPED_TRACE(std::string(enabled ? "as it is" : "greyed") + " on format " + std::to_string(format));
      QImage before(kSize, kSize, QImage::Format_ARGB32);
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) before.setPixel(x, y, target(x, y));
      TBitmap canvas;
      canvas.SetImage(before.convertToFormat(format));
      // Read back after the conversion and before the draw, so the expected values start from what
      // the canvas really holds. Formats without alpha report 255 here, and blending 255 with 255
      // gives 255 again, so one formula serves each format.
      const QImage start = canvas.Image();
      list.Draw(canvas.Canvas(), 0, 0, 0, dsTransparent, itImage, enabled);
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          const QRgb s = enabled ? source(x, y) : greyed(source(x, y));
          const QRgb t = start.pixel(x, y), drawn = canvas.Image().pixel(x, y);
          const int a = qAlpha(s);
          const QRgb expected = qRgba(blend(qRed(s), qRed(t), a), blend(qGreen(s), qGreen(t), a),
                                      blend(qBlue(s), qBlue(t), a), blend(255, qAlpha(t), a));
          // An assertion, not an expectation: the first wrong pixel ends the test instead of
          // reporting up to 65,536 of them.
          ASSERT_EQ(drawn, expected) << "pixel " << x << "," << y;
        }
    }
}

// A disabled picture loses its colour, never its opacity, so nothing behind it
// shows through more than through the picture itself: greyed, each pixel draws
// as its luma (weights 0.299, 0.587, 0.114) at its own alpha would.
TEST(ImageListTest, GreyedRenderingIsTheLumaOfEachPixelAtItsOwnAlpha) {
  const auto drawn = [](QRgb dot, bool enabled) {
    TImageList list(nullptr);
    // The opaque second dot keeps the alpha in use when the tested dot has alpha 0.
    MakeDots(list, {dot, qRgba(0, 0, 0, 255)});
    TPaper paper(1, clBlue);
    list.Draw(paper.Canvas(), 0, 0, 0, dsTransparent, itImage, enabled);
    return paper.At(0);
  };
  // The luma is cut to a whole number, not rounded: green gives 149.685 and so 149, and (90, 200,
  // 30) gives 26.91 + 117.4 + 3.42 = 147.73 and so 147.
  const struct {
    QRgb dot;
    int luma;
  } cases[] = {
      {qRgba(255, 0, 0, 255), 76},  {qRgba(0, 255, 0, 255), 149},   {qRgba(0, 0, 255, 255), 29},
      {qRgba(255, 255, 255, 255), 255}, {qRgba(0, 0, 0, 255), 0}, {qRgba(0, 255, 0, 128), 149},
      {qRgba(255, 0, 0, 1), 76},    {qRgba(90, 200, 30, 0), 147},
  };
  for (const auto& c : cases) {
    const TColor greyed = drawn(c.dot, false);
    // Compares with an enabled grey dot of the same alpha, so partial alphas need no blend worked
    // out here. The next two lines tie the opaque and clear cases to fixed colours, as two equally
    // wrong drawings would otherwise match.
    EXPECT_EQ(greyed, drawn(qRgba(c.luma, c.luma, c.luma, qAlpha(c.dot)), true)) << std::hex << c.dot;
    if (qAlpha(c.dot) == 255) EXPECT_EQ(greyed, RGB(c.luma, c.luma, c.luma)) << std::hex << c.dot;
    if (qAlpha(c.dot) == 0) EXPECT_EQ(greyed, clBlue) << std::hex << c.dot;
  }
}

TEST(ImageListTest, ShortDrawUsesTheListsOwnStyle) {
  TImageList list(nullptr);
  MakeDots(list, {qRgba(255, 0, 0, 255)});
  list.SetDrawingStyle(dsSelected);
  TPaper paper(1, clBlue);
  list.Draw(paper.Canvas(), 0, 0, 0);
  EXPECT_EQ(paper.At(0), RGB(132, 18, 53));
  list.SetImageType(itMask);
  // The false is the enabled flag, not a style. The mask comes out plain black: neither greying
  // nor the dsSelected style still set on the list alters it.
  list.Draw(paper.Canvas(), 0, 0, 0, false);
  EXPECT_EQ(paper.At(0), clBlack);
}

TEST(ImageListTest, OutOfRangeAndSizeChangesDrawNothing) {
  TImageList list(nullptr);
  MakeDots(list, {0xFFFF0000, 0xFFFF0000});
  TPaper paper(3, clBlue);
  // With two pictures the valid indexes are 0 and 1, so -1 and 2 are the nearest misses; the int
  // limits catch arithmetic that would overflow.
  for (int index : {-1, 2, INT_MAX, INT_MIN}) list.Draw(paper.Canvas(), 0, 0, index);
  list.Draw(paper.Canvas(), INT_MAX, INT_MIN, 0);
  list.Draw(paper.Canvas(), INT_MIN, 0, 0);
  list.Draw(nullptr, 0, 0, 0);
  EXPECT_EQ(paper.At(0), clBlue);

  list.SetHeight(-3);  // a new size empties the list; a negative one keeps it empty
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Height(), -3);
  list.Draw(paper.Canvas(), 0, 0, 0);
  EXPECT_EQ(paper.At(0), clBlue);
}

TEST(ImageListTest, PicturesRoundTripThroughTheFormText) {
  TOwned<TDataModule> root(new TDataModule(nullptr));
  root->SetName("Module1");
  // Owned by the module, which frees it, so the list needs no delete. The name is what
  // FindComponent looks for after reading.
  auto* list = new TImageList(root.get());
  list->SetName("ImageList1");
  list->SetBkColor(clBtnFace);
  // Opaque, partly clear and fully clear dots show whether alpha survives the trip through the
  // text.
  MakeDots(*list, {qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 51), qRgba(9, 9, 9, 0)});
  const std::string text = WriteComponentText(root.get());
  EXPECT_NE(text.find("Bitmap = {"), std::string::npos) << text;
  EXPECT_NE(text.find("BkColor = clBtnFace"), std::string::npos) << text;

  TOwned<TComponent> read(CreateComponentFromText(text, nullptr));
  auto* loaded = As<TImageList>(read->FindComponent("ImageList1"));
  ASSERT_NE(loaded, nullptr);
  // A width of 1 instead of the default 16 shows that the size came through the text as well; the
  // strip could not be cut into three pictures without it.
  EXPECT_EQ(loaded->Width(), 1);
  EXPECT_EQ(loaded->Count(), 3);
  EXPECT_EQ(loaded->Bitmap(), list->Bitmap());
  TPaper before(3, clRed), after(3, clRed);
  for (int i = 0; i < 3; ++i) {
    list->Draw(before.Canvas(), i, 0, i, dsTransparent, itImage);
    loaded->Draw(after.Canvas(), i, 0, i, dsTransparent, itImage);
    EXPECT_EQ(after.At(i), before.At(i)) << i;
  }

  // An empty list has no strip bytes and leaves the property out of the text altogether.
  TImageList empty(nullptr);
  EXPECT_TRUE(empty.Bitmap().empty());
  EXPECT_EQ(WriteComponentText(&empty).find("Bitmap"), std::string::npos);
}

TEST(ImageListTest, StripsOfTheWrongShapeAreRejected) {
  TImageList source(nullptr);
  MakeDots(source, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
  const std::vector<uint8_t> strip = source.Bitmap();
  struct Case {
    int width, height;
  };
  // The strip is 3 x 1. Width 2 does not divide 3, height 2 does not match 1, and a zero or
  // negative width cannot cut pictures at all.
  for (const Case& c : {Case{2, 1}, Case{1, 2}, Case{0, 1}, Case{-1, 1}}) {
    TImageList list(nullptr);
    list.SetWidth(c.width);
    list.SetHeight(c.height);
    EXPECT_THROW(list.SetBitmap(strip), EInvalidGraphic) << c.width << "x" << c.height;
  }
  TImageList list(nullptr);
  list.SetWidth(1);
  list.SetHeight(1);
  // Bytes that are no picture raise the same exception, and the list still accepts a proper strip
  // afterwards.
  EXPECT_THROW(list.SetBitmap({1, 2, 3}), EInvalidGraphic);
  list.SetBitmap(strip);
  EXPECT_EQ(list.Count(), 3);
  // Empty bytes are valid input: they clear the list instead of throwing, matching what an empty
  // list gives from Bitmap.
  list.SetBitmap({});
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
