// The image cell of an item at measure time and at paint time, and the size
// MeasureMenuItem gives an item.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "component/ImageCell.h"
#include "component/KelvMenu3.h"
#include "vcl/Menus.h"

namespace {

// A row's name as a test name.
std::string TestName(const char* Name) {
  // Googletest accepts a parameter name made of letters, digits and underscores, and names within
  // a suite must differ. "16 x 16 list, paint" becomes "16_x_16_list__paint", so two rows whose
  // names differ just in punctuation would clash.
  std::string name(Name);
  // The cast matters because std::isalnum is undefined for a negative char.
  std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

// Where the item under test hangs.
enum TPlace { plDropDown, plMenuBar, plPopupTop };

// The form owns the component, the menus, the items and the list, so the raw pointers below stay
// valid for the whole test and must not be deleted. The bitmap behind the canvas is held
// separately.
class MenuFixture : public testing::Test {
 protected:
  MenuFixture() {
    surface->SetSize(300, 60);
    canvas = surface->Canvas();
    list16->SetWidth(16);
    list16->SetHeight(16);
    // An 80 x 16 strip added to a 16 x 16 list is cut into kListImages pictures, so indexes 0 to 4
    // exist and 5 is the first one past the end.
    TOwned<TBitmap> strip(new TBitmap());
    strip->SetSize(16 * kListImages, 16);
    list16->Add(strip.get(), nullptr);
  }

  // An item at Place, in menus that use the 16 x 16 list (five images) or none.
  TMenuItem* MakeItem(TPlace Place, bool WithList) {
    // Both menus are set, whichever one the item will hang in, so that no list can be found
    // through the other menu when WithList is false.
    mainMenu->SetImages(WithList ? list16 : nullptr);
    popupMenu->SetImages(WithList ? list16 : nullptr);
    // The form owns the item from here on. Adding it to a menu below decides just its place, which
    // is what the cell rules look at.
    auto* item = new TMenuItem(form.get());
    switch (Place) {
      case plDropDown: barItem->Add(item); break;
      case plMenuBar: mainMenu->Items()->Add(item); break;
      case plPopupTop: popupMenu->Items()->Add(item); break;
    }
    return item;
  }
  static void GiveBitmap(TMenuItem* Item, int Size) {
    // With size 0 the item's Bitmap() is not even asked for, so the item stays as it was created,
    // without a picture.
    if (Size > 0) Item->Bitmap()->SetSize(Size, Size);
  }

  // Records the calls of OnMeasureImageBack; SetTo, when given, is what it leaves in both values.
  void WatchImageBack(std::optional<int> SetTo) {
    // This replaces the previous handler but keeps the calls recorded so far. SetTo is captured by
    // value because the handler runs after this method has returned.
    kelv->SetOnMeasureImageBack(TKelvMenuMeasureImageBack(
        nullptr,
        [this, SetTo](TObject* Sender, TCanvas* ACanvas, int& AWidth, int& AHeight) {
          // The font height is copied during the call, since measuring changes the canvas font
          // afterwards and the canvas pointer alone could not show what the handler saw.
          imageBackCalls.push_back({Sender, ACanvas, ACanvas->Font()->Height()});
          // Without SetTo both values stay as they were passed in, so the computed cell comes
          // through unchanged and the handler is a mere observer.
          if (SetTo) AWidth = AHeight = *SetTo;
        },
        "MeasureImageBack"));
  }

  static constexpr int kListImages = 5;
  struct ImageBackCall {
    TObject* Sender;
    TCanvas* Canvas;
    int FontHeight;
  };

  // The order of the members counts: the form must exist before the objects that take it as owner,
  // and mainMenu before barItem, whose initialiser adds to it.
  TOwned<TDataModule> form{new TDataModule(nullptr)};
  TKelvMenu* kelv = new TKelvMenu(form.get());
  TMainMenu* mainMenu = new TMainMenu(form.get());
  TPopupMenu* popupMenu = new TPopupMenu(form.get());
  TMenuItem* barItem = MakeBarItem();
  TImageList* list16 = new TImageList(form.get());
  TOwned<TBitmap> surface{new TBitmap()};
  TCanvas* canvas = nullptr;
  std::vector<ImageBackCall> imageBackCalls;

 private:
  // This runs while the members are still being initialised, so it may use nothing declared after
  // barItem.
  TMenuItem* MakeBarItem() {
    auto* item = new TMenuItem(form.get());
    item->SetCaption("&File");
    mainMenu->Items()->Add(item);
    return item;
  }
};

// ---------------------------------------------------------------------------
// The image cell

struct CellRow {
  const char* Name;
  TPlace Place;
  bool WithList;
  int ImageIndex;
  int BitmapSize;  // 0: no picture of its own
  // Applied to the component after the item is set up and before the cell is computed; settings a
  // row doesn't touch keep their defaults.
  std::function<void(TKelvMenu&)> Settings;
  TImageCellTime Time;
  // Without a list and without a bitmap this becomes the cell's default width: height 23 gives 23
  // + 1 for the shadow = 24. With a list it has no influence on the expected cells.
  int ItemHeight;
  TImageCell Expected;
  // False where the cell ends up with no width, as for a menu-bar item at measure time; the
  // handler is then not consulted.
  bool Asked;  // OnMeasureImageBack raised
};

const auto kDefaults = [](TKelvMenu&) {};
// Uncentred, the image offsets enter the cell as well: 16 + 2 + 1 for the shadow + 1 for the
// offset = 20.
const auto kUncentred = [](TKelvMenu& k) {
  k.SetCenterImageX(false);
  k.SetCenterImageY(false);
};
// The same offset of -2 acts differently on the two sides: the row expects a width of 18, as if
// there were no shadow, but a height of 20, two pixels more.
const auto kShadowUpLeft = [](TKelvMenu& k) {
  k.SetShadowPosX(-2);
  k.SetShadowPosY(-2);
};
// The offsets of 5 would give 23 if they counted. The expected 18 shows that they are ignored
// while the shadow is off.
const auto kNoShadow = [](TKelvMenu& k) {
  k.SetShowImageShadow(false);
  k.SetShadowPosX(5);
  k.SetShadowPosY(5);
};
// Width adds INT_MAX to 18 and must stop at INT_MAX. The magnitude of INT_MIN doesn't fit an int
// either, so the height must stop at INT_MAX too.
const auto kExtremeOffsets = [](TKelvMenu& k) {
  k.SetCenterImageX(false);
  k.SetImagePosX(INT_MAX);
  k.SetShadowPosY(INT_MIN);
};
// Here the sums run the other way: an item height of -10 with an offset of INT_MIN would wrap
// round to a positive width unless it stops at INT_MIN.
const auto kFarUpLeft = [](TKelvMenu& k) {
  k.SetCenterImageX(false);
  k.SetCenterImageY(false);
  k.SetImagePosX(INT_MIN);
  k.SetImagePosY(INT_MIN);
  k.SetShowImageShadow(false);
};

// With default settings a 16-pixel picture gives 16 + 2 + 1 for the shadow = 19, and a 20-pixel
// bitmap gives 23. In a drop-down with a list a bitmap can just raise the cell, so size 10 leaves
// 19; on the menu bar there is no such minimum and size 10 gives 13. An index past the end lets
// the bitmap count, while -2 still passes for a list image and shuts it out.
const CellRow kCellRows[] = {
    {"16 x 16 list, measure", plDropDown, true, 0, 0, kDefaults, ictMeasure, 20, {19, 19}, true},
    {"16 x 16 list, paint", plDropDown, true, 0, 0, kDefaults, ictPaint, 20, {19, 19}, true},
    {"uncentred by 1", plDropDown, true, 0, 0, kUncentred, ictMeasure, 20, {20, 20}, true},
    {"shadow up and left", plDropDown, true, 0, 0, kShadowUpLeft, ictPaint, 20, {18, 20}, true},
    {"shadow off", plDropDown, true, 0, 0, kNoShadow, ictMeasure, 20, {18, 18}, true},
    {"no list, measure", plPopupTop, false, -1, 0, kDefaults, ictMeasure, 23, {24, 1}, true},
    {"no list, paint", plPopupTop, false, -1, 0, kDefaults, ictPaint, 30, {31, 1}, true},
    {"no list, no height", plDropDown, false, -1, 0, kDefaults, ictPaint, 0, {0, 0}, false},
    {"no list, bitmap 20", plDropDown, false, -1, 20, kDefaults, ictMeasure, 19, {23, 23}, true},
    {"popup top-level item is no menu-bar item", plPopupTop, true, -1, 0, kDefaults, ictMeasure, 20, {19, 19}, true},
    {"bar, list, measure", plMenuBar, true, -1, 0, kDefaults, ictMeasure, 20, {0, 18}, false},
    {"bar, no list, measure", plMenuBar, false, -1, 0, kDefaults, ictMeasure, 20, {0, 0}, false},
    {"bar, image 2, paint", plMenuBar, true, 2, 0, kDefaults, ictPaint, 20, {19, 19}, true},
    {"bar, image 2, measure", plMenuBar, true, 2, 0, kDefaults, ictMeasure, 20, {0, 18}, false},
    {"bar, no image, paint", plMenuBar, true, -1, 0, kDefaults, ictPaint, 20, {0, 18}, false},
    {"bar, image 2, bitmap 20, paint", plMenuBar, true, 2, 20, kDefaults, ictPaint, 20, {23, 23}, true},
    {"bar, no image, bitmap 20, paint", plMenuBar, true, -1, 20, kDefaults, ictPaint, 20, {23, 23}, true},
    {"bar, no image, bitmap 10, paint: smaller too", plMenuBar, true, -1, 10, kDefaults, ictPaint, 20, {13, 13}, true},
    {"bar, no image, bitmap 20, measure", plMenuBar, true, -1, 20, kDefaults, ictMeasure, 20, {23, 23}, true},
    {"bar, image 2, bitmap 20, measure", plMenuBar, true, 2, 20, kDefaults, ictMeasure, 20, {0, 18}, false},
    {"image 7 of 5, bitmap 20", plDropDown, true, 7, 20, kDefaults, ictMeasure, 20, {23, 23}, true},
    {"image 7 of 5, bitmap 20, paint", plDropDown, true, 7, 20, kDefaults, ictPaint, 20, {23, 23}, true},
    {"no image, bitmap 10 only raises", plDropDown, true, -1, 10, kDefaults, ictPaint, 20, {19, 19}, true},
    {"image -2 counts as a list image", plDropDown, true, -2, 20, kDefaults, ictMeasure, 20, {19, 19}, true},
    {"extreme offsets saturate upward", plDropDown, true, 0, 0, kExtremeOffsets, ictPaint, 20, {INT_MAX, INT_MAX},
     true},
    {"extreme offsets saturate downward", plPopupTop, false, -1, 0, kFarUpLeft, ictPaint, -10, {INT_MIN, INT_MIN},
     true},
};

// Googletest finds this overload by argument lookup and prints the row's name in failures instead
// of the bytes of the struct.
void PrintTo(const CellRow& row, std::ostream* os) { *os << row.Name; }

class ImageCellTest : public MenuFixture, public testing::WithParamInterface<CellRow> {};

TEST_P(ImageCellTest, ComputesTheCell) {
  const CellRow& row = GetParam();
  TMenuItem* item = MakeItem(row.Place, row.WithList);
  item->SetImageIndex(row.ImageIndex);
  GiveBitmap(item, row.BitmapSize);
  row.Settings(*kelv);
  // The watcher goes in last and leaves the values alone, so the comparison below sees the
  // computed cell and the list of calls starts empty.
  WatchImageBack(std::nullopt);
  EXPECT_EQ(ComputeImageCell(*kelv, item, canvas, row.Time, row.ItemHeight), row.Expected);
  // ASSERT rather than EXPECT, because the lines below index the first call and must not run when
  // there is none.
  ASSERT_EQ(imageBackCalls.size(), row.Asked ? 1u : 0u);
  if (row.Asked) {
    EXPECT_EQ(imageBackCalls[0].Sender, item);
    EXPECT_EQ(imageBackCalls[0].Canvas, canvas);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ImageCellTest, testing::ValuesIn(kCellRows),
                         [](const testing::TestParamInfo<CellRow>& info) { return TestName(info.param.Name); });

TEST_F(MenuFixture, ImageBackHandlerDecidesTheCellAtBothTimes) {
  TMenuItem* item = MakeItem(plDropDown, true);
  item->SetImageIndex(0);
  for (TImageCellTime time : {ictMeasure, ictPaint}) {
    // The handler's 50 replaces both sides of the cell. Putting in the passive watcher afterwards
    // brings back 19, which shows that an earlier answer is not kept.
    WatchImageBack(50);
    EXPECT_EQ(ComputeImageCell(*kelv, item, canvas, time, 20), (TImageCell{50, 50}));
    WatchImageBack(std::nullopt);
    EXPECT_EQ(ComputeImageCell(*kelv, item, canvas, time, 20), (TImageCell{19, 19}));
  }
}

TEST_F(MenuFixture, ItemTestsForTheCell) {
  TMenuItem* item = MakeItem(plDropDown, true);
  // Only -1 means "no image" among the negative indexes; -2 and INT_MIN count as images. At the
  // upper end the list's five pictures set the limit, so 4 passes and 5 fails.
  const std::pair<int, bool> indexes[] = {{-2, true}, {-1, false}, {0, true}, {4, true}, {5, false}, {INT_MIN, true}};
  for (const auto& [index, hasImage] : indexes) {
    item->SetImageIndex(index);
    EXPECT_EQ(HasListImage(item, list16), hasImage) << index;
    EXPECT_FALSE(HasListImage(item, nullptr)) << index;
  }
  // An index of 0 is not enough by itself: in a list without pictures it already lies past the
  // end.
  TOwned<TImageList> emptyList(new TImageList(nullptr));
  item->SetImageIndex(0);
  EXPECT_FALSE(HasListImage(item, emptyList.get()));

  EXPECT_FALSE(HasUsableBitmap(item));
  // A bitmap needs both a width and a height to count, so 16 x 0 is still unusable.
  item->Bitmap()->SetSize(16, 0);
  EXPECT_FALSE(HasUsableBitmap(item));
  item->Bitmap()->SetSize(16, 16);
  EXPECT_TRUE(HasUsableBitmap(item));
}

// ---------------------------------------------------------------------------
// MeasureMenuItem

struct MeasureRow {
  const char* Name;
  TPlace Place;
  std::string Caption;
  TShortCut ShortCut;
  // What ShortCutToText must return for ShortCut, empty for 0. The expected width is built from
  // it.
  const char* ShortCutText;
  bool HasSubitems;
  // The size passed in, standing for the platform's own default. The result may grow from it but
  // not shrink below it.
  int PresetWidth, PresetHeight;
  std::vector<std::string> Lines;  // as the caption splits
  TImageCell Cell;                 // the measure-time cell, default settings
  bool WithList = true;            // the 16 x 16 list, else none
};

// Captions split at the carriage return alone: a line feed after it stays at the head of the next
// line, and a trailing return adds an empty line that counts for the height. An empty caption is
// still one line.
const MeasureRow kMeasureRows[] = {
    {"one line", plDropDown, "&Save", 0, "", false, 10, 10, {"&Save"}, {19, 19}},
    {"one line with a shortcut", plDropDown, "&Open...", 0x404F, "Ctrl+O", false, 10, 10, {"&Open..."}, {19, 19}},
    {"two lines with a shortcut", plDropDown, "Add recent files\ronly by dropping", 0x8058, "Alt+X", false, 10, 10,
     {"Add recent files", "only by dropping"}, {19, 19}},
    {"trailing carriage return", plDropDown, "Print\r", 0, "", false, 10, 10, {"Print", ""}, {19, 19}},
    {"trailing carriage return with a shortcut", plDropDown, "Print\r", 0x4050, "Ctrl+P", false, 10, 10,
     {"Print", ""}, {19, 19}},
    {"carriage return and line feed", plDropDown, "First\r\nSecond", 0, "", false, 10, 10, {"First", "\nSecond"},
     {19, 19}},
    {"empty caption", plDropDown, "", 0, "", false, 10, 10, {""}, {19, 19}},
    {"empty caption with a shortcut", plDropDown, "", 0x0070, "F1", false, 10, 10, {""}, {19, 19}},
    {"subitems", plDropDown, "&Reopen", 0, "", true, 10, 10, {"&Reopen"}, {19, 19}},
    {"menu-bar item has no cell", plMenuBar, "&Help", 0, "", false, 10, 10, {"&Help"}, {0, 18}},
    {"larger platform default", plDropDown, "&Open...", 0x404F, "Ctrl+O", false, 1000, 1000, {"&Open..."}, {19, 19}},
    {"larger platform default with subitems", plDropDown, "&Reopen", 0, "", true, 1000, 1000, {"&Reopen"}, {19, 19}},
    // Without a list the preset height, not the width, is the cell's default width (plus the shadow offset).
    {"no list: the preset height is the cell width", plDropDown, "&Save", 0, "", false, 40, 10, {"&Save"}, {11, 1},
     false},
};

void PrintTo(const MeasureRow& row, std::ostream* os) { *os << row.Name; }

class MeasureTest : public MenuFixture, public testing::WithParamInterface<MeasureRow> {
 protected:
  MeasureTest() {
    // Set before the font is copied to the reference canvas below, so that expected and actual
    // sizes are measured in the same font.
    kelv->Font()->SetHeight(-17);
    reference->SetSize(1, 1);
    reference->Canvas()->Font()->Assign(kelv->Font());
  }
  // Text measured in the component's font.
  int TextWidth(const std::string& text) const { return reference->Canvas()->TextWidth(text); }
  int TextHeight(const std::string& text) const { return reference->Canvas()->TextHeight(text); }

  // A canvas of its own for the expected values, so they don't depend on the state MeasureMenuItem
  // leaves on the canvas under test.
  TOwned<TBitmap> reference{new TBitmap()};
};

TEST_P(MeasureTest, FitsCellLinesShortCutAndArrow) {
  const MeasureRow& row = GetParam();
  TMenuItem* item = MakeItem(row.Place, row.WithList);
  item->SetCaption(row.Caption);
  item->SetShortCut(row.ShortCut);
  if (row.HasSubitems) item->Add(new TMenuItem(form.get()));
  // Checked first, because a different shortcut text would make the expected width wrong and blame
  // the measuring for it.
  ASSERT_EQ(ShortCutToText(row.ShortCut), row.ShortCutText);

  int expectedWidth = row.PresetWidth;
  for (const std::string& line : row.Lines) {
    // Line and shortcut are measured as one joined string, plus a gap of 25 and the cell. Each
    // line gets the shortcut added, so the widest line decides, not the first.
    const int width = row.ShortCut ? TextWidth(line + row.ShortCutText) + 25 + row.Cell.Width
                                   : TextWidth(line) + row.Cell.Width;
    expectedWidth = std::max(expectedWidth, width);
  }
  // The arrow's 13 pixels come after the maximum, so they also widen a large preset: 1000 becomes
  // 1013.
  if (row.HasSubitems) expectedWidth += 13;
  // The text height of the whole caption serves as the height of one line, hence the
  // multiplication by the number of lines; 8 is added once, not per line.
  const int linesHeight = static_cast<int>(row.Lines.size()) * TextHeight(row.Caption) + 8;
  const int expectedHeight = std::max({row.PresetHeight, row.Cell.Height, linesHeight});

  int width = row.PresetWidth, height = row.PresetHeight;
  kelv->MeasureMenuItem(item, canvas, width, height);
  EXPECT_EQ(width, expectedWidth);
  EXPECT_EQ(height, expectedHeight);
  EXPECT_EQ(canvas->Font()->Height(), -17) << "measured in the component's font";
}

INSTANTIATE_TEST_SUITE_P(Rows, MeasureTest, testing::ValuesIn(kMeasureRows),
                         [](const testing::TestParamInfo<MeasureRow>& info) { return TestName(info.param.Name); });

TEST_F(MenuFixture, SeparatorGetsTheCellHeightAndKeepsItsWidth) {
  TMenuItem* line = MakeItem(plDropDown, true);
  line->SetCaption("-");
  int width = 40, height = 5;
  // For a separator no text enters the size: the height rises from 5 to the cell's 19, without the
  // 8 pixels that captions get.
  kelv->MeasureMenuItem(line, canvas, width, height);
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 19);
  EXPECT_EQ(canvas->Font()->Height(), kelv->Font()->Height()) << "the font is set for separators too";
}

TEST_F(MenuFixture, ImageBackHandlerSeesTheCanvasBeforeItsFontChanges) {
  TMenuItem* item = MakeItem(plDropDown, true);
  item->SetImageIndex(0);
  item->SetCaption("Open");
  kelv->Font()->SetHeight(-25);
  // Two different heights, -9 on the canvas and -25 in the component, tell whether the handler
  // runs before or after the component's font is put on the canvas.
  canvas->Font()->SetHeight(-9);
  WatchImageBack(60);
  int width = 0, height = 0;
  kelv->MeasureMenuItem(item, canvas, width, height);
  ASSERT_EQ(imageBackCalls.size(), 1u);
  EXPECT_EQ(imageBackCalls[0].FontHeight, -9);
  // By now the canvas carries the component's font, so measuring "Open" on it gives the same width
  // that MeasureMenuItem used.
  EXPECT_EQ(width, canvas->TextWidth("Open") + 60) << "the handler's cell width enters the line width";
  EXPECT_GE(height, 60);
}

// A cell or preset at the edge of the 32-bit range keeps the item at that edge
// instead of wrapping it round to a negative size.
TEST_F(MenuFixture, MeasuredSizeSaturatesAtTheLimit) {
  TMenuItem* item = MakeItem(plDropDown, true);
  item->SetImageIndex(0);
  item->SetCaption("Open\rRecent");
  item->SetShortCut(0x404F);
  item->Add(new TMenuItem(form.get()));
  WatchImageBack(INT_MAX);
  // Cell and preset both start at the limit, so adding the text, the shortcut gap of 25 or the
  // arrow's 13 would each overflow.
  int width = INT_MAX, height = 10;
  kelv->MeasureMenuItem(item, canvas, width, height);
  EXPECT_EQ(width, INT_MAX);
  EXPECT_EQ(height, INT_MAX);

  // With a cell of INT_MIN the line widths are far below zero, so the preset 10 wins and just the
  // arrow is added. The height comes from the two lines.
  WatchImageBack(INT_MIN);
  width = 10;
  height = 10;
  kelv->MeasureMenuItem(item, canvas, width, height);
  EXPECT_EQ(width, 10 + 13) << "lines narrower than nothing leave the preset";
  EXPECT_EQ(height, 2 * canvas->TextHeight("Open\rRecent") + 8);
}

TEST_F(MenuFixture, SenderMustBeAMenuItem) {
  int width = 10, height = 10;
  // The component is an object but no menu item, and null is refused in the same way. Both sizes
  // must still be 10 afterwards, so the check has to come before anything is written.
  EXPECT_THROW(kelv->MeasureMenuItem(kelv, canvas, width, height), EInvalidCast);
  EXPECT_THROW(kelv->MeasureMenuItem(nullptr, canvas, width, height), EInvalidCast);
  EXPECT_EQ(width, 10);
  EXPECT_EQ(height, 10);
}

TEST_F(MenuFixture, AttachedMeasureHandlerRunsAfterThePreset) {
  mainMenu->SetOwnerDraw(true);
  TMenuItem* item = MakeItem(plDropDown, true);
  item->SetCaption("Open");
  kelv->AttachMenuItems();
  int presetWidth = 0, presetHeight = 0;
  // With the handler taken off, this MeasureItem call yields the platform's preset alone.
  // Attaching again then has to put the handler back.
  item->SetOnMeasureItem({});
  item->MeasureItem(canvas, presetWidth, presetHeight);
  kelv->AttachMenuItems();

  int width = 0, height = 0;
  item->MeasureItem(canvas, width, height);
  int expectedWidth = presetWidth, expectedHeight = presetHeight;
  // Calling the method by hand on the preset repeats what the attached handler should have done,
  // so both ways must end at the same size.
  kelv->MeasureMenuItem(item, canvas, expectedWidth, expectedHeight);
  EXPECT_EQ(width, expectedWidth);
  EXPECT_EQ(height, expectedHeight);
}

}  // namespace
