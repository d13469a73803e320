// The menu host on a high-density screen. CTest runs this program with
// QT_SCALE_FACTOR 2 and 1.5: in the bar, a drop-down, a submenu and the popup
// menu, in both layouts, every logical pixel that an item's painter sets shows
// as a solid block of device pixels, and captions are drawn at the device's
// resolution.

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "vcl/FormText.h"
#include "vcl/Forms.h"
#include "vcl/MenuDecorations.h"
#include "vcl/MenuHost.h"
#include "vcl/QtBridge.h"

namespace {

constexpr const char* kDescription = R"(object PatternForm: TPatternForm
  BorderStyle = bsSingle
  Caption = 'Patterns'
  ClientHeight = 200
  ClientWidth = 300
  Menu = MainMenu1
  PopupMenu = PopupMenu1
  object MainMenu1: TMainMenu
    OwnerDraw = True
    object File1: TMenuItem
      Caption = '&File'
      OnDrawItem = DrawPattern
      OnMeasureItem = MeasureItem
      object Pattern1: TMenuItem
        Caption = 'Pattern'
        OnDrawItem = DrawPattern
        OnMeasureItem = MeasureItem
      end
      object Caption1: TMenuItem
        Caption = 'Open...'
        OnDrawItem = DrawCaption
        OnMeasureItem = MeasureItem
      end
      object Reopen1: TMenuItem
        Caption = 'Reopen'
        OnDrawItem = DrawPattern
        OnMeasureItem = MeasureItem
        object Pattern2: TMenuItem
          Caption = 'Pattern'
          OnDrawItem = DrawPattern
          OnMeasureItem = MeasureItem
        end
      end
    end
  end
  object PopupMenu1: TPopupMenu
    OwnerDraw = True
    object Pattern3: TMenuItem
      Caption = 'Pattern'
      OnDrawItem = DrawPattern
      OnMeasureItem = MeasureItem
    end
  end
end
)";

constexpr TColor kItemColor = RGB(10, 20, 200);
constexpr TColor kSelectedColor = RGB(250, 120, 10);
constexpr TColor kInk = RGB(240, 240, 90);
constexpr int kItemWidth = 61;
constexpr int kItemHeight = 19;

// Every item is painted in pixels of its own: one-pixel dots and lines that
// show at once a block that is blurred, shifted or of the wrong size.
class TPatternForm : public TForm {
  VCL_DECLARE_CLASS(TPatternForm)
 public:
  explicit TPatternForm(TComponent* AOwner) : TForm(AOwner) { ReadComponentText(kDescription, this); }

  void MeasureItem(TObject*, TCanvas*, int& Width, int& Height) {
    Width = kItemWidth;
    Height = kItemHeight;
  }
  void DrawPattern(TObject*, TCanvas* ACanvas, TRect ARect, bool Selected) { Pattern(ACanvas, ARect, Selected); }
  static void Pattern(TCanvas* ACanvas, TRect ARect, bool Selected) {
    ACanvas->Brush()->SetColor(Selected ? kSelectedColor : kItemColor);
    ACanvas->FillRect(ARect);
    ACanvas->Pen()->SetColor(kInk);
    ACanvas->Brush()->SetStyle(bsClear);
    ACanvas->RoundRect(ARect.Left + 1, ARect.Top + 1, ARect.Right - 15, ARect.Bottom - 1, 5, 5);
    ACanvas->MoveTo(ARect.Left + 3, ARect.Bottom - 3);
    ACanvas->LineTo(ARect.Right - 20, ARect.Top + 2);
    for (int x = ARect.Left; x < ARect.Right - 14; x += 3) ACanvas->SetPixels(x, ARect.Top + (x % 7) + 4, kInk);
  }
  void DrawCaption(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected) {
    Pattern(ACanvas, ARect, Selected);
    ACanvas->Font()->SetName("DejaVu Sans");
    ACanvas->Font()->SetHeight(-13);
    ACanvas->Font()->SetColor(clWhite);
    ACanvas->Brush()->SetStyle(bsClear);
    const TRect text = Rect(ARect.Left + 4, ARect.Top + 2, ARect.Right, ARect.Bottom);
    DrawText(ACanvas->Handle(), As<TMenuItem>(Sender)->Caption(), text, DT_LEFT);
  }

  TMenuItem* Item(const char* Name) const { return As<TMenuItem>(FindComponent(Name)); }
};

VCL_IMPLEMENT_CLASS(TPatternForm, TClassBuilder<TPatternForm, TForm>("TPatternForm")
                                      .Method("MeasureItem", &TPatternForm::MeasureItem)
                                      .Method("DrawPattern", &TPatternForm::DrawPattern)
                                      .Method("DrawCaption", &TPatternForm::DrawCaption)
                                      .Build())

double Ratio() { return qApp->devicePixelRatio(); }
int OnDevice(int logical) { return qRound(logical * Ratio()); }

// The pattern of an item of Place's size in logical pixels, with the submenu
// arrow that the host adds to an item that opens a submenu.
QImage LogicalPattern(const QRect& Place, bool Selected, std::optional<Qt::LayoutDirection> Arrow = std::nullopt) {
  TBitmap bitmap;
  bitmap.SetSize(Place.width(), Place.height());
  const TRect item = Rect(0, 0, Place.width(), Place.height());
  bitmap.Canvas()->Font()->SetColor(Selected ? clHighlightText : clMenuText);
  TPatternForm::Pattern(bitmap.Canvas(), item, Selected);
  if (Arrow) DrawSubmenuArrow(*bitmap.Canvas(), item, *Arrow == Qt::RightToLeft);
  return bitmap.Image();
}

// The menu's frame is a band of device pixels as wide as its logical pixels:
// at a fractional ratio the far bands are as wide as the blocks there.
void ExpectFrame(const QImage& Shown, const QSize& Size) {
  const QRgb frame = ToQColor(kMenuFrameColor).rgb();
  const int band = OnDevice(kMenuFrameWidth);
  const int rightBand = OnDevice(Size.width()) - OnDevice(Size.width() - kMenuFrameWidth);
  const int bottomBand = OnDevice(Size.height()) - OnDevice(Size.height() - kMenuFrameWidth);
  for (int i = 0; i < band; ++i) {
    for (int x = 0; x < Shown.width(); ++x) ASSERT_EQ(Shown.pixel(x, i) | 0xFF000000u, frame) << x << "," << i;
    for (int y = 0; y < Shown.height(); ++y) ASSERT_EQ(Shown.pixel(i, y) | 0xFF000000u, frame) << i << "," << y;
  }
  for (int i = 0; i < bottomBand; ++i)
    for (int x = 0; x < Shown.width(); ++x) ASSERT_EQ(Shown.pixel(x, Shown.height() - 1 - i) | 0xFF000000u, frame) << x;
  for (int i = 0; i < rightBand; ++i)
    for (int y = 0; y < Shown.height(); ++y) ASSERT_EQ(Shown.pixel(Shown.width() - 1 - i, y) | 0xFF000000u, frame) << y;
  EXPECT_EQ(Shown.size(), QSize(OnDevice(Size.width()), OnDevice(Size.height())));
  EXPECT_NE(Shown.pixel(band, band) | 0xFF000000u, frame);
}

// Every device pixel of Place in Shown has the colour of the logical pixel whose block holds it.
void ExpectBlocks(const QImage& Shown, const QRect& Place, const QImage& Logical) {
  for (int y = 0; y < Logical.height(); ++y)
    for (int x = 0; x < Logical.width(); ++x)
      for (int dy = OnDevice(Place.top() + y); dy < OnDevice(Place.top() + y + 1); ++dy)
        for (int dx = OnDevice(Place.left() + x); dx < OnDevice(Place.left() + x + 1); ++dx)
          ASSERT_EQ(Shown.pixel(dx, dy) | 0xFF000000u, Logical.pixel(x, y) | 0xFF000000u)
              << "logical " << x << "," << y << " device " << dx << "," << dy;
}

class MenuHostAtRatioTest : public ::testing::TestWithParam<TBiDiMode> {
 protected:
  void SetUp() override {
    form_.reset(NewForm<TPatternForm>(nullptr));
    form_->SetBiDiMode(GetParam());
    form_->Show();
    form_->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_->Widget()));
  }
  void TearDown() override {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  TPatternForm& Form() const { return *form_; }
  QMenu* SubMenu(const char* Name) const { return Form().Menus().SubMenuOf(Form().Item(Name)); }
  QAction* Action(QWidget* Menu, const char* Name) const {
    const TMenuItem* item = Form().Item(Name);
    return Menu->actions().value(item->Parent()->IndexOf(item));
  }
  QMenu* Open(QMenu* Menu, QPoint At) const {
    Menu->popup(At);
    EXPECT_TRUE(QTest::qWaitFor([Menu] { return Menu->isVisible(); }));
    return Menu;
  }
  QMenu* OpenFile() const {
    QMenuBar* bar = Form().Menus().MenuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(Action(bar, "File1")).center());
    QMenu* file = SubMenu("File1");
    EXPECT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
    return file;
  }

  TOwned<TPatternForm> form_;
};

TEST_P(MenuHostAtRatioTest, TheHostRunsAtTheScreensRatio) {
  ASSERT_GT(Ratio(), 1.0) << "runs on a screen of a device pixel ratio above 1";
  EXPECT_DOUBLE_EQ(Form().Widget()->devicePixelRatioF(), Ratio());
}

// The bar, a drop-down, a submenu and the popup menu show the items' pixels,
// the submenu arrows and the menus' frames as blocks.
TEST_P(MenuHostAtRatioTest, EveryMenuShowsTheItemsPixelsAsSolidBlocks) {
  QMenuBar* bar = Form().Menus().MenuBar();
  const QRect barPlace = bar->actionGeometry(Action(bar, "File1"));
  bar->setActiveAction(nullptr);
  ExpectBlocks(bar->grab().toImage(), barPlace, LogicalPattern(barPlace, false));

  QMenu* file = OpenFile();
  file->setActiveAction(Action(file, "Pattern1"));
  const QRect place = file->actionGeometry(Action(file, "Pattern1"));
  const QImage shownFile = file->grab().toImage();
  ExpectBlocks(shownFile, place, LogicalPattern(place, true));
  const QRect arrowPlace = file->actionGeometry(Action(file, "Reopen1"));
  ExpectBlocks(shownFile, arrowPlace, LogicalPattern(arrowPlace, false, file->layoutDirection()));
  ExpectFrame(shownFile, file->size());

  QMenu* reopen = Open(SubMenu("Reopen1"), file->mapToGlobal(QPoint(30, 30)));
  const QRect subPlace = reopen->actionGeometry(Action(reopen, "Pattern2"));
  ExpectBlocks(reopen->grab().toImage(), subPlace, LogicalPattern(subPlace, false));
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();

  QMenu* popup = Open(Form().Menus().PopupMenuWidget(), Form().Widget()->mapToGlobal(QPoint(40, 40)));
  const QRect popupPlace = popup->actionGeometry(Action(popup, "Pattern3"));
  const QImage shownPopup = popup->grab().toImage();
  ExpectBlocks(shownPopup, popupPlace, LogicalPattern(popupPlace, false));
  ExpectFrame(shownPopup, popup->size());
}

// The caption shows as the item's canvas draws it at the screen's ratio, at
// the device's resolution; not stretched from its logical pixels.
TEST_P(MenuHostAtRatioTest, CaptionsAreDrawnAtTheDevicesResolution) {
  QMenu* file = OpenFile();
  const QRect place = file->actionGeometry(Action(file, "Caption1"));
  const QImage shown = file->grab().toImage();
  TBitmap expected;
  expected.SetSize(place.width(), place.height());
  expected.Canvas()->SetDevicePixelRatio(Ratio(), {place.left(), place.top()});
  Form().DrawCaption(Form().Item("Caption1"), expected.Canvas(), Rect(0, 0, place.width(), place.height()), false);
  const QImage& picture = expected.Canvas()->DevicePicture();
  const QPoint corner(OnDevice(place.left()), OnDevice(place.top()));
  ASSERT_EQ(picture.size(),
            QSize(OnDevice(place.right() + 1) - corner.x(), OnDevice(place.bottom() + 1) - corner.y()));
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      ASSERT_EQ(shown.pixel(corner.x() + x, corner.y() + y) | 0xFF000000u, picture.pixel(x, y) | 0xFF000000u)
          << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, MenuHostAtRatioTest, testing::Values(bdLeftToRight, bdRightToLeft),
                         [](const testing::TestParamInfo<TBiDiMode>& info) {
                           return std::string(info.param == bdLeftToRight ? "LeftToRight" : "RightToLeft");
                         });

}  // namespace
