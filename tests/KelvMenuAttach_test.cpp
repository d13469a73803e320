// Attaching the menu painter to the items of its owner's owner-drawn menus.

#include <gtest/gtest.h>

#include <string>

#include "component/KelvMenu3.h"
#include "vcl/FormText.h"
#include "vcl/Menus.h"

namespace {

// Possible results of Classify. hOther is a handler that is neither the item's own nor that of the
// painter asked about, for example one installed by a second painter, and no test expects it.
enum THandler { hNone, hOwn, hComponent, hOther };

class AttachTest : public testing::Test {
 protected:
  // The body runs after the member initialisers, so bar and popup already exist here although they
  // are declared at the end of the class.
  AttachTest() {
    bar->SetOwnerDraw(true);
    popup->SetOwnerDraw(true);
  }

  // Owner and parent are separate things: the owner frees the item, the parent places it in a
  // menu. Attaching depends on both, so a test can pass another owner, or no parent at all, to
  // break one condition at a time.
  TMenuItem* AddItem(TMenuItem* parent, const std::string& name, TComponent* itemOwner = nullptr) {
    auto* item = new TMenuItem(itemOwner ? itemOwner : owner.get());
    item->SetName(name);
    if (parent) parent->Add(item);
    return item;
  }
  static void GiveOwnHandlers(TMenuItem* item, bool draw, bool measure) {
    // The null object and the name OwnDraw are the marks by which Classify recognises this handler
    // later.
    if (draw) item->SetOnDrawItem(TMenuDrawItemEvent(nullptr, [](TObject*, TCanvas*, TRect, bool) {}, "OwnDraw"));
    if (measure)
      item->SetOnMeasureItem(TMenuMeasureItemEvent(nullptr, [](TObject*, TCanvas*, int&, int&) {}, "OwnMeasure"));
  }

  // Who an item's draw and measure events belong to.
  THandler DrawHandler(const TMenuItem* item, const TKelvMenu* by) const {
    // Callers pass a null painter once the real one has been freed, and then expect hNone, so no
    // dangling pointer is compared.
    return Classify(item->OnDrawItem().Assigned(), item->OnDrawItem().Data(), item->OnDrawItem().Name(), by,
                    "DrawMenuItem", "OwnDraw");
  }
  THandler MeasureHandler(const TMenuItem* item, const TKelvMenu* by) const {
    return Classify(item->OnMeasureItem().Assigned(), item->OnMeasureItem().Data(), item->OnMeasureItem().Name(),
                    by, "MeasureMenuItem", "OwnMeasure");
  }
  static THandler Classify(bool assigned, const TObject* data, const std::string& name, const TKelvMenu* by,
                           const char* method, const char* own) {
    if (!assigned) return hNone;
    if (name == own && !data) return hOwn;
    // The object is compared as well as the name, because two painters install methods of the same
    // name and only the object tells them apart.
    if (name == method && data == by) return hComponent;
    return hOther;
  }

  // Measures and paints Item as its menu would.
  static void ShowMenuItem(TMenuItem* Item) {
    // An off-screen bitmap stands in for the menu window. Nothing is checked afterwards: the point
    // is that the calls go through whatever handlers the item still has, so one left by a freed
    // painter would be called here.
    TBitmap bitmap;
    bitmap.SetSize(50, 20);
    int width = 0;
    int height = 0;
    Item->MeasureItem(bitmap.Canvas(), width, height);
    Item->DrawItem(bitmap.Canvas(), Rect(0, 0, 50, 20), false);
  }

  // Declared first because the components below take it as their owner. It frees them, which is
  // why they are raw pointers.
  TOwned<TDataModule> owner{new TDataModule(nullptr)};
  TKelvMenu* painter = new TKelvMenu(owner.get());
  TMainMenu* bar = new TMainMenu(owner.get());
  TPopupMenu* popup = new TPopupMenu(owner.get());
  TPopupMenu* plain = new TPopupMenu(owner.get());  // not owner-drawn
};

TEST_F(AttachTest, HooksEveryItemOfOwnerDrawnMenusAndKeepsOwnMeasureHandlers) {
  TMenuItem* file = AddItem(bar->Items(), "File1");
  TMenuItem* open = AddItem(file, "Open1");
  TMenuItem* recent = AddItem(file, "Recent1");
  // Report1 lies three levels below the menu's root item, so hooking only the top items or their
  // direct children would miss it.
  TMenuItem* nested = AddItem(recent, "Report1");
  TMenuItem* ownMeasure = AddItem(file, "Exit1");
  GiveOwnHandlers(ownMeasure, false, true);
  TMenuItem* ownDraw = AddItem(popup->Items(), "Cut1");
  GiveOwnHandlers(ownDraw, true, false);
  TMenuItem* ownBoth = AddItem(popup->Items(), "Copy1");
  GiveOwnHandlers(ownBoth, true, true);
  TMenuItem* plainBare = AddItem(plain->Items(), "Plain1");
  TMenuItem* plainOwn = AddItem(plain->Items(), "Plain2");
  GiveOwnHandlers(plainOwn, true, true);

  painter->AttachMenuItems();

  struct TCase {
    TMenuItem* Item;
    // Drawing is taken over even where the item had its own handler, but measuring only where none
    // was set. ownBoth therefore ends as hComponent and hOwn, while the items of the plain menu
    // keep exactly what they had.
    THandler Draw, Measure;
  } const cases[] = {
      {file, hComponent, hComponent},       {open, hComponent, hComponent},
      {recent, hComponent, hComponent},     {nested, hComponent, hComponent},
      {ownMeasure, hComponent, hOwn},       {ownDraw, hComponent, hComponent},
      {ownBoth, hComponent, hOwn},          {plainBare, hNone, hNone},
      {plainOwn, hOwn, hOwn},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Item->Name());
    EXPECT_EQ(DrawHandler(c.Item, painter), c.Draw);
    EXPECT_EQ(MeasureHandler(c.Item, painter), c.Measure);
  }
}

TEST_F(AttachTest, InstalledEventsMeasureAndPaintThroughTheComponent) {
  TMenuItem* item = AddItem(popup->Items(), "Open1");
  item->SetCaption("Open");
  painter->AttachMenuItems();
  // Set after attaching on purpose: the installed handler must use the painter's settings at the
  // time of drawing, not a copy from the time of the call.
  painter->SetBackColor(RGB(10, 200, 30));

  TBitmap bitmap;
  bitmap.SetSize(100, 30);
  int width = 0;
  int height = 0;
  item->MeasureItem(bitmap.Canvas(), width, height);
  EXPECT_GE(width, bitmap.Canvas()->TextWidth("Open"));
  item->DrawItem(bitmap.Canvas(), Rect(0, 0, 100, 30), false);
  // Column 99 is the last one of a bitmap 100 pixels wide. This corner of an unselected item shows
  // the plain background, so it must have the colour just set.
  EXPECT_EQ(bitmap.Canvas()->Pixels(99, 0), RGB(10, 200, 30));
}

TEST_F(AttachTest, ASecondCallChangesNothing) {
  TMenuItem* a = AddItem(bar->Items(), "File1");
  TMenuItem* b = AddItem(popup->Items(), "Cut1");
  GiveOwnHandlers(b, false, true);
  painter->AttachMenuItems();
  // Copies taken between the two calls, so that the events after the second call can be compared
  // with the state the first one left.
  const TMenuDrawItemEvent drawA = a->OnDrawItem(), drawB = b->OnDrawItem();
  const TMenuMeasureItemEvent measureA = a->OnMeasureItem(), measureB = b->OnMeasureItem();

  painter->AttachMenuItems();
  EXPECT_TRUE(a->OnDrawItem().SameMethod(drawA));
  EXPECT_TRUE(b->OnDrawItem().SameMethod(drawB));
  EXPECT_TRUE(a->OnMeasureItem().SameMethod(measureA));
  EXPECT_TRUE(b->OnMeasureItem().SameMethod(measureB));
}

TEST_F(AttachTest, WithTwoComponentsTheLastDrawsAndTheFirstMeasures) {
  auto* second = new TKelvMenu(owner.get());
  TMenuItem* item = AddItem(bar->Items(), "File1");
  painter->AttachMenuItems();
  // The first call filled both events. This one replaces the draw event regardless, but finds the
  // measure event taken and leaves it, so the item ends up served by two painters.
  second->AttachMenuItems();
  EXPECT_EQ(DrawHandler(item, second), hComponent);
  EXPECT_EQ(MeasureHandler(item, painter), hComponent);
}

TEST_F(AttachTest, OnlyWhatExistsAtTheCallIsHooked) {
  TMenuItem* before = AddItem(popup->Items(), "Before1");
  TMenuItem* plainItem = AddItem(plain->Items(), "Plain1");
  painter->AttachMenuItems();
  TMenuItem* after = AddItem(popup->Items(), "After1");
  // Turning owner drawing on later does not hook the items already in the menu. Another
  // AttachMenuItems call would be needed.
  plain->SetOwnerDraw(true);

  EXPECT_EQ(DrawHandler(before, painter), hComponent);
  EXPECT_EQ(DrawHandler(after, painter), hNone);
  EXPECT_EQ(MeasureHandler(after, painter), hNone);
  EXPECT_EQ(DrawHandler(plainItem, painter), hNone);
}

TEST_F(AttachTest, SkipsItemsOfOtherOwnersItemsInNoMenuAndOtherComponents) {
  TOwned<TDataModule> stranger{new TDataModule(nullptr)};
  // Sits in an owner-drawn menu but belongs to stranger, while the next item belongs to the right
  // owner but sits in no menu. Each lacks one of the two conditions.
  TMenuItem* foreign = AddItem(popup->Items(), "Foreign1", stranger.get());
  TMenuItem* loose = AddItem(nullptr, "Loose1");
  new TImageList(owner.get());
  painter->AttachMenuItems();
  EXPECT_EQ(DrawHandler(foreign, painter), hNone);
  EXPECT_EQ(DrawHandler(loose, painter), hNone);
  EXPECT_EQ(MeasureHandler(loose, painter), hNone);

  TOwned<TKelvMenu> unowned{new TKelvMenu(nullptr)};
  // A painter without an owner has no components to look through, so the call has to end quietly.
  EXPECT_NO_THROW(unowned->AttachMenuItems());
}

// A menu shown after its painter went must not call into the freed painter:
// the painter's handlers go with it, other handlers stay.
TEST_F(AttachTest, APainterFreedOnItsOwnTakesItsHandlersOffTheItems) {
  for (const bool withFree : {true, false}) {
    SCOPED_TRACE(withFree ? "Free" : "delete");
    auto* going = new TKelvMenu(owner.get());
    // The names differ between the passes because the items of the first pass stay with the same
    // owner.
    TMenuItem* item = AddItem(popup->Items(), withFree ? "Hooked1" : "Hooked2");
    TMenuItem* ownMeasure = AddItem(popup->Items(), withFree ? "Own1" : "Own2");
    GiveOwnHandlers(ownMeasure, false, true);
    painter->AttachMenuItems();
    going->AttachMenuItems();  // draws everything; measures nothing new

    if (withFree)
      going->Free();
    else
      delete going;

    // The draw event becomes empty and does not go back to painter, whose handler was overwritten
    // when going attached. The measure event was never taken over, so it still belongs to painter.
    EXPECT_EQ(DrawHandler(item, painter), hNone);
    EXPECT_EQ(MeasureHandler(item, painter), hComponent);
    EXPECT_EQ(MeasureHandler(ownMeasure, painter), hOwn);
    ShowMenuItem(item);
  }
}

// The painter lets go of the items it hooked wherever it goes: here it moves to
// another owner, which then frees it.
TEST_F(AttachTest, APainterThatChangedOwnersStillLetsGoOfItsItems) {
  TMenuItem* item = AddItem(popup->Items(), "Hooked1");
  painter->AttachMenuItems();
  TOwned<TDataModule> other{new TDataModule(nullptr)};
  // Taken out of its first owner, the painter no longer shares one with the item. Letting go of
  // its handlers therefore cannot depend on searching the present owner's components.
  owner->RemoveComponent(painter);
  other->InsertComponent(painter);
  other.reset();
  EXPECT_EQ(DrawHandler(item, nullptr), hNone);
  EXPECT_EQ(MeasureHandler(item, nullptr), hNone);
  ShowMenuItem(item);

  // An item freed before its painter is forgotten by it.
  auto* second = new TKelvMenu(owner.get());
  second->AttachMenuItems();
  // Here the item goes first, so second must drop its reference to it before being freed on the
  // next line.
  item->Free();
  second->Free();
}

// An item taken out of its owner stays in its menu and keeps the painter's
// handlers, so the painter must still let go of it when it is freed, and still
// hear of it when the item goes first.
TEST_F(AttachTest, AnItemThatLeavesItsOwnerIsStillLetGoOf) {
  struct TCase {
    const char* Name;
    bool ToOtherOwner;
    bool ItemFreedFirst;
  };
  for (const TCase c : {TCase{"taken out", false, false}, TCase{"moved to another owner", true, false},
                        TCase{"taken out, then freed before the painter", false, true}}) {
    SCOPED_TRACE(c.Name);
    // Made anew on each pass and destroyed at its end, which also frees the item in the case where
    // it was moved here.
    TOwned<TDataModule> other{new TDataModule(nullptr)};
    auto* going = new TKelvMenu(owner.get());
    TMenuItem* item = AddItem(popup->Items(), "Hooked1");
    going->AttachMenuItems();
    owner->RemoveComponent(item);
    if (c.ToOtherOwner) other->InsertComponent(item);
    // Leaving the owner does not unhook the item: it is still in the popup menu and still drawn by
    // the painter.
    EXPECT_EQ(DrawHandler(item, going), hComponent);
    if (c.ItemFreedFirst) {
      item->Free();
      going->Free();  // must not reach the freed item
      continue;
    }
    going->Free();
    EXPECT_EQ(DrawHandler(item, nullptr), hNone);
    EXPECT_EQ(MeasureHandler(item, nullptr), hNone);
    ShowMenuItem(item);
    // An item that was only taken out has no owner left to free it. A moved one belongs to other,
    // and freeing it here is left to that owner.
    if (!c.ToOtherOwner) item->Free();
  }
}

// The installed handlers belong to the painter, not to the form, so a form
// saved after attaching must read back as it was before.
TEST_F(AttachTest, AFormSavedAfterAttachingReadsBack) {
  owner->SetName("Root");
  painter->SetName("KelvMenu1");
  bar->SetName("MainMenu1");
  AddItem(bar->Items(), "File1")->SetCaption("File");
  const std::string before = WriteComponentText(owner.get());
  painter->AttachMenuItems();

  const std::string after = WriteComponentText(owner.get());
  // The whole text is compared, so a single event line written for an installed handler would show
  // up. Such a line would name a method of the painter that the root being read cannot supply.
  EXPECT_EQ(after, before);
  TOwned<TDataModule> copy{new TDataModule(nullptr)};
  EXPECT_NO_THROW(ReadComponentText(after, copy.get()));
}

}  // namespace
