// Item painting, checked on a bitmap canvas: background, image column,
// selection frame, images, check marks, separator, caption and shortcut.

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "component/KelvMenu3.h"
#include "vcl/Menus.h"

namespace {

// Canvas areas that painting must leave alone keep this colour. The colours in this list all
// differ, so finding one on the bitmap identifies the part that painted it.
constexpr TColor kUntouched = RGB(1, 2, 3);
constexpr TColor kBack = RGB(240, 240, 200);
constexpr TColor kMenuBar = RGB(200, 220, 240);
constexpr TColor kImageBack = RGB(230, 200, 160);
constexpr TColor kSelectedBack = RGB(180, 210, 250);
constexpr TColor kSelectedBorder = RGB(20, 60, 140);
constexpr TColor kLine = RGB(150, 120, 90);
constexpr TColor kText = RGB(0, 0, 0);
constexpr TColor kSelectedText = RGB(0, 0, 160);
constexpr TColor kDisableText = RGB(128, 128, 128);
constexpr TColor kCheck = RGB(200, 0, 0);
constexpr TColor kSelectedCheck = RGB(0, 150, 0);
// The opaque pictures of the image lists, by index, and of an item's own bitmap.
constexpr TColor kPicture[] = {RGB(250, 0, 120), RGB(0, 120, 250)};
// These stand in for the normal pictures of the same index when an item is disabled and the two
// lists are paired.
constexpr TColor kDisabledPicture[] = {RGB(90, 90, 90), RGB(60, 60, 60)};
constexpr TColor kBitmapInk = RGB(10, 140, 10);
constexpr TColor kBitmapKey = RGB(254, 0, 254);

constexpr int kImageSize = 16;
// Most items are painted here, with a 16 x 16 list: the image cell is 18 wide
// (shadows are off unless a test turns them on).
constexpr TRect kItem{10, 5, 110, 29};
// The 16 pixels of the image plus 2.
constexpr int kCell = 18;

TRect Intersect(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}
// Right and Bottom lie outside the rectangle, as in the platform's own rectangles; the loops and
// expected bounds below rely on the same rule.
bool Contains(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

// One image of Size x Size per colour, opaque.
void AddPictures(TCustomImageList* list, std::initializer_list<TColor> colors) {
  // The pictures sit side by side in one strip, which the list cuts into pieces of its own size.
  // The list must therefore be 16 x 16 when this is called.
  TBitmap strip;
  strip.SetSize(kImageSize * static_cast<int>(colors.size()), kImageSize);
  int left = 0;
  for (TColor color : colors) {
    strip.Canvas()->Brush()->SetColor(color);
    strip.Canvas()->FillRect(Rect(left, 0, left + kImageSize, kImageSize));
    left += kImageSize;
  }
  // Without a mask the pictures are opaque, which lets tests look for their exact colours.
  list->Add(&strip, nullptr);
}

// Items are painted straight onto a bitmap without opening a menu. Googletest builds a new object
// for each test, so settings and handlers don't carry over between tests, but they do between the
// rows of one test.
class PaintTest : public testing::Test {
 protected:
  void SetUp() override {
    // The system colours are shared by the whole process, so they are pinned here for repeatable
    // results and released again in TearDown.
    SetSystemColors(ClassicSystemColors());
    SetRightToLeftSupported(true);
    menu->SetBackColor(kBack);
    menu->SetMenuBarColor(kMenuBar);
    menu->SetImageBackColor(kImageBack);
    menu->SetSelectedBackColor(kSelectedBack);
    menu->SetSelectedBorderColor(kSelectedBorder);
    menu->SetLineColor(kLine);
    menu->SetTextColor(kText);
    menu->SetSelectedTextColor(kSelectedText);
    menu->SetDisableTextColor(kDisableText);
    menu->SetCheckColor(kCheck);
    menu->SetSelectedCheckColor(kSelectedCheck);
    menu->SetShadowColor(clBlack);
    // With the shadow on, the cell would be 19 wide instead of kCell, and the positions worked out
    // in the tests would be off.
    menu->SetShowImageShadow(false);
    menu->Font()->SetName("DejaVu Sans");
    menu->Font()->SetHeight(-13);
    AddPictures(images, {kPicture[0], kPicture[1]});
    AddPictures(disabledImages, {kDisabledPicture[0], kDisabledPicture[1]});
    // The bare menu gets no list on purpose, and the mirrored one receives its list in
    // AddMirroredItem.
    popup->SetImages(images);
    mainMenu->SetImages(images);
    // The bitmap leaves 10 pixels beside kItem and 5 above and below it, so that painting outside
    // the item can be seen.
    Clear(120, 34);
  }
  void TearDown() override { SetSystemColors(std::nullopt); }

  void Clear(int width, int height) {
    bitmap.SetSize(width, height);
    // Painting can leave the brush at bsClear, which fills nothing, so the style must be solid
    // again before the fill.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(kUntouched);
    canvas->FillRect(canvas->ClipRect());
  }

  // The owner keeps the item until the test ends, so a test may add many items to one menu and
  // paint them in turn. An index of -1 means no list image.
  TMenuItem* AddItem(TMenu* to, const std::string& caption, int imageIndex = -1) {
    auto* item = new TMenuItem(owner.get());
    item->SetCaption(caption);
    item->SetImageIndex(imageIndex);
    to->Items()->Add(item);
    return item;
  }
  // A popup item in right-to-left layout.
  TMenuItem* AddMirroredItem(const std::string& caption, int imageIndex = -1) {
    mirrored->SetBiDiMode(bdRightToLeft);
    mirrored->SetImages(images);
    return AddItem(mirrored, caption, imageIndex);
  }
  // Tells the menu to take a disabled item's picture from disabledImages wherever the normal one
  // would come from images.
  void Pair() {
    auto* pair = static_cast<TKelvDisabledImagesLinker*>(menu->DisabledImages()->Add());
    pair->SetImageList(images);
    pair->SetDisabledImageList(disabledImages);
  }
  // A 10 x 10 picture in kBitmapInk whose lower-left pixel, the transparent colour, is kBitmapKey.
  void GiveBitmap(TMenuItem* item) {
    TBitmap picture;
    picture.SetSize(10, 10);
    picture.Canvas()->Brush()->SetColor(kBitmapInk);
    picture.Canvas()->FillRect(picture.Canvas()->ClipRect());
    picture.Canvas()->SetPixels(0, 9, kBitmapKey);
    item->SetBitmap(&picture);
  }
  void SetCellWidth(int width) {
    // The handler overrides the width and leaves the height as computed. It stays in force for
    // later paints until a test sets another one or clears it.
    menu->SetOnMeasureImageBack(
        TKelvMenuMeasureImageBack(nullptr, [width](TObject*, TCanvas*, int& w, int&) { w = width; }, "Cell"));
  }

  void Paint(TMenuItem* item, bool selected = false, TRect r = kItem) {
    menu->DrawMenuItem(item, canvas, r, selected);
  }
  TColor Pixel(int x, int y) const { return canvas->Pixels(x, y); }
  // The smallest rectangle holding every pixel of that colour; empty when there is none.
  TRect BoundsOf(TColor color) const {
    // Starting from an inside-out rectangle, the first match sets all four sides and later ones
    // widen them. A Left still at INT_MAX means that nothing matched. Right and Bottom get 1 added
    // because they lie outside.
    TRect bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x)
        if (Pixel(x, y) == color)
          bounds = {std::min(bounds.Left, x), std::min(bounds.Top, y), std::max(bounds.Right, x + 1),
                    std::max(bounds.Bottom, y + 1)};
    return bounds.Left == INT_MAX ? TRect{} : bounds;
  }
  // What a list paints for one of its opaque pictures in a style, over a background.
  static TColor Rendered(TCustomImageList* list, int index, TDrawingStyle style, bool enabled, TColor background) {
    // Draws the picture alone on a scratch bitmap, so a test can expect whatever colour the list
    // itself produces for a style. The pictures are flat, so the centre pixel speaks for the whole
    // image.
    TBitmap probe;
    probe.SetSize(kImageSize, kImageSize);
    probe.Canvas()->Brush()->SetColor(background);
    probe.Canvas()->FillRect(probe.Canvas()->ClipRect());
    list->Draw(probe.Canvas(), 0, 0, index, style, list->ImageType(), enabled);
    return probe.Canvas()->Pixels(kImageSize / 2, kImageSize / 2);
  }

  // Must come first: the components below take it as their owner while the members are
  // initialised. In the same way bitmap has to precede canvas.
  TOwned<TDataModule> owner{new TDataModule(nullptr)};
  TKelvMenu* menu = new TKelvMenu(owner.get());
  TImageList* images = new TImageList(owner.get());
  TImageList* disabledImages = new TImageList(owner.get());
  TPopupMenu* popup = new TPopupMenu(owner.get());
  TPopupMenu* bare = new TPopupMenu(owner.get());  // no image list anywhere
  TPopupMenu* mirrored = new TPopupMenu(owner.get());
  TMainMenu* mainMenu = new TMainMenu(owner.get());
  TBitmap bitmap;
  TCanvas* canvas = bitmap.Canvas();
};

// ---------------------------------------------------------------------------
// Background, image column and selection frame.

TEST_F(PaintTest, BackgroundAndImageColumnFillTheItemOnly) {
  // With a list the column is 18 wide. Without one it takes the item's height, 29 - 5 = 24, and so
  // ends at 34. Right to left it is measured back from the right edge, 110.
  struct TCase {
    const char* Name;
    TMenuItem* Item;
    TColor Background;
    TRect Column;  // empty for none
  } const cases[] = {
      {"drop-down item", AddItem(popup, ""), kBack, {10, 5, 10 + kCell, 29}},
      {"right to left", AddMirroredItem(""), kBack, {110 - kCell, 5, 110, 29}},
      {"no image list: column as wide as the item is high", AddItem(bare, ""), kBack, {10, 5, 34, 29}},
      {"menu-bar item without an image: no column", AddItem(mainMenu, ""), kMenuBar, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Clear(120, 34);
    Paint(c.Item);
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) {
        // The whole bitmap is checked, so painting one pixel beyond the item fails as surely as a
        // wrong colour inside it.
        const TColor expected = !Contains(kItem, x, y) ? kUntouched
                                : Contains(c.Column, x, y) ? kImageBack
                                                           : c.Background;
        ASSERT_EQ(Pixel(x, y), expected) << x << "," << y;
      }
  }
}

TEST_F(PaintTest, SelectionFrameCoversTheWholeItemImageColumnIncluded) {
  TMenuItem* item = AddItem(popup, "");
  item->SetEnabled(false);  // a disabled item is framed like any other
  menu->SetSelectionShape(ssRect);
  Paint(item, true);
  for (int y = kItem.Top; y < kItem.Bottom; ++y)
    for (int x = kItem.Left; x < kItem.Right; ++x) {
      const bool edge = x == kItem.Left || x == kItem.Right - 1 || y == kItem.Top || y == kItem.Bottom - 1;
      ASSERT_EQ(Pixel(x, y), edge ? kSelectedBorder : kSelectedBack) << x << "," << y;
    }
  // The first pixel to the right of the item: the frame's last column is Right - 1.
  EXPECT_EQ(Pixel(kItem.Right, kItem.Top), kUntouched);

  menu->SetSelectionShape(ssRoundRect);
  menu->SetCurvatureX(8);
  menu->SetCurvatureY(8);
  // Painted over the square frame without clearing. The item's own background has to wipe the old
  // corners, or the checks below would find the border colour there.
  Paint(item, true);
  // The rounded corners leave the background painted before the frame.
  EXPECT_EQ(Pixel(kItem.Left, kItem.Top), kImageBack);
  // The top-left corner lies in the image column and the bottom-right one beside it, hence two
  // different backgrounds.
  EXPECT_EQ(Pixel(kItem.Right - 1, kItem.Bottom - 1), kBack);
  EXPECT_EQ(Pixel(60, kItem.Top), kSelectedBorder);
  EXPECT_EQ(Pixel(kItem.Left, 17), kSelectedBorder);
  EXPECT_EQ(Pixel(kItem.Left + 1, 17), kSelectedBack);
  EXPECT_EQ(Pixel(60, 17), kSelectedBack);
}

// ---------------------------------------------------------------------------
// Images.

TEST_F(PaintTest, ListImageIsPlacedByThePositionRuleInBothLayouts) {
  // Centred, the image starts at 10 + (18 - 16) / 2 = 11 and 5 + (24 - 16) / 2 = 9. Uncentred, the
  // offsets count from the cell's corner, 10 + 3 = 13 and 5 + 2 = 7. Right to left the cell starts
  // at 110 - 21 = 89, so X is 92. The two axes are independent of one another.
  struct TCase {
    const char* Name;
    bool Mirrored, CenterX, CenterY;
    int PosX, PosY;
    int X, Y;
  } const cases[] = {
      // Centred: in the 18-pixel column and the 24-pixel item height.
      {"centred", false, true, true, 0, 0, 11, 9},
      {"centred, right to left", true, true, true, 0, 0, 110 - (16 + 18) / 2, 9},
      // Uncentred: the offsets also widen the cell to 21.
      {"offsets", false, false, false, 3, 2, 13, 7},
      {"offsets, right to left: from the column's left edge", true, false, false, 3, 2, 110 - 21 + 3, 7},
      {"only X uncentred", false, false, true, 3, 2, 13, 9},
      {"only Y uncentred, right to left", true, true, false, 3, 2, 93, 7},
  };
  // Cell widths that leave an odd difference to the image: halves truncate toward zero.
  const struct {
    const char* Name;
    bool Mirrored;
    // Left to right, a cell of 13 gives (13 - 16) / 2 = -1, where rounding down would give -2.
    // Right to left the halved sum is subtracted from the edge: (16 + 19) / 2 = 17 and (16 + 13) /
    // 2 = 14.
    int CellWidth, X;
  } odd[] = {
      {"cell 19", false, 19, 10 + 1},
      {"cell 19, right to left", true, 19, 110 - 17},
      {"cell 13, narrower than the image", false, 13, 10 - 1},
      {"cell 13, right to left", true, 13, 110 - 14},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    menu->SetCenterImageX(c.CenterX);
    menu->SetCenterImageY(c.CenterY);
    menu->SetImagePosX(c.PosX);
    menu->SetImagePosY(c.PosY);
    Clear(120, 34);
    // Picture 1 rather than 0, so that a wrong cut of the strip or an ignored index would show as
    // a missing colour.
    Paint(c.Mirrored ? AddMirroredItem("", 1) : AddItem(popup, "", 1));
    EXPECT_EQ(BoundsOf(kPicture[1]), Bounds(c.X, c.Y, kImageSize, kImageSize));
  }
  // The table above ends with the vertical centring off, and the odd widths are worked out for
  // centred images.
  menu->SetCenterImageX(true);
  menu->SetCenterImageY(true);
  for (const auto& c : odd) {
    SCOPED_TRACE(c.Name);
    SetCellWidth(c.CellWidth);
    Clear(120, 34);
    Paint(c.Mirrored ? AddMirroredItem("", 1) : AddItem(popup, "", 1));
    EXPECT_EQ(BoundsOf(kPicture[1]), Bounds(c.X, 9, kImageSize, kImageSize));
  }
}

TEST_F(PaintTest, DisabledItemShowsThePairedPictureOrTheListsGreyedRendering) {
  TMenuItem* item = AddItem(popup, "", 0);
  item->SetEnabled(false);
  const TColor greyed = Rendered(images, 0, dsTransparent, false, kImageBack);
  // If the list's greyed rendering looked like the normal picture, the check below could not tell
  // the two apart.
  ASSERT_NE(greyed, kPicture[0]);
  Paint(item);
  EXPECT_EQ(Pixel(11 + 8, 9 + 8), greyed);

  Pair();
  // The same item is painted again: the pair takes effect at the next paint, without setting the
  // item up anew.
  Paint(item);
  EXPECT_EQ(BoundsOf(kDisabledPicture[0]), Bounds(11, 9, kImageSize, kImageSize));

  // The pair's picture is placed by the normal list's size.
  disabledImages->SetWidth(8);
  disabledImages->SetHeight(8);
  TBitmap small;
  small.SetSize(8, 8);
  small.Canvas()->Brush()->SetColor(kDisabledPicture[1]);
  small.Canvas()->FillRect(small.Canvas()->ClipRect());
  // Changing the list's size has emptied it, so this picture becomes index 0, the one the item
  // asks for.
  disabledImages->Add(&small, nullptr);
  Paint(item);
  // Centring by its own 8 pixels would put the picture at 15, 13. It lies at 11, 9, where a
  // 16-pixel image of the normal list starts.
  EXPECT_EQ(BoundsOf(kDisabledPicture[1]), Bounds(11, 9, 8, 8));
}

TEST_F(PaintTest, HighlightedListImageIsDrawnInTheSelectedDrawingStyle) {
  // The setting takes effect for a highlighted item alone; otherwise the image is drawn with
  // dsTransparent whatever the setting says.
  struct TCase {
    bool Selected;
    TDrawingStyle Setting, Drawn;
  } const cases[] = {
      {false, dsSelected, dsTransparent},
      {true, dsSelected, dsSelected},
      {true, dsFocus, dsFocus},
      {true, dsTransparent, dsTransparent},
  };
  TMenuItem* item = AddItem(popup, "", 0);
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "selected " << c.Selected << ", style " << c.Setting);
    menu->SetSelectedDrawingStyle(c.Setting);
    Paint(item, c.Selected);
    // A style may blend the picture with what lies under it, so the expected colour has to be
    // rendered over the background the item really has at that moment.
    const TColor background = c.Selected ? kSelectedBack : kImageBack;
    EXPECT_EQ(Pixel(11 + 8, 9 + 8), Rendered(images, 0, c.Drawn, true, background));
  }
}

TEST_F(PaintTest, ItemBitmapIsDrawnTransparentWhereNoListImageIs) {
  // The 10-pixel bitmap is centred in its column: 10 + (24 - 10) / 2 = 17 without a list and 10 +
  // (18 - 10) / 2 = 14 with one. The row is 5 + (24 - 10) / 2 = 12 in both cases.
  struct TCase {
    const char* Name;
    TMenuItem* Item;
    std::optional<TRect> Picture;  // where the bitmap's ink lands
  } const cases[] = {
      // No list: the column is as wide as the item is high (24).
      {"no list", AddItem(bare, ""), Bounds(10 + (24 - 10) / 2, 12, 10, 10)},
      {"index beyond the list", AddItem(popup, "", 7), Bounds(10 + (18 - 10) / 2, 12, 10, 10)},
      {"index -1", AddItem(popup, "", -1), Bounds(14, 12, 10, 10)},
      {"index -2 counts as a list image: nothing drawn", AddItem(popup, "", -2), std::nullopt},
      {"list image wins", AddItem(popup, "", 0), std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    GiveBitmap(c.Item);
    Clear(120, 34);
    Paint(c.Item);
    if (!c.Picture) {
      // For index -2 neither picture appears: it counts as a list image, which shuts out the
      // bitmap, yet the list has nothing to draw for it.
      EXPECT_EQ(BoundsOf(kBitmapInk), TRect{});
      continue;
    }
    // The transparent corner pixel doesn't shrink these bounds, because the rest of its row and
    // column still carries ink.
    EXPECT_EQ(BoundsOf(kBitmapInk), *c.Picture);
    // The bitmap's lower-left pixel, where GiveBitmap put the key colour.
    EXPECT_EQ(Pixel(c.Picture->Left, c.Picture->Bottom - 1), kImageBack) << "the transparent colour shows through";
  }
}

TEST_F(PaintTest, ItemBitmapLooksTheSameInEveryStateAndNeedsNoColumn) {
  TMenuItem* item = AddItem(bare, "");
  GiveBitmap(item);
  item->SetEnabled(false);
  Paint(item, true);
  // Disabled and highlighted at once, the bitmap keeps its plain ink colour: unlike list images it
  // is neither greyed nor drawn in a selected style.
  EXPECT_EQ(BoundsOf(kBitmapInk), Bounds(17, 12, 10, 10));

  // A width of 0 removes the column but not the bitmap, which is centred about the item's left
  // edge: (0 - 10) / 2 = -5 puts half of it outside the item.
  SetCellWidth(0);
  Clear(120, 34);
  Paint(item);
  EXPECT_EQ(BoundsOf(kImageBack), TRect{});
  EXPECT_EQ(BoundsOf(kBitmapInk), Bounds(10 - 5, 12, 10, 10)) << "placed with a cell width of 0";

  // A list image needs the column.
  Clear(120, 34);
  Paint(AddItem(popup, "", 0));
  EXPECT_EQ(BoundsOf(kPicture[0]), TRect{});
  // The background fills the whole item, so neither a column nor the picture has been painted.
  EXPECT_EQ(BoundsOf(kBack), kItem);
}

TEST_F(PaintTest, ShadowIsLaidUnderEachImageAndCoveredByIt) {
  struct TCase {
    const char* Name;
    bool Bitmap, Disabled;
  } const cases[] = {{"list image", false, false}, {"paired disabled image", false, true}, {"item bitmap", true, false}};
  // The pair matters for the disabled row alone; the enabled items go on using their own pictures.
  Pair();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMenuItem* item = c.Bitmap ? AddItem(bare, "") : AddItem(popup, "", 0);
    if (c.Bitmap) GiveBitmap(item);
    item->SetEnabled(!c.Disabled);
    const TColor ink = c.Bitmap ? kBitmapInk : c.Disabled ? kDisabledPicture[0] : kPicture[0];
    for (bool shadow : {false, true}) {
      menu->SetShowImageShadow(shadow);
      Clear(120, 34);
      Paint(item);
      // Found from the pixels rather than computed, because turning the shadow on also changes the
      // cell size the image is placed by.
      const TRect picture = BoundsOf(ink);
      ASSERT_FALSE(picture.IsEmpty());
      // The shadow's corner pixel lies one pixel right of and below the picture's.
      const TColor corner = Pixel(picture.Right, picture.Bottom);
      if (shadow)
        EXPECT_LT(corner & 0xFF, kImageBack & 0xFF);
      else
        EXPECT_EQ(corner, kImageBack);
      // The shadow also reaches this pixel, so finding the picture's ink here proves that the
      // image is painted after it.
      EXPECT_EQ(Pixel(picture.Right - 1, picture.Bottom - 1), ink);
    }
  }
}

// ---------------------------------------------------------------------------
// Check marks.

// The glyph's rows from its top row, over column offsets -5 .. +5 from its
// centre column, left-to-right layout.
const char* const kGlyph[] = {
    ".##.##.....",
    "..##.##....",
    "...##.##...",
    "....##.##..",
    "...##.##...",
    "..##.##....",
    ".##.##.....",
};

TEST_F(PaintTest, CheckGlyphIsTwoChevronsPixelForPixelInBothLayouts) {
  // The glyph's centre column is the cell's left edge plus half its width, or right to left the
  // right edge minus it; half of 19 truncates to 9. With a cell width of 0 the mark straddles the
  // item's edge and is painted partly outside.
  struct TCase {
    const char* Name;
    bool Mirrored;
    std::optional<int> CellWidth;
    int Centre;
  } const cases[] = {
      {"left to right", false, std::nullopt, 10 + kCell / 2},
      {"right to left: mirrored", true, std::nullopt, 110 - kCell / 2},
      {"cell width 0", false, 0, 10},
      {"cell width 0, right to left", true, 0, 110},
      {"odd cell width", false, 19, 10 + 9},
  };
  // The glyph is seven rows high, so its top lies three rows above the middle: 17 - 3 = 14.
  const int top = (kItem.Top + kItem.Bottom) / 2 - 3;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A width set here stays for the rows that follow, so the rows that rely on the list's own
    // cell have to come first in the table.
    if (c.CellWidth) SetCellWidth(*c.CellWidth);
    TMenuItem* item = c.Mirrored ? AddMirroredItem("") : AddItem(popup, "");
    item->SetChecked(true);
    Clear(130, 34);
    Paint(item);
    // The loops reach two pixels beyond the glyph on all four sides, so stray ink around it fails
    // as well.
    for (int row = -2; row < 9; ++row)
      for (int offset = -7; offset <= 7; ++offset) {
        const int column = c.Mirrored ? -offset : offset;  // the mirror about the centre column
        // The range tests also protect the index: a glyph row holds eleven characters, columns -5
        // to 5. Mirrored, offset 4 reads column -4, the second character.
        const bool ink = row >= 0 && row < 7 && std::abs(column) <= 5 && kGlyph[row][column + 5] == '#';
        const TColor pixel = Pixel(c.Centre + offset, top + row);
        EXPECT_EQ(pixel == kText, ink) << "offset " << offset << ", row " << row;
      }
  }
}

TEST_F(PaintTest, CheckGlyphColourFollowsTheItemsState) {
  struct TCase {
    // Disabled takes precedence over highlighted: the last two rows expect the same colour.
    bool Enabled, Selected;
    TColor Color;
  } const cases[] = {
      {true, false, kText}, {true, true, kSelectedText}, {false, false, kDisableText}, {false, true, kDisableText}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "enabled " << c.Enabled << ", selected " << c.Selected);
    TMenuItem* item = AddItem(popup, "");
    item->SetChecked(true);
    item->SetEnabled(c.Enabled);
    Clear(120, 34);
    Paint(item, c.Selected);
    const int centre = 10 + kCell / 2;
    const int top = (kItem.Top + kItem.Bottom) / 2 - 3;
    // The ink covers columns -4 to +3 about the centre, so the exclusive right edge is centre + 4.
    EXPECT_EQ(BoundsOf(c.Color), Rect(centre - 4, top, centre + 4, top + 7));
  }
}

TEST_F(PaintTest, CheckedItemWithAnImageGetsAFrameRoundTheImageColumn) {
  // With an image the mark is a frame in the check colours, not the glyph in the text colours, and
  // being disabled doesn't change its colour.
  struct TCase {
    const char* Name;
    bool Mirrored, Enabled, Selected;
    TColor Color;
  } const cases[] = {
      {"left to right", false, true, false, kCheck},
      {"highlighted", false, true, true, kSelectedCheck},
      {"disabled keeps the check colour", false, false, false, kCheck},
      {"right to left", true, true, false, kCheck},
  };
  menu->SetSelectionShape(ssRect);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMenuItem* item = c.Mirrored ? AddMirroredItem("", 0) : AddItem(popup, "", 0);
    item->SetChecked(true);
    item->SetEnabled(c.Enabled);
    Clear(120, 34);
    Paint(item, c.Selected);
    const TRect column = c.Mirrored ? Rect(110 - kCell, 5, 110, 29) : Rect(10, 5, 10 + kCell, 29);
    EXPECT_EQ(BoundsOf(c.Color), column);
    for (int y = column.Top; y < column.Bottom; ++y)
      for (int x = column.Left; x < column.Right; ++x) {
        const bool edge = x == column.Left || x == column.Right - 1 || y == column.Top || y == column.Bottom - 1;
        // Just the edge is compared here; the inside holds the image and the background and is
        // sampled at one point below.
        if (edge) ASSERT_EQ(Pixel(x, y), c.Color) << x << "," << y;
      }
    // The image starts at 93 or 11, as worked out for centred images, and its middle lies 8 pixels
    // further on.
    const int imageCentre = c.Mirrored ? 93 + 8 : 11 + 8;
    const TDrawingStyle style = c.Selected ? dsSelected : dsTransparent;
    EXPECT_EQ(Pixel(imageCentre, 9 + 8),
              Rendered(images, 0, style, c.Enabled, c.Selected ? kSelectedBack : kImageBack))
        << "the frame leaves the image";
    // A clear brush is what lets the frame be drawn over the image without filling it. Code that
    // paints on this canvas next finds that brush.
    EXPECT_EQ(canvas->Brush()->Style(), bsClear);
  }

  menu->SetSelectionShape(ssRoundRect);
  TMenuItem* item = AddItem(popup, "", 0);
  item->SetChecked(true);
  Paint(item);
  // The column's background shows outside the rounded frame, while the middle of the left edge
  // carries the check colour.
  EXPECT_EQ(Pixel(10, 5), kImageBack) << "rounded corner";
  EXPECT_EQ(Pixel(10, 17), kCheck);
}

struct TCheckMarkCall {
  int Calls = 0;
  TObject* Sender = nullptr;
  TCanvas* Canvas = nullptr;
  TRect Rect;
  // Starts as true, so that a false seen afterwards must have been passed in by the caller and not
  // left over from here.
  bool DrawDefaultOnEntry = true;
  TColor ImagePixel = 0;  // what the canvas shows at the image's centre during the call
};

TEST_F(PaintTest, OnDrawCheckMarkFollowsItsContract) {
  struct TCase {
    const char* Name;
    // Custom is the menu's switch, Assigned whether a handler exists, Checked the item's state.
    // The handler runs when all three are true.
    bool Custom, Assigned, Checked;
    bool SetDrawDefault;
    int Calls;
    // Whether the built-in mark appears. It is also the fallback when the switch is on but no
    // handler is assigned.
    bool Glyph;
  } const cases[] = {
      {"not custom: never called", false, true, true, true, 0, true},
      {"handler paints alone", true, true, true, false, 1, false},
      {"handler asks for the built-in mark", true, true, true, true, 1, true},
      {"unchecked: never called", true, true, false, true, 0, false},
      {"custom without a handler: built-in mark", true, false, true, false, 0, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCheckMarkCall call;
    menu->SetCustomCheckMark(c.Custom);
    // The lambda refers to variables of this row, so it is valid for this pass of the loop; the
    // next pass replaces it before it paints.
    menu->SetOnDrawCheckMark(
        c.Assigned ? TKelvMenuDrawCheckMark(nullptr,
                                            [&call, &c](TObject*, TCanvas*, TRect, bool& drawDefault) {
                                              ++call.Calls;
                                              call.DrawDefaultOnEntry = drawDefault;
                                              if (c.SetDrawDefault) drawDefault = true;
                                            },
                                            "Handler")
                   : TKelvMenuDrawCheckMark());
    TMenuItem* item = AddItem(popup, "");
    item->SetChecked(c.Checked);
    Clear(120, 34);
    Paint(item);
    EXPECT_EQ(call.Calls, c.Calls);
    // The flag arrives as false, so a handler that does nothing suppresses the built-in mark and
    // one that wants it has to say so.
    if (call.Calls) EXPECT_FALSE(call.DrawDefaultOnEntry);
    // The caption is empty, so pixels in the text colour can come from the glyph alone.
    EXPECT_EQ(BoundsOf(kText) != TRect{}, c.Glyph);
  }
}

TEST_F(PaintTest, OnDrawCheckMarkGetsTheItemCanvasAndImageCellAfterTheImage) {
  struct TCase {
    bool Mirrored;
    TRect Cell;
  } const cases[] = {{false, {10, 5, 10 + kCell, 29}}, {true, {110 - kCell, 5, 110, 29}}};
  menu->SetCustomCheckMark(true);
  menu->SetSelectionShape(ssRect);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Mirrored ? "right to left" : "left to right");
    TCheckMarkCall call;
    const int imageCentreX = c.Mirrored ? 93 + 8 : 11 + 8;
    menu->SetOnDrawCheckMark(TKelvMenuDrawCheckMark(
        nullptr,
        [&](TObject* sender, TCanvas* acanvas, TRect r, bool& drawDefault) {
          ++call.Calls;
          call.Sender = sender;
          call.Canvas = acanvas;
          call.Rect = r;
          // Read during the call, because afterwards the pixel would show the image no matter
          // which of the two had been painted first.
          call.ImagePixel = acanvas->Pixels(imageCentreX, 9 + 8);
          // Asking for the built-in mark as well lets the last check below show that it covers the
          // same cell the handler was given.
          drawDefault = true;
        },
        "Handler"));
    TMenuItem* item = c.Mirrored ? AddMirroredItem("", 0) : AddItem(popup, "", 0);
    item->SetChecked(true);
    Clear(120, 34);
    Paint(item);
    ASSERT_EQ(call.Calls, 1);
    EXPECT_EQ(call.Sender, item);
    EXPECT_EQ(call.Canvas, canvas);
    EXPECT_EQ(call.Rect, c.Cell);
    EXPECT_EQ(call.ImagePixel, kPicture[0]);
    EXPECT_EQ(BoundsOf(kCheck), c.Cell) << "the built-in frame follows";
  }
}

// ---------------------------------------------------------------------------
// Separator.

// The line is stroked on a canvas shared with whatever lies beside the item, so
// the pixels it paints outside the item show.
TEST_F(PaintTest, SeparatorLineLiesOnTheHalvedEdgesRowAndOverhangsToTheLeftRightToLeft) {
  auto* mirroredBar = new TMainMenu(owner.get());
  mirroredBar->SetBiDiMode(bdRightToLeft);
  // Top and bottom are halved before they are added: 5 / 2 + 13 / 2 = 2 + 6 = 8, although (5 + 13)
  // / 2 is 9. Left to right the stroke starts at 20 + 18 + 6 = 44 and ends before 120. Right to
  // left it starts at 20 - 12 = 8 and ends before 120 - 18 - 6 = 96.
  struct TCase {
    const char* Name;
    bool Mirrored;
    // A large width puts the start beyond the end. With 100 the stroke runs from 126 down to 121
    // and leaves out its end point 120; with 110 right to left it runs from 8 down to 5 and leaves
    // out 4.
    int CellWidth;  // 0 keeps the list's cell
    TRect Item;
    int Row, First, Last;
  } const cases[] = {
      {"left to right", false, 0, {20, 4, 120, 14}, 2 + 7, 20 + kCell + 6, 119},
      {"odd top and bottom: one row above the middle", false, 0, {20, 5, 120, 13}, 2 + 6, 20 + kCell + 6, 119},
      {"right to left: 12 pixels left of the item", true, 0, {20, 4, 120, 14}, 9, 8, 120 - kCell - 7},
      {"right to left, odd edges", true, 0, {20, 5, 120, 13}, 8, 8, 120 - kCell - 7},
      // A cell wider than the item: the stroke runs leftward and stops short of T.Right.
      {"left to right, stroke runs leftward", false, 100, {20, 4, 120, 14}, 9, 121, 126},
      {"right to left, stroke runs leftward", true, 110, {20, 4, 120, 14}, 9, 5, 8},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.CellWidth) SetCellWidth(c.CellWidth);
    // Items start at 20 here instead of 10, which leaves room for the 12 pixels of overhang on the
    // left and the backward stroke on the right.
    Clear(130, 20);
    Paint(c.Mirrored ? AddMirroredItem("-") : AddItem(popup, "-"), false, c.Item);
    EXPECT_EQ(BoundsOf(kLine), Rect(c.First, c.Row, c.Last + 1, c.Row + 1));
    EXPECT_EQ(BoundsOf(kText), TRect{}) << "no caption";
    // Clears the width set for this row, so the next one starts from the list's own cell again.
    menu->SetOnMeasureImageBack({});
  }
  SCOPED_TRACE("right-to-left menu-bar item: no image column");
  Clear(130, 20);
  Paint(AddItem(mirroredBar, "-"), false, {20, 4, 60, 14});
  // Without a column the end point is 60 - 6 = 54, and the overhang of 12 pixels on the left
  // stays.
  EXPECT_EQ(BoundsOf(kLine), Rect(8, 9, 54, 10));
}

TEST_F(PaintTest, OnlyACaptionOfExactlyOneDashIsASeparator) {
  // A second dash or a blank on either side makes the caption ordinary text, so no line may
  // appear.
  for (const char* caption : {"--", "- ", " -"}) {
    SCOPED_TRACE(caption);
    Clear(120, 34);
    Paint(AddItem(popup, caption));
    EXPECT_EQ(BoundsOf(kLine), TRect{});
  }
}

// ---------------------------------------------------------------------------
// Caption and shortcut.

class TextTest : public PaintTest {
 protected:
  static constexpr TRect kTall{10, 5, 310, 65};
  // Halfway across kTall. Caption and shortcut must be short enough to stay on their own sides of
  // it in the fonts used.
  static constexpr int kSplit = 160;  // captions lie left of it, shortcuts right (and the other way mirrored)

  // Where a caption or a shortcut may show: the text area on the near or the far
  // side of kSplit, inside the item's frame.
  static TRect CaptionArea(bool mirrored) {
    // One pixel is left off at the item's edges and beside the column, so that a selection border
    // is not taken for text.
    return mirrored ? Rect(kSplit, kTall.Top + 1, kTall.Right - kCell - 1, kTall.Bottom - 1)
                    : Rect(kTall.Left + kCell + 1, kTall.Top + 1, kSplit, kTall.Bottom - 1);
  }
  static TRect ShortCutArea(bool mirrored) {
    return mirrored ? Rect(kTall.Left + 1, kTall.Top + 1, kSplit, kTall.Bottom - 1)
                    : Rect(kSplit, kTall.Top + 1, kTall.Right - 1, kTall.Bottom - 1);
  }
  // The rectangle of pixels in Area that differ from the background.
  TRect InkBounds(const TRect& area, TColor background = kBack) const {
    TRect bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x)
        if (Pixel(x, y) != background)
          bounds = {std::min(bounds.Left, x), std::min(bounds.Top, y), std::max(bounds.Right, x + 1),
                    std::max(bounds.Bottom, y + 1)};
    return bounds.Left == INT_MAX ? TRect{} : bounds;
  }
  struct TDrawnText {
    std::string Text;
    TRect Box;
    unsigned Flags;
  };
  // The platform's own text drawing of Texts on the item background in the
  // component's font: the reference for placement.
  TOwned<TBitmap> Reference(const std::vector<TDrawnText>& texts, bool bold = false) const {
    TOwned<TBitmap> reference(new TBitmap());
    reference->SetSize(bitmap.Width(), bitmap.Height());
    TCanvas* c = reference->Canvas();
    c->Brush()->SetColor(kBack);
    c->FillRect(c->ClipRect());
    // With a clear brush the text is drawn without a filled box behind it, which could cover a
    // neighbouring text.
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(menu->Font());
    // Has to follow Assign, which would overwrite the style with that of the menu's font.
    if (bold) c->Font()->SetStyle(fsBold);
    c->Font()->SetColor(kText);
    for (const TDrawnText& text : texts) DrawText(c->Handle(), text.Text, text.Box, text.Flags);
    return reference;
  }
  // Where Text's pixels appear when the platform draws it into Box.
  TRect ReferenceInk(const std::string& text, const TRect& box, unsigned flags, bool bold) const {
    // The search covers the whole reference bitmap, not an area, so text that runs beyond the
    // caption or shortcut side makes the comparison fail. The text must leave some ink, because
    // the bounds start inside out and are returned as they are.
    TOwned<TBitmap> reference = Reference({{text, box, flags}}, bold);
    TRect bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < reference->Height(); ++y)
      for (int x = 0; x < reference->Width(); ++x)
        if (reference->Canvas()->Pixels(x, y) != kBack)
          bounds = {std::min(bounds.Left, x), std::min(bounds.Top, y), std::max(bounds.Right, x + 1),
                    std::max(bounds.Bottom, y + 1)};
    return bounds;
  }
  bool SamePixels(TBitmap& a, TBitmap& b, const TRect& area) const {
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x)
        if (a.Canvas()->Pixels(x, y) != b.Canvas()->Pixels(x, y)) return false;
    return true;
  }
  // Measured with the menu's font on a canvas of its own, independent of the font that painting
  // left on the canvas under test.
  int LineHeight() const {
    TBitmap scratch;
    scratch.Canvas()->Font()->Assign(menu->Font());
    return scratch.Canvas()->TextHeight("Xg");
  }
};

TEST_F(TextTest, CaptionAndShortcutAreCentredBesideTheImageColumn) {
  struct TCase {
    const char* Name;
    std::string Caption;
    bool Mirrored, Default;
    // Carriage returns add lines here and a line feed by itself doesn't, so "Two\nlines" is
    // centred as one line even though a line feed follows the first word.
    int Lines;  // lines the caption block is centred as
  } const cases[] = {
      {"one line", "Open", false, false, 1},
      {"right to left", "Open", true, false, 1},
      {"default item: bold", "Open", false, true, 1},
      {"two lines", "Two\rlines", false, false, 2},
      {"two lines, right to left", "Two\rlines", true, false, 2},
      {"carriage return and line feed", "Two\r\nlines", false, false, 2},
      {"line feed alone counts no line", "Two\nlines", false, false, 1},
  };
  const TShortCut shortCut = scCtrl | 'O';
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMenuItem* item = c.Mirrored ? AddMirroredItem(c.Caption) : AddItem(popup, c.Caption);
    item->SetShortCut(shortCut);
    item->SetDefault(c.Default);
    Clear(320, 70);
    Paint(item, false, kTall);

    const int h = LineHeight();
    const int height = kTall.Bottom - kTall.Top;
    // The caption block is centred as a whole and the shortcut as a single line, so their tops
    // differ for two lines. With a line height of 16 the caption starts at 5 + (60 - 32) / 2 = 19
    // and the shortcut at 5 + (60 - 16) / 2 = 27.
    const int captionTop = kTall.Top + (height - c.Lines * h) / 2;
    const int shortCutTop = kTall.Top + (height - h) / 2;
    // The text rectangle leaves the image column and 6 pixels; the shortcut ends 13 pixels from the far edge.
    const TRect text = c.Mirrored ? Rect(kTall.Left, captionTop, kTall.Right - kCell - 6, kTall.Bottom)
                                  : Rect(kTall.Left + kCell + 6, captionTop, kTall.Right, kTall.Bottom);
    // Left to right the text spans 34 to 310 and the shortcut ends at 297. Right to left the text
    // spans 10 to 286 and the shortcut starts at 23.
    const TRect shortCutBox = c.Mirrored ? Rect(text.Left + 13, shortCutTop, text.Right, text.Bottom)
                                         : Rect(text.Left, shortCutTop, text.Right - 13, text.Bottom);
    // A default item is bold, so the reference must be bold as well, or the widths of the ink
    // would differ.
    const TRect captionInk = ReferenceInk(c.Caption, text, c.Mirrored ? DT_RIGHT : DT_LEFT, c.Default);
    const TRect shortCutInk =
        ReferenceInk(ShortCutToText(shortCut), shortCutBox, c.Mirrored ? DT_LEFT : DT_RIGHT, c.Default);

    EXPECT_EQ(InkBounds(CaptionArea(c.Mirrored)), captionInk);
    EXPECT_EQ(InkBounds(ShortCutArea(c.Mirrored)), shortCutInk);
    EXPECT_EQ(canvas->Font()->Style().Contains(fsBold), c.Default);
  }
}

TEST_F(TextTest, ShortCutZeroDrawsNoShortcutAndAnEmptyCaptionStillDrawsOne) {
  TMenuItem* item = AddItem(popup, "Open");
  Clear(320, 70);
  Paint(item, false, kTall);
  EXPECT_NE(InkBounds(CaptionArea(false)), TRect{});
  EXPECT_EQ(InkBounds(ShortCutArea(false)), TRect{});

  // A shortcut is drawn on its own account: an empty caption must not end the painting of text
  // early.
  TMenuItem* empty = AddItem(popup, "");
  empty->SetShortCut(scCtrl | 'O');
  Clear(320, 70);
  Paint(empty, false, kTall);
  EXPECT_EQ(InkBounds(CaptionArea(false)), TRect{});
  EXPECT_NE(InkBounds(ShortCutArea(false)), TRect{});
}

TEST_F(TextTest, RightToLeftReadingTurnsTheCaptionButNeverTheShortcut) {
  // Neutral characters at the ends move with the reading order.
  const std::string caption = "(Open) file...";
  // The star at the end is what makes the reading order visible in the shortcut; a shortcut of
  // letters alone could look the same either way.
  const TShortCut shortCut = scCtrl | 0x6A;  // "Ctrl+Num *"
  // Reading order and layout are separate settings, so the loop below tries this one with both
  // layouts.
  menu->SetRTLReading(true);
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "right-to-left layout" : "left-to-right layout");
    TMenuItem* item = mirrored ? AddMirroredItem(caption) : AddItem(popup, caption);
    item->SetShortCut(shortCut);
    Clear(320, 70);
    Paint(item, false, kTall);

    const int top = kTall.Top + (kTall.Bottom - kTall.Top - LineHeight()) / 2;
    const TRect text = mirrored ? Rect(kTall.Left, top, kTall.Right - kCell - 6, kTall.Bottom)
                                : Rect(kTall.Left + kCell + 6, top, kTall.Right, kTall.Bottom);
    const TRect shortCutBox = mirrored ? Rect(text.Left + 13, top, text.Right, text.Bottom)
                                       : Rect(text.Left, top, text.Right - 13, text.Bottom);
    const unsigned captionAlign = mirrored ? DT_RIGHT : DT_LEFT;
    const unsigned shortCutAlign = mirrored ? DT_LEFT : DT_RIGHT;
    const std::string shortCutText = ShortCutToText(shortCut);
    // The reference puts the reading flag on the caption alone. Whole areas are then compared
    // pixel by pixel, because equal bounds would not reveal characters that had changed places.
    TOwned<TBitmap> expected = Reference({{caption, text, captionAlign | DT_RTLREADING},
                                          {shortCutText, shortCutBox, shortCutAlign}});
    EXPECT_TRUE(SamePixels(bitmap, *expected, CaptionArea(mirrored)));
    EXPECT_TRUE(SamePixels(bitmap, *expected, ShortCutArea(mirrored)));

    // The reading orders look different, so the comparison above tells them apart.
    TOwned<TBitmap> turned = Reference({{caption, text, captionAlign}, {shortCutText, shortCutBox,
                                                                         shortCutAlign | DT_RTLREADING}});
    EXPECT_FALSE(SamePixels(*turned, *expected, CaptionArea(mirrored)));
    EXPECT_FALSE(SamePixels(*turned, *expected, ShortCutArea(mirrored)));
  }
}

TEST_F(TextTest, TextColourFollowsTheItemsState) {
  struct TCase {
    bool Enabled, Selected;
    TColor Color;
  } const cases[] = {
      {true, false, kText}, {true, true, kSelectedText}, {false, false, kDisableText}, {false, true, kDisableText}};
  // Large bold letters have strokes several pixels thick, so some pixels are fully covered and
  // show the pure text colour, which thin blended strokes might not.
  menu->Font()->SetHeight(-28);
  menu->Font()->SetStyle(fsBold);
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "enabled " << c.Enabled << ", selected " << c.Selected);
    TMenuItem* item = AddItem(popup, "HH");
    item->SetShortCut(scCtrl | 'H');
    item->SetEnabled(c.Enabled);
    Clear(320, 70);
    Paint(item, c.Selected, kTall);
    // Solid strokes show the text colour itself; caption and shortcut alike.
    const TColor background = c.Selected ? kSelectedBack : kBack;
    // Caption and shortcut are searched separately, so a shortcut left in the normal colour cannot
    // hide behind a correct caption.
    for (const TRect& area : {CaptionArea(false), ShortCutArea(false)}) {
      bool found = false;
      for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x) found |= Pixel(x, y) == c.Color;
      EXPECT_TRUE(found);
      EXPECT_NE(InkBounds(area, background), TRect{});
    }
    // The text colours of the other states may not occur anywhere on the bitmap, not even beside
    // the right one.
    for (TColor other : {kText, kSelectedText, kDisableText})
      if (other != c.Color) EXPECT_EQ(BoundsOf(other), TRect{});
  }
}

// ---------------------------------------------------------------------------
// A high-density screen: at ratio 2 every pixel the painting rules set is a
// 2 x 2 block of the colour it has at ratio 1; only text is finer.

TEST_F(PaintTest, AtRatioTwoEveryPixelButTextIsABlockOfItsColourAtRatioOne) {
  struct TCase {
    const char* Name;
    std::string Caption;
    bool Selected, Checked, Shadow, Mirrored, OwnBitmap;
    TShortCut ShortCut;
  } const cases[] = {
      {"plain item with an image", "Open...", false, false, false, false, false, scNone},
      {"selected, checked, with a shortcut", "Open...", true, true, false, false, false, scCtrl | 'O'},
      {"image shadow", "Open...", true, false, true, false, false, scNone},
      {"right to left", "Open...", true, true, false, true, false, scCtrl | 'O'},
      {"own bitmap", "Open...", false, false, false, false, true, scNone},
      {"separator", "-", false, false, false, false, false, scNone},
  };
  constexpr int kRatio = 2;
  // Text at the device's resolution may reach this far past the logical text's pixels.
  constexpr int kTextReach = 2;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    menu->SetShowImageShadow(c.Shadow);
    TMenuItem* item = c.Mirrored ? AddMirroredItem(c.Caption, 1) : AddItem(popup, c.Caption, 1);
    item->SetChecked(c.Checked);
    item->SetShortCut(c.ShortCut);
    if (c.OwnBitmap) {
      // The list image would win over the bitmap, so the index has to go back to -1 for this row.
      item->SetImageIndex(-1);
      GiveBitmap(item);
    }
    const auto render = [&](double ratio) {
      // The ratio is set before clearing, so that the background and the item are both painted at
      // it.
      canvas->SetDevicePixelRatio(ratio);
      Clear(120, 34);
      Paint(item, c.Selected);
      // Both pictures are copied because the next call paints on the same canvas, and the results
      // of earlier calls are compared afterwards.
      return std::pair{bitmap.Image().copy(), canvas->DevicePicture().copy()};
    };
    const QImage atOne = render(1).first;
    // Two views of one painting: the logical bitmap of 120 x 34 pixels and the device picture with
    // twice as many in each direction.
    const auto [logical, device] = render(kRatio);
    EXPECT_EQ(logical, atOne) << "the logical pixels depend on the ratio";
    // The item without its texts tells the text pixels apart.
    item->SetCaption(c.Caption == "-" ? "-" : "");
    // A separator keeps its dash, since an empty caption would turn it into another kind of item
    // and its line would pass for text.
    item->SetShortCut(scNone);
    const QImage textless = render(1).first;
    // True if text changed a pixel within two steps in either direction. The range is clamped to
    // the image: for x = 1 it covers 0 to 3.
    const auto nearText = [&](int x, int y) {
      for (int ty = std::max(0, y - kTextReach); ty <= std::min(atOne.height() - 1, y + kTextReach); ++ty)
        for (int tx = std::max(0, x - kTextReach); tx <= std::min(atOne.width() - 1, x + kTextReach); ++tx)
          if (atOne.pixel(tx, ty) != textless.pixel(tx, ty)) return true;
      return false;
    };
    int finer = 0;  // text blocks that are not uniform: text sharper than its logical pixels
    for (int y = 0; y < atOne.height(); ++y)
      for (int x = 0; x < atOne.width(); ++x) {
        // Logical pixel x, y corresponds to the four device pixels from 2x, 2y to 2x + 1, 2y + 1.
        const QRgb corner = device.pixel(kRatio * x, kRatio * y);
        const bool uniform = corner == device.pixel(kRatio * x + 1, kRatio * y) &&
                             corner == device.pixel(kRatio * x, kRatio * y + 1) &&
                             corner == device.pixel(kRatio * x + 1, kRatio * y + 1);
        if (nearText(x, y)) {
          // Blocks near text are counted, not judged, as they may rightly differ from the logical
          // pixels.
          finer += !uniform;
          continue;
        }
        ASSERT_TRUE(uniform) << x << "," << y;
        // The top byte, alpha, is forced to the same value on both sides, so just the colours are
        // compared.
        ASSERT_EQ(corner | 0xFF000000u, atOne.pixel(x, y) | 0xFF000000u) << x << "," << y;
      }
    // Keeps the exemption honest: if text were merely enlarged from the logical pixels, the blocks
    // near it would be uniform and the loop above would not notice.
    if (c.Caption != "-") EXPECT_GT(finer, 10);
  }
}

// ---------------------------------------------------------------------------
// Extreme geometry: no overflow, and the item's own pixels stay right.

TEST_F(PaintTest, ExtremeCellWidthsAndRectanglesPaintSafely) {
  // The second rectangle spans the whole range, so its width doesn't fit an int. The others touch
  // one end, where a few pixels of offset are enough to overflow.
  const TRect rects[] = {kItem,
                         {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                         {INT_MAX - 5, 5, INT_MAX, 29},
                         {INT_MIN, 5, INT_MIN + 5, 29},
                         {10, INT_MIN, 110, INT_MIN + 24}};
  // Besides the limits themselves, values 3 away from them catch sums that overflow when a small
  // constant is added or taken off. The last two try a small negative width and no column.
  const int widths[] = {INT_MAX, INT_MIN, INT_MAX - 3, INT_MIN + 3, -7, 0};
  menu->SetShowImageShadow(true);
  menu->SetImagePosX(INT_MAX);
  menu->SetImagePosY(INT_MIN);
  menu->SetCurvatureX(INT_MAX);
  menu->SetCurvatureY(INT_MIN);
  menu->SetShadowPosX(INT_MAX);
  menu->SetShadowPosY(INT_MIN);
  for (bool centred : {false, true}) {
    // The extreme image offsets matter for uncentred images, while the centred pass exercises the
    // halving of the cell width. Both paths need trying.
    menu->SetCenterImageX(centred);
    menu->SetCenterImageY(centred);
    for (int width : widths) {
      SetCellWidth(width);
      // Nothing is compared inside these loops: the painting just has to finish for each
      // combination of width, rectangle and item.
      for (const TRect& r : rects)
        for (TMenuItem* item : {AddItem(popup, "-"), AddMirroredItem("-"), AddItem(popup, "A\rB"),
                                AddMirroredItem("A\rB", 0), AddItem(bare, "x")}) {
          // Shortcut, check mark and bitmap are set together so that one paint call runs through
          // as many of the drawing steps as possible.
          item->SetShortCut(scCtrl | 'A');
          item->SetChecked(true);
          GiveBitmap(item);
          Paint(item, true, r);
        }
    }
  }
  // A column wider than any canvas covers the whole item; no caption fits beside it.
  SetCellWidth(INT_MAX);
  // Back to plain settings and a normal rectangle, so that the exact pixels can be stated: the
  // column is cut off at the item's right edge and leaves no room for "Open".
  menu->SetShowImageShadow(false);
  Clear(120, 34);
  Paint(AddItem(popup, "Open"));
  for (int y = kItem.Top; y < kItem.Bottom; ++y)
    for (int x = kItem.Left; x < kItem.Right; ++x) ASSERT_EQ(Pixel(x, y), kImageBack) << x << "," << y;
}

}  // namespace
