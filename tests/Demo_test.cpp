// The demonstration window, driven headless the way a person uses it: its
// start state, every control, the font dialog, the reading order items, Exit
// and the web links. Each check reads KelvMenu1's settings and the pixels of
// the menu that opens next.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "demo/Unit1.h"
#include "vcl/MenuHost.h"
#include "vcl/Windows.h"

namespace {

// ---------------------------------------------------------------------------
// Pictures

// A picture of the demonstration's image files: one image of a strip, or a whole file.
QImage ImageFile(const char* Name) {
  // One fixed format with an alpha channel lets the helpers below compare pixels directly. A file
  // that does not load gives an empty image, which ShowsPicture never counts as shown.
  return QImage(QString(KELVMENU_SOURCE_DIR "/demo/images/") + Name).convertToFormat(QImage::Format_ARGB32);
}
// The strips hold square images side by side: image 2 of a 16-pixel strip covers the columns 32 to
// 47.
QImage StripImage(const char* Strip, int Index, int Size) { return ImageFile(Strip).copy(Index * Size, 0, Size, Size); }

// Exit1's picture with its background colour (its bottom-left pixel) made clear, as the menu draws it.
QImage ExitPicture() {
  QImage picture = ImageFile("Exit1.bmp");
  // Taken as a value before the loops, because they clear this very pixel too. The cleared pixels
  // get alpha 0, and ShowsPicture skips them.
  const QRgb background = picture.pixel(0, picture.height() - 1);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) == background) picture.setPixel(x, y, 0);
  return picture;
}

// Turns a pixel into the TColor form the menu's settings use, dropping alpha, so that the two can
// be compared with ==.
TColor ColorAt(const QImage& Image, int X, int Y) {
  const QRgb p = Image.pixel(X, Y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

// Whether every fully opaque pixel of Picture shows in Image with its top-left corner at At.
bool ShowsPicture(const QImage& Image, const QImage& Picture, QPoint At) {
  // Counted so that a picture without a single opaque pixel, or one that did not load, cannot pass
  // as shown.
  int opaque = 0;
  for (int y = 0; y < Picture.height(); ++y)
    for (int x = 0; x < Picture.width(); ++x) {
      const QRgb p = Picture.pixel(x, y);
      // Pixels that are partly clear mix with whatever lies beneath them, so their final colour
      // cannot be known here.
      if (qAlpha(p) != 255) continue;
      ++opaque;
      // The alpha bits are set on the grabbed side because Picture's pixel is fully opaque here,
      // and a difference in alpha alone must not count.
      if ((Image.pixel(At.x() + x, At.y() + y) | 0xFF000000u) != p) return false;
    }
  return opaque > 0;
}

// The pixels of Cell in Image that neither show Color nor lie under Picture
// (drawn at At): what the image's shadow darkened.
int ShadowPixels(const QImage& Image, QRect Cell, TColor Color, const QImage& Picture, QPoint At) {
  int count = 0;
  // QRect's right and bottom are the last pixels inside the rectangle, hence the <= in both loops.
  for (int y = Cell.top(); y <= Cell.bottom(); ++y)
    for (int x = Cell.left(); x <= Cell.right(); ++x) {
      const QPoint inPicture = QPoint(x, y) - At;
      // Every pixel with some alpha is left out, even a faint one, since the image itself may have
      // coloured it and not the shadow.
      if (Picture.rect().contains(inPicture) && qAlpha(Picture.pixel(inPicture)) != 0) continue;
      if (ColorAt(Image, x, y) != Color) ++count;
    }
  return count;
}

// Text is drawn antialiased in a dark colour on the light schemes: its pixels are the dark ones.
constexpr int kInkGrey = 100;
bool IsInk(const QImage& Image, int X, int Y) { return qGray(Image.pixel(X, Y)) < kInkGrey; }

// The leftmost column of R that holds text, or -1.
int FirstInkColumn(const QImage& Image, QRect R) {
  // Goes column by column, not row by row, so the first hit is the leftmost ink of the whole area.
  for (int x = R.left(); x <= R.right(); ++x)
    for (int y = R.top(); y <= R.bottom(); ++y)
      if (IsInk(Image, x, y)) return x;
  return -1;
}

bool RowHasInk(const QImage& Image, QRect R, int Y) {
  for (int x = R.left(); x <= R.right(); ++x)
    if (IsInk(Image, x, Y)) return true;
  return false;
}

// The double chevron of a checked item without an image: per row from Y0, the
// column offsets from the image column's centre that the glyph paints.
const std::vector<std::vector<int>> kCheckGlyphRows{
    {-4, -3, -1, 0}, {-3, -2, 0, 1}, {-2, -1, 1, 2}, {-1, 0, 2, 3}, {-2, -1, 1, 2}, {-3, -2, 0, 1}, {-4, -3, -1, 0}};

// Whether the check glyph stands in Item's image column of width W, in Color,
// with the column's own colour between its strokes. Mirrored in right-to-left layout.
bool ShowsCheckGlyph(const QImage& Image, QRect Item, int W, bool RightToLeft, TColor Color, TColor Between) {
  // The mirrored column lies at the item's right end. With W = 19 and an item from 0 to 199, the
  // centre is 9 from left to right and 200 - 9 = 191 from right to left.
  const int cx = RightToLeft ? Item.left() + Item.width() - W / 2 : Item.left() + W / 2;
  // The glyph is seven rows high, so it starts three above the middle: in an item 22 high at 0 it
  // covers the rows 8 to 14.
  const int y0 = Item.top() + Item.height() / 2 - 3;
  const int sign = RightToLeft ? -1 : 1;
  for (size_t row = 0; row < kCheckGlyphRows.size(); ++row) {
    const std::vector<int>& painted = kCheckGlyphRows[row];
    // Covers the gaps as well as the strokes, so a filled block does not pass. In the first row
    // the offsets -4, -3, -1 and 0 must show Color and -2, 1, 2 and 3 must show Between.
    for (int offset = -4; offset <= 3; ++offset) {
      const bool stroke = std::find(painted.begin(), painted.end(), offset) != painted.end();
      if (ColorAt(Image, cx + sign * offset, y0 + static_cast<int>(row)) != (stroke ? Color : Between)) return false;
    }
  }
  return true;
}

// Where an image of Size is drawn in Item with the default settings: centred in the column of width W.
QPoint CentredImage(QRect Item, int W, int Size) {
  // Both divisions round down: a 16-pixel image in a column of 19 and an item 22 high sits at (1,
  // 3).
  return Item.topLeft() + QPoint((W - Size) / 2, (Item.height() - Size) / 2);
}

// Image cell widths with the default settings: the list's size + 2, + 1 for the shadow.
constexpr int kCell16 = 19;
// 24 + 2 + 1, for the popup menu's larger images.
constexpr int kCell24 = 27;
// The width of the image cells in the main menu's Reopen submenu, and the least height of its
// File11 item.
constexpr int kReopenCell = 50;

// ---------------------------------------------------------------------------
// Driving the window

// Answers the modal font dialog once it shows: with a font to choose, or cancels.
void AnswerFontDialog(std::optional<QFont> Choice) {
  // Call this before the click that opens the dialog. The click returns only when the dialog has
  // closed, and the timer fires from the event loop the dialog runs meanwhile.
  QTimer::singleShot(0, [Choice] {
    auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // No choice means Cancel: the dialog closes with its font left alone.
    if (!Choice) return dialog->reject();
    dialog->setCurrentFont(*Choice);
    dialog->accept();
  });
}

// Clicks near the left edge, because check boxes and radio buttons react on their indicator and
// label only, and these need not reach the middle of a wide widget.
void ClickWidget(QWidget* Widget) { QTest::mouseClick(Widget, Qt::LeftButton, {}, QPoint(5, Widget->height() / 2)); }

// Replaces an edit box's text key by key, as a person would.
void TypeInto(TLabeledEdit* Edit, const std::string& Text) {
  QWidget* box = Edit->Widget();
  // Select all and Backspace empty the box first. An empty Text therefore leaves it empty, and
  // "150" passes through "", "1" and "15" on its way, with the form able to react at each step.
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClicks(box, QString::fromStdString(Text));
}

// Gives each test a fresh form and records the addresses it asks to open instead of opening them.
// The helpers reach a menu through real clicks and events, and hand back null when it does not
// show in time.
class DemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The opener is set for the whole program and holds a pointer to this fixture, so TearDown has
    // to replace it before the fixture goes.
    SetUrlOpener([this](const std::string& Url) {
      opened_.push_back(Url);
      return true;
    });
    form_.reset(NewForm<TForm1>(nullptr));
    form_->Show();
    form_->Widget()->activateWindow();
    // Key presses and focus need an active window, so the test stops here if the window does not
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_->Widget()));
  }
  void TearDown() override {
    // The menus close before the form goes, and the opener is reset last, when no form is left
    // that could call it.
    CloseMenus();
    form_.reset();
    SetUrlOpener({});
  }

  TForm1& Form() const { return *form_; }
  TKelvMenu& Menu() const { return *form_->KelvMenu1; }
  // The names are those of the stored form. As passes a null on, so a name that is not found gives
  // null here, while a component of another class raises an error.
  TMenuItem* Item(const char* Name) const { return As<TMenuItem>(form_->FindComponent(Name)); }

  // Opens the menus down to the one that shows Item, as a person clicks through them.
  QMenu* OpenMenuShowing(TMenuItem* Item) {
    CloseMenus();
    std::vector<TMenuItem*> chain;
    // Climbs to the top-level item and leaves out the root, which has no parent. For bexrn1 the
    // chain is File1, Reopen1. In the main menu, Item must lie below a bar item, as the first
    // entry of the chain is read without a check.
    for (TMenuItem* parent = Item->Parent(); parent->Parent(); parent = parent->Parent()) chain.insert(chain.begin(), parent);
    QMenu* menu = nullptr;
    size_t next = 0;
    if (Is<TMainMenu>(Item->GetParentMenu()))
      menu = OpenFromBar(chain[next++]);
    else
      menu = OpenPopup();
    while (menu && next < chain.size()) menu = OpenSubMenu(*menu, chain[next++]);
    return menu;
  }

  QMenu* OpenFromBar(TMenuItem* BarItem) {
    QMenuBar* bar = Form().Menus().MenuBar();
    // Relies on the bar holding one action per item in the same order, so that an item's index
    // among its siblings also finds its action.
    const QRect place = bar->actionGeometry(bar->actions().at(BarItem->Parent()->IndexOf(BarItem)));
    QTest::mouseClick(bar, Qt::LeftButton, {}, place.center());
    return Shown(BarItem);
  }

  // A right-click on the window's background, below the last control.
  QMenu* OpenPopup() {
    QWidget* client = Form().ClientWidget();
    // In a client area of 249 x 485 this is the point (229, 465).
    const QPoint at(client->width() - 20, client->height() - 20);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, client->mapToGlobal(at));
    // The event is sent directly, as a right click made by QTest need not raise a context menu
    // request by itself.
    QApplication::sendEvent(client, &click);
    QMenu* menu = Form().Menus().PopupMenuWidget();
    return QTest::qWaitFor([menu] { return menu->isVisible(); }) ? menu : nullptr;
  }

  QMenu* OpenSubMenu(QMenu& Menu, TMenuItem* Parent) {
    // Clicks the parent item's middle and lets Shown wait, since a submenu may open some time
    // after the click.
    QTest::mouseClick(&Menu, Qt::LeftButton, {}, ItemRect(Menu, Parent).center());
    return Shown(Parent);
  }

  QMenu* Shown(TMenuItem* Parent) {
    const bool shown = QTest::qWaitFor([&] {
      // Asked again at each poll, as the submenu may not exist yet when the waiting starts.
      QMenu* menu = Form().Menus().SubMenuOf(Parent);
      return menu && menu->isVisible();
    });
    return shown ? Form().Menus().SubMenuOf(Parent) : nullptr;
  }

  static QRect ItemRect(const QMenu& Menu, TMenuItem* Item) {
    // Item has to belong to Menu: its index among its siblings serves as the index of the action.
    return Menu.actionGeometry(Menu.actions().at(Item->Parent()->IndexOf(Item)));
  }

  // The picture of an open menu, optionally with one item highlighted.
  static QImage Picture(QMenu& Menu, TMenuItem* Highlighted = nullptr) {
    // Passing null clears a highlight left by the clicks that opened the menu, which would change
    // the colours the checks read. A highlighted item must belong to Menu itself.
    Menu.setActiveAction(Highlighted ? Menu.actions().at(Highlighted->Parent()->IndexOf(Highlighted)) : nullptr);
    // The grab paints the widget afresh, and RGB32 leaves out alpha, so the pixels are plain
    // colours.
    return Menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  QRect BarItemRect(TMenuItem* BarItem) const {
    QMenuBar* bar = Form().Menus().MenuBar();
    return bar->actionGeometry(bar->actions().at(BarItem->Parent()->IndexOf(BarItem)));
  }

  static void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QCoreApplication::processEvents();
  }

  TOwned<TForm1> form_;
  std::vector<std::string> opened_;
};

// ---------------------------------------------------------------------------
// The window as it starts

TEST_F(DemoTest, OpensCentredAtItsFixedClientSize) {
  QWidget* window = Form().Widget();
  EXPECT_EQ(Form().ClientWidget()->size(), QSize(249, 485));
  EXPECT_EQ(window->windowTitle(), "KelvMenu v3.0.1 Demo");
  // An equal minimum and maximum mean that the window cannot be resized.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  const QPoint offCentre = window->frameGeometry().center() - window->screen()->availableGeometry().center();
  // Halving odd widths and heights may cost a pixel in each direction, so two in all are allowed.
  EXPECT_LE(offCentre.manhattanLength(), 2);
}

TEST_F(DemoTest, KelvMenu1StartsWithItsStoredSettingsAndTheFormsHandlers) {
  EXPECT_EQ(Menu().ColorScheme(), csOrange);
  // A TColor holds blue, green and red from the high byte down: 0x009FE9FB is red 251, green 233
  // and blue 159.
  EXPECT_EQ(Menu().BackColor(), 0x009FE9FB);
  EXPECT_EQ(Menu().ImageBackColor(), 0x0000A4F2);
  EXPECT_EQ(Menu().Font()->Name(), "Tahoma");
  // A negative height measures the characters themselves in pixels, without the space above them.
  EXPECT_EQ(Menu().Font()->Height(), -11);
  EXPECT_EQ(Menu().Font()->Charset(), ARABIC_CHARSET);
  ASSERT_EQ(Menu().DisabledImages()->Count(), 2);
  // Each coloured list is paired with a grey one of the same image size: 1 with 3 and 2 with 4.
  EXPECT_EQ(Menu().GetDisabledImageList(Form().ImageList1), Form().ImageList3);
  EXPECT_EQ(Menu().GetDisabledImageList(Form().ImageList2), Form().ImageList4);
  EXPECT_EQ(Menu().OnDrawCheckMark().Name(), "KelvMenu1DrawCheckMark");
  EXPECT_EQ(Menu().OnMeasureImageBack().Name(), "KelvMenu1MeasureImageBack");
  // The name alone would not show whose method it is, so the object behind the handler is checked
  // too.
  EXPECT_EQ(Menu().OnDrawCheckMark().Data(), &Form());
  // Attached: every item is painted by KelvMenu1; the five with a measure handler of their own keep it.
  for (const char* name : {"New1", "Exit1", "Help1", "N879871", "File2", "alvarn322"})
    EXPECT_EQ(Item(name)->OnDrawItem().Data(), &Menu()) << name;
  for (const char* name : {"bexrn1", "alvarn321", "bexrn2", "alvarn322"})
    EXPECT_EQ(Item(name)->OnMeasureItem().Name(), "alvarn321MeasureItem") << name;
  EXPECT_EQ(Item("Help1")->OnMeasureItem().Name(), "Help1MeasureItem");
  // New1 has no measure handler of its own, so KelvMenu1 both measures and paints it.
  EXPECT_EQ(Item("New1")->OnMeasureItem().Data(), &Menu());
}

// ---------------------------------------------------------------------------
// The stored menu trees and lists

enum TItemFlag : unsigned { kDisabled = 1, kChecked = 2, kRadio = 4, kOwnPicture = 8 };

// One menu item as the window stores it, FormCreate's captions in place. Depth
// 0 is a top-level item; an empty OnMeasureItem means KelvMenu1's.
struct TItemRow {
  int Depth;
  const char* Name;
  const char* Caption;
  TShortCut ShortCut;
  int ImageIndex;
  // TItemFlag values added together: kChecked | kRadio is 6, and 0 stands for an enabled,
  // unchecked item without a picture of its own.
  unsigned Flags;
  int GroupIndex;
  // Empty when a click has no handler.
  const char* OnClick;
  const char* OnMeasureItem;
};

// The \r splits the caption into the two lines that the promotional items show.
constexpr const char* kPromotion1 = "Add recent files menu to your appliction easily\ronly by dropping TBexorin on your form";
constexpr const char* kPromotion2 = "Add 32bit with alpha-channel icons\rinto your program by TKelvAlvarin";
// The low byte is the key's code and the high bits the modifiers: 0x4000 is Ctrl and 0x8000 is
// Alt, so 0x404F is Ctrl with 0x4F, the letter O.
constexpr TShortCut kCtrlO = 0x404F, kCtrlP = 0x4050, kAltX = 0x8058, kF1 = 0x0070;

// The rows stand in the order in which CollectItems walks the menu, each parent directly before
// its children. The test pairs rows and items by position, so a row out of place makes the ones
// after it fail too.
const std::vector<TItemRow> kMainMenuRows{
    {0, "File1", "&File", 0, -1, 0, 0, "", ""},
    {1, "New1", "&New", 0, 2, 0, 0, "", ""},
    {1, "Open1", "&Open...", kCtrlO, 3, 0, 0, "", ""},
    {1, "Reopen1", "&Reopen", 0, -1, 0, 0, "", ""},
    {2, "File11", "File1", 0, -1, 0, 0, "", ""},
    {2, "File21", "File2", 0, -1, 0, 0, "", ""},
    {2, "File31", "File3", 0, -1, 0, 0, "", ""},
    {2, "File41", "File4", 0, -1, 0, 0, "", ""},
    {2, "bexrn1", kPromotion1, 0, 6, 0, 0, "bexrn1Click", "alvarn321MeasureItem"},
    {2, "alvarn321", kPromotion2, 0, -1, 0, 0, "alvarn321Click", "alvarn321MeasureItem"},
    {1, "Save1", "&Save", 0, 0, 0, 0, "", ""},
    {1, "SaveAs1", "Save &As...", 0, -1, 0, 0, "", ""},
    {1, "N2", "-", 0, -1, 0, 0, "", ""},
    {1, "Print1", "&Print...", kCtrlP, 4, kDisabled, 0, "", ""},
    {1, "PrintSetup1", "P&rint Setup...", 0, -1, 0, 0, "", ""},
    {1, "N5", "-", 0, -1, 0, 0, "", ""},
    {1, "LeftToRight1", "LeftToRight", 0, -1, kChecked | kRadio, 1, "LeftToRight1Click", ""},
    {1, "RightToLeft1", "RightToLeft", 0, -1, kRadio, 1, "RightToLeft1Click", ""},
    {1, "N1", "-", 0, -1, 0, 1, "", ""},
    {1, "Exit1", "E&xit", kAltX, -1, kOwnPicture, 1, "", ""},
    {0, "Help1", "&Help", 0, 1, 0, 0, "", "Help1MeasureItem"},
    {1, "Contents1", "&Contents", kF1, 1, kDisabled, 0, "", ""},
    {1, "SearchforHelpOn1", "&Search for Help On...", 0, 5, 0, 0, "", ""},
    {1, "HowtoUseHelp1", "&How to Use Help", 0, -1, kDisabled, 0, "", ""},
    {1, "About1", "&About...", 0, -1, 0, 0, "", ""},
    {1, "N6", "-", 0, -1, 0, 0, "", ""},
    {1, "N879871", "1234567890", 0, -1, 0, 0, "", ""},
};

// Much like the main menu, but without the two reading order items and with other items disabled:
// Save2, PrintSetup2 and SearchforHelpOn2 here, against Print1, Contents1 and HowtoUseHelp1 there.
const std::vector<TItemRow> kPopupMenuRows{
    {0, "File2", "&File", 0, -1, 0, 0, "", ""},
    {1, "New2", "&New", 0, 2, 0, 0, "", ""},
    {1, "Open2", "&Open...", kCtrlO, 3, 0, 0, "", ""},
    {1, "Reopen2", "&Reopen", 0, -1, 0, 0, "", ""},
    {2, "File12", "File1", 0, -1, 0, 0, "", ""},
    {2, "File22", "File2", 0, -1, 0, 0, "", ""},
    {2, "File32", "File3", 0, -1, 0, 0, "", ""},
    {2, "File42", "File4", 0, -1, 0, 0, "", ""},
    {2, "bexrn2", kPromotion1, 0, 6, 0, 0, "bexrn1Click", "alvarn321MeasureItem"},
    {2, "alvarn322", kPromotion2, 0, -1, 0, 0, "alvarn321Click", "alvarn321MeasureItem"},
    {1, "Save2", "&Save", 0, 5, kDisabled, 0, "", ""},
    {1, "SaveAs2", "Save &As...", 0, -1, 0, 0, "", ""},
    {1, "N4", "-", 0, -1, 0, 0, "", ""},
    {1, "Print2", "&Print...", kCtrlP, 4, 0, 0, "", ""},
    {1, "PrintSetup2", "P&rint Setup...", 0, -1, kDisabled, 0, "", ""},
    {1, "N3", "-", 0, -1, 0, 0, "", ""},
    {1, "Exit2", "E&xit", kAltX, -1, 0, 0, "", ""},
    {0, "Help2", "&Help", 0, -1, 0, 0, "", ""},
    {1, "Contents2", "&Contents", kF1, 1, 0, 0, "", ""},
    {1, "SearchforHelpOn2", "&Search for Help On...", 0, 0, kDisabled, 0, "", ""},
    {1, "HowtoUseHelp2", "&How to Use Help", 0, -1, 0, 0, "", ""},
    {1, "About2", "&About...", 0, -1, 0, 0, "", ""},
    {1, "N7", "-", 0, -1, 0, 0, "", ""},
    {1, "N12345678901", "1234567890", 0, -1, 0, 0, "", ""},
};

// The items under Parent, depth first in menu order, with their depth below it.
void CollectItems(const TMenuItem& Parent, int Depth, std::vector<std::pair<int, const TMenuItem*>>& Items) {
  for (int i = 0; i < Parent.Count(); ++i) {
    // The item goes in before its children, which gives the order of the row tables. Parent itself
    // is not added, so the root item does not appear.
    Items.emplace_back(Depth, Parent.Items(i));
    CollectItems(*Parent.Items(i), Depth + 1, Items);
  }
}

TEST_F(DemoTest, BothMenuTreesHoldEveryStoredItemWithItsAttributesAndHandlers) {
  struct TMenuCase {
    TMenu* Menu;
    TCustomImageList* Images;
    const std::vector<TItemRow>& Rows;
  };
  for (const TMenuCase& c : {TMenuCase{Form().MainMenu1, Form().ImageList1, kMainMenuRows},
                             TMenuCase{Form().PopupMenu1, Form().ImageList2, kPopupMenuRows}}) {
    SCOPED_TRACE(c.Menu->Name());
    EXPECT_TRUE(c.Menu->OwnerDraw());
    EXPECT_EQ(c.Menu->Images(), c.Images);
    std::vector<std::pair<int, const TMenuItem*>> items;
    CollectItems(*c.Menu->Items(), 0, items);
    // Ends the test when the lengths differ, because the loop reads the rows by the items'
    // indexes.
    ASSERT_EQ(items.size(), c.Rows.size());
    for (size_t i = 0; i < items.size(); ++i) {
      const TItemRow& row = c.Rows[i];
      const auto& [depth, item] = items[i];
      SCOPED_TRACE(row.Name);
      EXPECT_EQ(item->Name(), row.Name);
      EXPECT_EQ(depth, row.Depth);
      EXPECT_EQ(item->Caption(), row.Caption);
      EXPECT_EQ(item->ShortCut(), row.ShortCut);
      EXPECT_EQ(item->ImageIndex(), row.ImageIndex);
      EXPECT_EQ(item->Enabled(), !(row.Flags & kDisabled));
      EXPECT_EQ(item->Checked(), (row.Flags & kChecked) != 0);
      EXPECT_EQ(item->RadioItem(), (row.Flags & kRadio) != 0);
      // Only Exit1 carries a picture of its own; the other items with images take them from the
      // menu's list by index.
      EXPECT_EQ(!item->Bitmap()->Empty(), (row.Flags & kOwnPicture) != 0);
      EXPECT_EQ(item->GroupIndex(), row.GroupIndex);
      EXPECT_FALSE(item->Default()) << "no item is stored as the default one";
      EXPECT_EQ(item->OnClick().Name(), row.OnClick);
      // Checked only for items with a handler, since an unassigned event has no form behind it.
      if (*row.OnClick) EXPECT_EQ(item->OnClick().Data(), &Form());
      const TMenuMeasureItemEvent& measure = item->OnMeasureItem();
      EXPECT_EQ(measure.Name(), *row.OnMeasureItem ? row.OnMeasureItem : "MeasureMenuItem");
      // The cast gives both branches the common type TObject*, which the conditional needs.
      EXPECT_EQ(measure.Data(), *row.OnMeasureItem ? static_cast<TObject*>(&Form()) : &Menu());
      EXPECT_EQ(item->OnDrawItem().Data(), &Menu());
    }
  }
}

TEST_F(DemoTest, BothComboBoxesHoldTheirStoredItemsInOrder) {
  struct TComboCase {
    TComboBox* Box;
    std::vector<std::string> Items;
  };
  // The order matters beyond looks: the next test compares ItemIndex directly with the setting's
  // value, as in csOrange, the seventh entry, at index 6.
  for (const TComboCase& c :
       {TComboCase{Form().ComboBox4,
                   {"csWindows", "csBlue", "csOlive", "csSilver", "csSky", "csBlack", "csOrange", "csPurple", "csGreen",
                    "csRed", "csCustom"}},
        TComboCase{Form().ComboBox1, {"dsFocus", "dsSelected", "dsNormal", "dsTransparent"}}}) {
    SCOPED_TRACE(c.Box->Name());
    EXPECT_EQ(c.Box->Items()->Items(), c.Items);
    EXPECT_EQ(c.Box->Style(), csDropDownList);
    EXPECT_EQ(c.Box->ItemHeight(), 13);
    auto* shown = qobject_cast<QComboBox*>(c.Box->Widget());
    ASSERT_NE(shown, nullptr);
    // The Qt widget is checked beside the component's own list, as it is what the user sees. A
    // different count ends the test before the texts are read by index.
    ASSERT_EQ(shown->count(), static_cast<int>(c.Items.size()));
    for (int i = 0; i < shown->count(); ++i) EXPECT_EQ(shown->itemText(i).toStdString(), c.Items[static_cast<size_t>(i)]);
  }
}

// Every control starts at the value of the setting it controls.
TEST_F(DemoTest, EveryControlStartsAtItsSetting) {
  struct TEditCase {
    TLabeledEdit* Edit;
    int Setting;
  };
  const TKelvMenu& m = Menu();
  // -999 is the result for text that is no number, so a box that holds none fails instead of
  // matching a setting by chance.
  for (const TEditCase& c : {TEditCase{Form().LabeledEdit1, m.CurvatureX()}, TEditCase{Form().LabeledEdit2, m.CurvatureY()},
                             TEditCase{Form().LabeledEdit3, m.ShadowPosX()}, TEditCase{Form().LabeledEdit4, m.ShadowPosY()},
                             TEditCase{Form().LabeledEdit5, m.ShadowAlpha()}, TEditCase{Form().LabeledEdit6, m.ImagePosX()},
                             TEditCase{Form().LabeledEdit7, m.ImagePosY()}})
    EXPECT_EQ(StrToIntDef(c.Edit->Text(), -999), c.Setting) << c.Edit->Name();
  EXPECT_EQ(Form().Rect->Checked(), m.SelectionShape() == ssRect);
  // Checked on its own: the line above would also hold if neither button were checked.
  EXPECT_TRUE(Form().RoundRect->Checked());
  EXPECT_EQ(Form().CheckBox1->Checked(), m.ShowImageShadow());
  EXPECT_EQ(Form().CheckBox2->Checked(), m.CustomCheckMark());
  EXPECT_EQ(Form().CheckBox3->Checked(), m.RTLReading());
  EXPECT_EQ(Form().CheckBox4->Checked(), m.CenterImageX());
  EXPECT_EQ(Form().CheckBox5->Checked(), m.CenterImageY());
  EXPECT_EQ(Form().ComboBox4->ItemIndex(), m.ColorScheme());
  EXPECT_EQ(Form().ComboBox4->Text(), "csOrange");
  EXPECT_EQ(Form().ComboBox1->ItemIndex(), m.SelectedDrawingStyle());
  EXPECT_EQ(Form().ComboBox1->Text(), "dsSelected");
}

// The two centring boxes differ only in their last letter, so a cut caption
// would leave them alike.
TEST_F(DemoTest, EveryCheckBoxAndRadioButtonShowsItsWholeCaption) {
  for (TControl* control : std::initializer_list<TControl*>{Form().CheckBox1, Form().CheckBox2, Form().CheckBox3,
                                                            Form().CheckBox4, Form().CheckBox5, Form().Rect,
                                                            Form().RoundRect}) {
    auto* button = qobject_cast<QAbstractButton*>(control->Widget());
    ASSERT_NE(button, nullptr) << control->Name();
    QStyleOptionButton option;
    // Copies the button's size, font and state, so the style computes the same areas as when it
    // paints the button.
    option.initFrom(button);
    option.text = button->text();
    const QStyle::SubElement contents =
        qobject_cast<QCheckBox*>(button) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
    const int room = button->style()->subElementRect(contents, &option, button).width();
    // The room is what the style leaves beside the indicator. A caption wider than that would be
    // cut.
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), room) << control->Name();
  }
}

TEST_F(DemoTest, FileMenuShowsTheOrangeSchemeImagesShadowsAndTheBuiltInCheckMark) {
  QMenu* menu = OpenMenuShowing(Item("New1"));
  ASSERT_NE(menu, nullptr);
  // Highlighting Open1 lets a single picture serve the checks of plain items and of the
  // highlighted one.
  const QImage picture = Picture(*menu, Item("Open1"));
  const TKelvMenu& m = Menu();

  // A plain item: image column, then the background; its caption starts 6 pixels after the column.
  const QRect saveAs = ItemRect(*menu, Item("SaveAs1"));
  const int middle = saveAs.center().y();
  // The image column covers the pixels 0 to 18 of the item: both of its ends are tested, then
  // pixel 19, the first of the background.
  EXPECT_EQ(ColorAt(picture, saveAs.left(), middle), m.ImageBackColor());
  EXPECT_EQ(ColorAt(picture, saveAs.left() + kCell16 - 1, middle), m.ImageBackColor());
  EXPECT_EQ(ColorAt(picture, saveAs.left() + kCell16, middle), m.BackColor());
  const int captionStart = FirstInkColumn(picture, saveAs);
  EXPECT_GE(captionStart, saveAs.left() + kCell16 + 6);
  // The first letter may start a little inside its own box, so up to three pixels beyond the gap
  // of 6 are accepted.
  EXPECT_LE(captionStart, saveAs.left() + kCell16 + 9);

  // The highlighted item: a frame with rounded corners over the whole item.
  const QRect open = ItemRect(*menu, Item("Open1"));
  // The rounded frame leaves the very corner free, while three pixels further along the top edge
  // it is a straight line again.
  EXPECT_NE(ColorAt(picture, open.left(), open.top()), m.SelectedBorderColor());
  EXPECT_EQ(ColorAt(picture, open.left() + 3, open.top()), m.SelectedBorderColor());
  EXPECT_EQ(ColorAt(picture, open.right() - 3, open.center().y()), m.SelectedBackColor());

  // Centred image with its shadow.
  const QRect newItem = ItemRect(*menu, Item("New1"));
  const QImage page = StripImage("ImageList1.png", 2, 16);
  const QPoint at = CentredImage(newItem, kCell16, 16);
  EXPECT_TRUE(ShowsPicture(picture, page, at));
  // The adjusted rectangle is the item cut down to its image cell: a width of 200 changes by 19 -
  // 200 = -181 and becomes 19. The caption's ink would otherwise count as shadow.
  EXPECT_GT(ShadowPixels(picture, newItem.adjusted(0, 0, kCell16 - newItem.width(), 0), m.ImageBackColor(), page, at),
            0);

  // LeftToRight1 is checked and has no image: the double chevron.
  EXPECT_TRUE(ShowsCheckGlyph(picture, ItemRect(*menu, Item("LeftToRight1")), kCell16, false, m.TextColor(),
                              m.ImageBackColor()));
}

TEST_F(DemoTest, MenuBarUsesTheBarColourAndHelpIsFiftyPixelsWide) {
  // Help1 has a measure handler of its own, which fixes this width.
  EXPECT_EQ(BarItemRect(Item("Help1")).width(), 50);
  const QImage bar = Form().Menus().MenuBar()->grab().toImage();
  const QRect file = BarItemRect(Item("File1"));
  // The bottom right pixel of File1 lies clear of its caption and shows the bare bar.
  EXPECT_EQ(ColorAt(bar, file.right(), file.bottom()), Menu().MenuBarColor());
}

// Each image comes from its list, disabled items' from the paired grey list.
TEST_F(DemoTest, ItemsShowTheirImagesAndDisabledOnesTheirGreyTwins) {
  // Picture is the image the item should show, and Cell the width of the column it is centred in.
  struct TImageCase {
    const char* Item;
    QImage Picture;
    int Cell;
  };
  // The strip follows from the row tables: Print1 has image 4 and is disabled, so it takes image 4
  // of ImageList3, while the enabled Save1 takes image 0 of ImageList1. Exit1 shows its own
  // bitmap.
  const std::vector<TImageCase> cases{
      {"Save1", StripImage("ImageList1.png", 0, 16), kCell16},
      {"Print1", StripImage("ImageList3.png", 4, 16), kCell16},
      {"Contents1", StripImage("ImageList3.png", 1, 16), kCell16},
      {"SearchforHelpOn1", StripImage("ImageList1.png", 5, 16), kCell16},
      {"Exit1", ExitPicture(), kCell16},
      {"Open2", StripImage("ImageList2.png", 3, 24), kCell24},
      {"Save2", StripImage("ImageList4.png", 5, 24), kCell24},
      {"SearchforHelpOn2", StripImage("ImageList4.png", 0, 24), kCell24},
      {"Contents2", StripImage("ImageList2.png", 1, 24), kCell24},
  };
  for (const TImageCase& c : cases) {
    QMenu* menu = OpenMenuShowing(Item(c.Item));
    ASSERT_NE(menu, nullptr) << c.Item;
    const QRect place = ItemRect(*menu, Item(c.Item));
    // Taken without a highlight, because highlighting blends the image with another colour and no
    // pixel would have to match.
    EXPECT_TRUE(ShowsPicture(Picture(*menu), c.Picture, CentredImage(place, c.Cell, c.Picture.width()))) << c.Item;
  }
}

// The items are measured 270 wide; the window adds the room for a check mark.
TEST_F(DemoTest, PromotionalItemsHaveTwoLineCaptionsAtAFixedSize) {
  const std::string bexrn = "Add recent files menu to your appliction easily\ronly by dropping TBexorin on your form";
  const std::string alvarn = "Add 32bit with alpha-channel icons\rinto your program by TKelvAlvarin";
  EXPECT_EQ(Item("bexrn1")->Caption(), bexrn);
  EXPECT_EQ(Item("bexrn2")->Caption(), bexrn);
  EXPECT_EQ(Item("alvarn321")->Caption(), alvarn);
  EXPECT_EQ(Item("alvarn322")->Caption(), alvarn);
  for (const char* name : {"bexrn1", "alvarn321", "bexrn2", "alvarn322"}) {
    QMenu* menu = OpenMenuShowing(Item(name));
    ASSERT_NE(menu, nullptr) << name;
    const QRect place = ItemRect(*menu, Item(name));
    EXPECT_EQ(place.size(), QSize(270 + kCheckMarkRoom, 40)) << name;
    const QImage picture = Picture(*menu);
    // Starts behind the wider of the two image cells, 50 pixels plus the gap of 6, so the same
    // area holds caption text and no image in both menus.
    const QRect text = place.adjusted(kReopenCell + 6, 0, 0, 0);
    // In an item 40 high, the row 10 pixels down crosses the first line of text and the row 28
    // pixels down the second.
    EXPECT_TRUE(RowHasInk(picture, text, place.top() + 10)) << name << ": first line";
    EXPECT_TRUE(RowHasInk(picture, text, place.top() + 28)) << name << ": second line";
  }
}

TEST_F(DemoTest, MainMenuReopenItemsHaveFiftyPixelImageCellsThePopupOnesDoNot) {
  struct TCellCase {
    const char* Item;
    int Cell;
  };
  for (const TCellCase& c : {TCellCase{"File11", kReopenCell}, TCellCase{"bexrn1", kReopenCell},
                             TCellCase{"File12", kCell24}, TCellCase{"bexrn2", kCell24}}) {
    QMenu* menu = OpenMenuShowing(Item(c.Item));
    ASSERT_NE(menu, nullptr) << c.Item;
    const QImage picture = Picture(*menu);
    const QRect place = ItemRect(*menu, Item(c.Item));
    // One pixel below the top edge, so neither a centred image nor the caption covers the border
    // between the two colours.
    const int y = place.top() + 1;
    EXPECT_EQ(ColorAt(picture, place.left() + c.Cell - 1, y), Menu().ImageBackColor()) << c.Item;
    EXPECT_EQ(ColorAt(picture, place.left() + c.Cell, y), Menu().BackColor()) << c.Item;
  }
  QMenu* reopen = OpenMenuShowing(Item("File11"));
  ASSERT_NE(reopen, nullptr);
  EXPECT_GE(ItemRect(*reopen, Item("File11")).height(), kReopenCell);
  const QRect bexrn = ItemRect(*reopen, Item("bexrn1"));
  // A 16-pixel image in the cell of 50 starts (50 - 16) / 2 = 17 pixels from the left.
  EXPECT_TRUE(ShowsPicture(Picture(*reopen), StripImage("ImageList1.png", 6, 16), CentredImage(bexrn, kReopenCell, 16)));
}

// ---------------------------------------------------------------------------
// The controls

TEST_F(DemoTest, EditBoxesConvertWhatIsTypedOrFallBack) {
  struct TTypingCase {
    // A pointer to the form's member, so the table names the box and the loop looks it up on the
    // form under test.
    TLabeledEdit* TForm1::*Edit;
    const char* Text;
    std::function<int(const TKelvMenu&)> Setting;
    int Expected;
  };
  const auto curvatureX = [](const TKelvMenu& m) { return m.CurvatureX(); };
  const auto curvatureY = [](const TKelvMenu& m) { return m.CurvatureY(); };
  const auto shadowX = [](const TKelvMenu& m) { return m.ShadowPosX(); };
  const auto shadowY = [](const TKelvMenu& m) { return m.ShadowPosY(); };
  // The opacity is stored in a byte, and int{} widens it so that this getter returns an int like
  // the others.
  const auto alpha = [](const TKelvMenu& m) { return int{m.ShadowAlpha()}; };
  const auto imageX = [](const TKelvMenu& m) { return m.ImagePosX(); };
  const auto imageY = [](const TKelvMenu& m) { return m.ImagePosY(); };
  // Text that is no integer gives the box's fallback: 3 for the curvatures, 1 for the shadow and
  // ImagePosY. A leading blank is accepted, a trailing one is not, and x, 0x and $ introduce
  // hexadecimal, so "x10" is 16. The opacity keeps the low byte: 300 - 256 = 44, 256 gives 0 and
  // -1 gives 255. "2147483648" exceeds an int and falls back, whereas "$FFFFFFFF" fills 32 bits
  // and reads as -1, and one more digit falls back to 1.
  const std::vector<TTypingCase> cases{
      {&TForm1::LabeledEdit1, "12", curvatureX, 12},
      {&TForm1::LabeledEdit1, "", curvatureX, 3},
      {&TForm1::LabeledEdit2, "x10", curvatureY, 16},
      {&TForm1::LabeledEdit2, "-", curvatureY, 3},
      {&TForm1::LabeledEdit3, "abc", shadowX, 1},
      {&TForm1::LabeledEdit3, "-3", shadowX, -3},
      {&TForm1::LabeledEdit4, " 7", shadowY, 7},
      {&TForm1::LabeledEdit4, "7 ", shadowY, 1},
      {&TForm1::LabeledEdit5, "150", alpha, 150},
      {&TForm1::LabeledEdit5, "", alpha, 1},
      {&TForm1::LabeledEdit5, "300", alpha, 44},
      {&TForm1::LabeledEdit5, "256", alpha, 0},
      {&TForm1::LabeledEdit5, "-1", alpha, 255},
      {&TForm1::LabeledEdit5, "2147483648", alpha, 1},
      {&TForm1::LabeledEdit6, "$10", imageX, 16},
      {&TForm1::LabeledEdit6, "0x10", imageX, 16},
      {&TForm1::LabeledEdit7, "2147483647", imageY, 2147483647},
      {&TForm1::LabeledEdit7, "$FFFFFFFF", imageY, -1},
      {&TForm1::LabeledEdit7, "$1FFFFFFFF", imageY, 1},
  };
  for (const TTypingCase& c : cases) {
    // All rows share one form, so "" expecting 3 comes after a 12: the fallback is really applied
    // and the old value not just kept. The setting is read straight after the last key, without
    // leaving the box.
    TypeInto(Form().*c.Edit, c.Text);
    EXPECT_EQ(c.Setting(Menu()), c.Expected) << (Form().*c.Edit)->Name() << " '" << c.Text << "'";
  }
}

TEST_F(DemoTest, TypedOffsetsMoveImagesAndWidenTheImageColumn) {
  // Uncentred images sit at the typed offsets; the column grows by the X offset and the shadow's.
  ClickWidget(Form().CheckBox4->Widget());
  ClickWidget(Form().CheckBox5->Widget());
  EXPECT_FALSE(Menu().CenterImageX());
  EXPECT_FALSE(Menu().CenterImageY());
  // The X offset is 4, the Y offset 3 and the shadow's X offset 2. They differ so that a mix-up
  // would show.
  TypeInto(Form().LabeledEdit6, "4");
  TypeInto(Form().LabeledEdit7, "3");
  TypeInto(Form().LabeledEdit3, "2");
  QMenu* menu = OpenMenuShowing(Item("New1"));
  ASSERT_NE(menu, nullptr);
  QImage picture = Picture(*menu);
  const QRect newItem = ItemRect(*menu, Item("New1"));
  EXPECT_TRUE(ShowsPicture(picture, StripImage("ImageList1.png", 2, 16), newItem.topLeft() + QPoint(4, 3)));
  const QRect saveAs = ItemRect(*menu, Item("SaveAs1"));
  // Image 16, margin 2, image offset 4 and shadow offset 2 make 24, so pixel 23 is the column's
  // last and pixel 24 the first of the background.
  const int column = 16 + 2 + 4 + 2;
  EXPECT_EQ(ColorAt(picture, saveAs.left() + column - 1, saveAs.center().y()), Menu().ImageBackColor());
  EXPECT_EQ(ColorAt(picture, saveAs.left() + column, saveAs.center().y()), Menu().BackColor());

  // A large vertical shadow offset makes every item at least as tall as the image cell.
  TypeInto(Form().LabeledEdit4, "30");
  menu = OpenMenuShowing(Item("New1"));
  ASSERT_NE(menu, nullptr);
  // 16 + 2 + 3 + 30 = 51, with the image's Y offset of 3 still in force. SaveAs1 has no image,
  // which shows that the rule covers items without one.
  EXPECT_GE(ItemRect(*menu, Item("SaveAs1")).height(), 16 + 2 + 3 + 30);
}

TEST_F(DemoTest, ShadowCheckBoxAndOpacityDecideTheShadow) {
  const QImage page = StripImage("ImageList1.png", 2, 16);
  const auto shadowOfNew = [&] {
    QMenu* menu = OpenMenuShowing(Item("New1"));
    const QImage picture = Picture(*menu);
    const QRect item = ItemRect(*menu, Item("New1"));
    // Without the shadow the column loses the pixel reserved for it, 18 instead of 19. A wrong
    // width would take background for shadow.
    const int cell = Menu().ShowImageShadow() ? kCell16 : kCell16 - 1;
    return ShadowPixels(picture, QRect(item.topLeft(), QSize(cell, item.height())), Menu().ImageBackColor(), page,
                        CentredImage(item, cell, 16));
  };
  EXPECT_GT(shadowOfNew(), 0);

  // 256 wraps to an opacity of 0: the shadow stays switched on and keeps its room in the column,
  // but darkens nothing.
  TypeInto(Form().LabeledEdit5, "256");
  EXPECT_EQ(Menu().ShadowAlpha(), 0);
  EXPECT_EQ(shadowOfNew(), 0);
  TypeInto(Form().LabeledEdit5, "300");
  EXPECT_EQ(Menu().ShadowAlpha(), 44);
  EXPECT_GT(shadowOfNew(), 0);

  // From here the opacity is 44, so it is the check box alone that makes the shadow go and come
  // back.
  ClickWidget(Form().CheckBox1->Widget());
  EXPECT_FALSE(Menu().ShowImageShadow());
  EXPECT_EQ(shadowOfNew(), 0);
  ClickWidget(Form().CheckBox1->Widget());
  EXPECT_TRUE(Menu().ShowImageShadow());
  EXPECT_GT(shadowOfNew(), 0);
}

TEST_F(DemoTest, RadioButtonsAndCurvatureShapeTheSelectionFrame) {
  // The top left pixel tells the shapes apart: a square frame paints it in the border colour and a
  // rounded one leaves it out.
  const auto cornerOfSelected = [&] {
    QMenu* menu = OpenMenuShowing(Item("Open1"));
    const QImage picture = Picture(*menu, Item("Open1"));
    const QRect item = ItemRect(*menu, Item("Open1"));
    return ColorAt(picture, item.left(), item.top());
  };
  const TColor border = Menu().SelectedBorderColor();
  EXPECT_NE(cornerOfSelected(), border);

  ClickWidget(Form().Rect->Widget());
  EXPECT_EQ(Menu().SelectionShape(), ssRect);
  EXPECT_EQ(cornerOfSelected(), border);

  ClickWidget(Form().RoundRect->Widget());
  EXPECT_EQ(Menu().SelectionShape(), ssRoundRect);
  EXPECT_NE(cornerOfSelected(), border);

  // Clicking the checked button again raises nothing: a shape set behind its back stays.
  Menu().SetSelectionShape(ssRect);
  // RoundRect is still the checked button, since the setting was changed without touching the
  // controls.
  ClickWidget(Form().RoundRect->Widget());
  EXPECT_EQ(Menu().SelectionShape(), ssRect);
  // Back to the rounded shape, so that the square corner below comes from the zero curvature and
  // not from ssRect.
  Menu().SetSelectionShape(ssRoundRect);

  // A rounded frame without curvature is square.
  TypeInto(Form().LabeledEdit1, "0");
  TypeInto(Form().LabeledEdit2, "0");
  EXPECT_EQ(cornerOfSelected(), border);
}

TEST_F(DemoTest, ColorSchemeBoxAppliesSchemesAndCustomKeepsTheColours) {
  struct TSchemeCase {
    Qt::Key Key;
    TKelvMenuColorScheme Scheme;
    TColor BackColor;
  };
  QWidget* box = Form().ComboBox4->Widget();
  // The rows build on each other, starting from csOrange at index 6: Down reaches csPurple, End
  // csCustom, Home csWindows and Down csBlue. The custom scheme therefore has to show purple's
  // background, the one chosen before it.
  for (const TSchemeCase& c : {TSchemeCase{Qt::Key_Down, csPurple, 0x00FFD7FF},
                               TSchemeCase{Qt::Key_End, csCustom, 0x00FFD7FF},
                               TSchemeCase{Qt::Key_Home, csWindows, clWhite},
                               TSchemeCase{Qt::Key_Down, csBlue, 0x00F8EDE3}}) {
    QTest::keyClick(box, c.Key);
    EXPECT_EQ(Menu().ColorScheme(), c.Scheme);
    EXPECT_EQ(Menu().BackColor(), c.BackColor);
    QMenu* menu = OpenMenuShowing(Item("SaveAs1"));
    ASSERT_NE(menu, nullptr);
    // The pixel read below lies at the item's right end just under its top edge, away from the
    // caption.
    const QRect item = ItemRect(*menu, Item("SaveAs1"));
    EXPECT_EQ(ColorAt(Picture(*menu), item.right() - 2, item.top() + 1), ColorToRGB(c.BackColor))
        << Form().ComboBox4->Text();
    // The menu has to close before the next key press, because an open popup would take the key
    // instead of the combo box.
    CloseMenus();
  }
}

TEST_F(DemoTest, DrawingStyleBoxDecidesHowTheHighlightedImageIsDrawn) {
  const QImage open = StripImage("ImageList1.png", 3, 16);
  const auto highlightedShowsPlainImage = [&] {
    QMenu* menu = OpenMenuShowing(Item("Open1"));
    const QImage picture = Picture(*menu, Item("Open1"));
    // ShowsPicture wants each opaque pixel unchanged, so the slightest tint over the image makes
    // this false.
    return ShowsPicture(picture, open, CentredImage(ItemRect(*menu, Item("Open1")), kCell16, 16));
  };
  EXPECT_FALSE(highlightedShowsPlainImage());  // dsSelected blends the picture with the highlight colour
  // The box starts at dsSelected, index 1. Down moves to dsNormal, and Home later goes to dsFocus
  // at index 0.
  QTest::keyClick(Form().ComboBox1->Widget(), Qt::Key_Down);
  EXPECT_EQ(Menu().SelectedDrawingStyle(), dsNormal);
  EXPECT_TRUE(highlightedShowsPlainImage());
  QTest::keyClick(Form().ComboBox1->Widget(), Qt::Key_Home);
  EXPECT_EQ(Menu().SelectedDrawingStyle(), dsFocus);
  EXPECT_FALSE(highlightedShowsPlainImage());
}

TEST_F(DemoTest, CustomCheckMarkReplacesTheChevronAndUncheckingBringsItBack) {
  // Returns the picture and hands the item's place back through the parameter, so both belong to
  // the same opening of the menu.
  const auto fileMenu = [&](QRect& checked) {
    QMenu* menu = OpenMenuShowing(Item("LeftToRight1"));
    checked = ItemRect(*menu, Item("LeftToRight1"));
    return Picture(*menu);
  };
  ClickWidget(Form().CheckBox2->Widget());
  EXPECT_TRUE(Menu().CustomCheckMark());
  QRect item;
  QImage picture = fileMenu(item);
  // The custom mark is image 7 of the first list, drawn 1 pixel right and 2 down from the item's
  // corner and not centred like item images.
  EXPECT_TRUE(ShowsPicture(picture, StripImage("ImageList1.png", 7, 16), item.topLeft() + QPoint(1, 2)));
  EXPECT_FALSE(ShowsCheckGlyph(picture, item, kCell16, false, Menu().TextColor(), Menu().ImageBackColor()));

  // A second click must bring back exactly the built-in glyph, which the same helper checks.
  ClickWidget(Form().CheckBox2->Widget());
  EXPECT_FALSE(Menu().CustomCheckMark());
  picture = fileMenu(item);
  EXPECT_TRUE(ShowsCheckGlyph(picture, item, kCell16, false, Menu().TextColor(), Menu().ImageBackColor()));
}

TEST_F(DemoTest, RtlReadingReordersCaptionsOnly) {
  const auto openItem = [&] {
    QMenu* menu = OpenMenuShowing(Item("Open1"));
    const QRect item = ItemRect(*menu, Item("Open1"));
    // Cut down to the item, so the pictures of two openings can be compared as a whole.
    return Picture(*menu).copy(item);
  };
  const QImage before = openItem();
  ClickWidget(Form().CheckBox3->Widget());
  EXPECT_TRUE(Menu().RTLReading());
  // The setting affects the text in the captions, while the window's own reading order stays as it
  // was.
  EXPECT_EQ(Form().BiDiMode(), bdLeftToRight);
  const QImage reordered = openItem();
  // "Open..." read right to left puts its dots first; the caption stays at the left.
  EXPECT_NE(reordered, before);
  const QRect whole(QPoint(0, 0), before.size());
  // The caption now begins with another character, whose ink may start a pixel or two away. A
  // caption moved to the right end would be much further off.
  EXPECT_LE(std::abs(FirstInkColumn(reordered, whole) - FirstInkColumn(before, whole)), 2);
  ClickWidget(Form().CheckBox3->Widget());
  EXPECT_FALSE(Menu().RTLReading());
  EXPECT_EQ(openItem(), before);
}

// The dialog opens with the menus' font; confirming restyles the menus, and the
// bar is measured again at once whether the dialog was confirmed or cancelled.
TEST_F(DemoTest, FontDialogConfirmedRestylesTheMenusCancelledKeepsTheFont) {
  // Kept as the measure for the larger font chosen below.
  const int fileWidth = BarItemRect(Item("File1")).width();

  QFont large("DejaVu Serif");
  large.setPointSize(18);  // 24 pixels
  // Set up before the click, which does not return until the dialog has been answered.
  AnswerFontDialog(large);
  ClickWidget(Form().Font->Widget());
  EXPECT_EQ(Menu().Font()->Name(), "DejaVu Serif");
  // 18 points at 96 pixels per inch are 18 * 96 / 72 = 24 pixels, stored as a negative character
  // height.
  EXPECT_EQ(Menu().Font()->Height(), -24);
  // The dialog chooses family and size, and the character set of the menus' font has to survive
  // that.
  EXPECT_EQ(Menu().Font()->Charset(), ARABIC_CHARSET);
  const int largeWidth = BarItemRect(Item("File1")).width();
  EXPECT_GT(largeWidth, fileWidth);
  // Help1 is measured by its own handler, so its width does not follow the font.
  EXPECT_EQ(BarItemRect(Item("Help1")).width(), 50);

  // A font changed behind the dialog's back shows on the bar once the dialog is cancelled.
  Menu().Font()->SetHeight(-11);
  AnswerFontDialog(std::nullopt);
  ClickWidget(Form().Font->Widget());
  EXPECT_EQ(Form().FontDialog1->Font()->Name(), "DejaVu Serif");  // it opened with the menus' font
  EXPECT_EQ(Form().FontDialog1->Font()->Height(), -11);
  EXPECT_EQ(Menu().Font()->Name(), "DejaVu Serif");
  EXPECT_EQ(Menu().Font()->Height(), -11);
  // The narrower bar proves that it was measured again after a cancelled dialog, as nothing else
  // has touched it since the height changed.
  EXPECT_LT(BarItemRect(Item("File1")).width(), largeWidth);

  // The promotional items keep their size whatever the font.
  QMenu* reopen = OpenMenuShowing(Item("bexrn1"));
  ASSERT_NE(reopen, nullptr);
  EXPECT_EQ(ItemRect(*reopen, Item("bexrn1")).size(), QSize(270 + kCheckMarkRoom, 40));
}

// The stored fonts resolve to their own faces: the dialog opens on the menu
// font's family and size, and confirming it unchanged changes nothing.
TEST_F(DemoTest, FontDialogOpensOnTheMenuFontAndConfirmingItUnchangedKeepsIt) {
  // QFontInfo tells the font really in use and not the one asked for, so a missing face that Qt
  // replaced would fail here.
  EXPECT_EQ(QFontInfo(Menu().Font()->QtFont()).family(), "Tahoma");
  // TForm1 has a member called Font, the button clicked below, which hides the form's own Font().
  // The cast to TForm reaches the latter.
  EXPECT_EQ(QFontInfo(static_cast<TForm&>(Form()).Font()->QtFont()).family(), "MS Sans Serif");
  const int fileWidth = BarItemRect(Item("File1")).width();
  QFont opened;
  // A timer of its own instead of AnswerFontDialog, as it has to read the dialog's font before
  // accepting. Capturing opened by reference is fine, since the click below returns only after the
  // dialog has closed.
  QTimer::singleShot(0, [&opened] {
    auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    opened = dialog->currentFont();
    dialog->accept();
  });
  ClickWidget(Form().Font->Widget());
  EXPECT_EQ(opened.family(), "Tahoma");
  // The dialog works in points, so the size is turned back into pixels: 8.25 points at 96 per inch
  // are 11.
  EXPECT_EQ(qRound(opened.pointSizeF() * kScreenPixelsPerInch / kPointsPerInch), 11);
  EXPECT_EQ(Menu().Font()->Name(), "Tahoma");
  EXPECT_EQ(Menu().Font()->Height(), -11);
  // No bold, italic or other style may have been added on the way through the dialog.
  EXPECT_EQ(Menu().Font()->Style().Bits(), TFontStyles{}.Bits());
  EXPECT_EQ(BarItemRect(Item("File1")).width(), fileWidth);
}

// ---------------------------------------------------------------------------
// Menu items with handlers

TEST_F(DemoTest, ReadingOrderItemsMirrorTheMenusAndSwitchTheRadioGroup) {
  const TKelvMenu& m = Menu();
  struct TOrderCase {
    const char* Choose;
    TBiDiMode Mode;
    const char* Checked;
    const char* Unchecked;
  };
  // LeftToRight1 is checked at the start, so right to left comes first: each of the two choices
  // then changes something, and the second undoes the first.
  for (const TOrderCase& c : {TOrderCase{"RightToLeft1", bdRightToLeft, "RightToLeft1", "LeftToRight1"},
                              TOrderCase{"LeftToRight1", bdLeftToRight, "LeftToRight1", "RightToLeft1"}}) {
    QMenu* menu = OpenMenuShowing(Item(c.Choose));
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, ItemRect(*menu, Item(c.Choose)).center());
    EXPECT_EQ(Form().BiDiMode(), c.Mode) << c.Choose;
    EXPECT_TRUE(Item(c.Checked)->Checked()) << c.Choose;
    // The items form a radio group, so checking one has to uncheck the other.
    EXPECT_FALSE(Item(c.Unchecked)->Checked()) << c.Choose;

    const bool rightToLeft = c.Mode == bdRightToLeft;
    EXPECT_EQ(Form().MainMenu1->IsRightToLeft(), rightToLeft);
    // The click closed the menu, so it is opened again to see the new layout painted.
    menu = OpenMenuShowing(Item(c.Checked));
    ASSERT_NE(menu, nullptr);
    const QImage picture = Picture(*menu);
    const QRect checked = ItemRect(*menu, Item(c.Checked));
    EXPECT_TRUE(ShowsCheckGlyph(picture, checked, kCell16, rightToLeft, m.TextColor(), m.ImageBackColor())) << c.Choose;
    const QRect saveAs = ItemRect(*menu, Item("SaveAs1"));
    // The image column sits at the side where reading starts: left, or right when mirrored. The
    // opposite edge must show the plain background.
    const int columnEdge = rightToLeft ? saveAs.right() : saveAs.left();
    const int farEdge = rightToLeft ? saveAs.left() : saveAs.right();
    EXPECT_EQ(ColorAt(picture, columnEdge, saveAs.center().y()), m.ImageBackColor()) << c.Choose;
    EXPECT_EQ(ColorAt(picture, farEdge, saveAs.center().y()), m.BackColor()) << c.Choose;

    // The popup menu takes the window's reading order when it opens.
    QMenu* popup = OpenMenuShowing(Item("New2"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Form().PopupMenu1->IsRightToLeft(), rightToLeft);
    // The pixel checked next lies one below the item's top edge, above its centred image.
    const QRect newItem = ItemRect(*popup, Item("New2"));
    EXPECT_EQ(ColorAt(Picture(*popup), rightToLeft ? newItem.right() : newItem.left(), newItem.top() + 1),
              m.ImageBackColor())
        << c.Choose;
  }
}

TEST_F(DemoTest, ExitDoesNothingByMouseOrShortcut) {
  QMenu* menu = OpenMenuShowing(Item("Exit1"));
  ASSERT_NE(menu, nullptr);
  QTest::mouseClick(menu, Qt::LeftButton, {}, ItemRect(*menu, Item("Exit1")).center());
  // The click closes the menu as with other items; it is the window that must stay.
  EXPECT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }));
  // Exit1 and Exit2 both carry Alt+X. The key goes to the window itself, with no menu open.
  QTest::keyClick(Form().Widget(), Qt::Key_X, Qt::AltModifier);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Form().Visible());
  EXPECT_TRUE(Form().Widget()->isVisible());
  EXPECT_FALSE(Application->Terminated());
  // Neither way of choosing Exit may open a web page either.
  EXPECT_TRUE(opened_.empty());
}

TEST_F(DemoTest, WebLinksOpenTheHomepageAndTheProductPages) {
  const std::string homepage = Menu().GetHomepage();
  ASSERT_FALSE(homepage.empty());
  // The page names are appended to it directly, so it has to end with the slash.
  EXPECT_EQ(homepage.back(), '/');

  QTest::mouseClick(Form().Label1->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
  struct TLinkCase {
    const char* Item;
    std::string Address;
  };
  const std::vector<TLinkCase> items{{"bexrn1", homepage + "pro.html?id=bexrn"},
                                     {"alvarn321", homepage + "pro.html?id=alvarn"},
                                     {"bexrn2", homepage + "pro.html?id=bexrn"},
                                     {"alvarn322", homepage + "pro.html?id=alvarn"}};
  // The label was clicked first, so the homepage leads the list.
  std::vector<std::string> expected{homepage};
  for (const TLinkCase& c : items) {
    QMenu* menu = OpenMenuShowing(Item(c.Item));
    ASSERT_NE(menu, nullptr) << c.Item;
    QTest::mouseClick(menu, Qt::LeftButton, {}, ItemRect(*menu, Item(c.Item)).center());
    expected.push_back(c.Address);
  }
  // Compares the whole list, so a page opened twice, out of order or in addition fails as well.
  EXPECT_EQ(opened_, expected);
}

// A web page that cannot be opened changes nothing and shows nothing.
TEST_F(DemoTest, AFailedWebLinkIsSilent) {
  // Replaces the fixture's recorder with one that reports failure; TearDown resets it for the next
  // test.
  SetUrlOpener([](const std::string&) { return false; });
  QTest::mouseClick(Form().Label1->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
  // An error box would be the active modal widget at this point.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(Form().Widget()->isVisible());
}

}  // namespace
