/*
 * Checks shortcut texts, the tree of menu items, the notices a menu sends on changes, owner-draw
 * measuring and clicks, and menus read from and written to form text. Tree tests make their items
 * with one data module as owner, which keeps owning an item apart from its place in a menu: an
 * item can leave its parent and still belong to the form. Several tests run a table of changes
 * against one shared tree, so the rows depend on their order and each starts from what the row
 * before it left. The form-text tests build the same kind of tree through the class registered in
 * the middle of the file, whose handlers the text finds by name.
 */
#include "vcl/Menus.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "vcl/FormText.h"

namespace {

// ---------------------------------------------------------------------------
// Shortcut texts

struct ShortCutRow {
  // The low byte holds the key code and the high bits the modifiers: 0x2000 Shift, 0x4000 Ctrl,
  // 0x8000 Alt. So 0x404F is Ctrl with 0x4F, the letter O, and 0xE053 is all three with S.
  TShortCut ShortCut;
  const char* Text;
};

TEST(ShortCutText, NamesKeysAndModifiersBothWays) {
  const ShortCutRow rows[] = {
      {0x404F, "Ctrl+O"},         {0x4050, "Ctrl+P"},        {0x8058, "Alt+X"},        {0x0070, "F1"},
      {0x007B, "F12"},            {0x0087, "F24"},           {0x2000 | 0x41, "Shift+A"}, {0x0035, "5"},
      {0xE053, "Shift+Ctrl+Alt+S"}, {0x002E, "Del"},         {0x002D, "Ins"},          {0x000D, "Enter"},
      {0x001B, "Esc"},            {0x0009, "Tab"},           {0x0008, "BkSp"},         {0x0020, "Space"},
      {0x0025, "Left"},           {0x0026, "Up"},            {0x0027, "Right"},        {0x0028, "Down"},
      {0x0021, "PgUp"},           {0x0022, "PgDn"},          {0x0024, "Home"},         {0x0023, "End"},
      {0x0060, "Num 0"},          {0x0069, "Num 9"},         {0x006B, "Num +"},        {0x006E, "Num Del"},
      {0x40BD, "Ctrl+-"},
  };
  // Each row is checked in both directions, so its text has to be the exact spelling that
  // ShortCutToText gives, with the modifiers in the order Shift, Ctrl, Alt.
  for (const ShortCutRow& row : rows) {
    EXPECT_EQ(ShortCutToText(row.ShortCut), row.Text) << std::hex << row.ShortCut;
    EXPECT_EQ(TextToShortCut(row.Text), row.ShortCut) << row.Text;
  }
}

TEST(ShortCutText, GivesNothingForNoKeyOrAnUnnamedKey) {
  // Three kinds of value give no text: no key at all, modifiers without a key, and key codes that
  // have no name. For 0x4007 the whole text is empty, not just "Ctrl+" with the key left out.
  for (TShortCut shortCut : {TShortCut{0}, scCtrl, TShortCut(scShift | scAlt), TShortCut{0x00FF}, TShortCut{0x4007}})
    EXPECT_EQ(ShortCutToText(shortCut), "") << std::hex << shortCut;
}

TEST(ShortCutText, EveryNamedShortCutReadsBackToItself) {
  std::set<std::string> texts;
  // The eight values are all combinations of the three modifier bits. With 256 key codes each,
  // 2048 shortcuts are tried, so a newly named key is covered here without a new row.
  for (int modifiers : {0, 0x2000, 0x4000, 0x6000, 0x8000, 0xA000, 0xC000, 0xE000}) {
    for (int key = 0; key < 256; ++key) {
      const auto shortCut = static_cast<TShortCut>(modifiers | key);
      const std::string text = ShortCutToText(shortCut);
      if (text.empty()) continue;
      // insert() reports false when the text is already in the set. Two shortcuts with one text
      // could not both read back to themselves, and this message names the text that clashes.
      EXPECT_TRUE(texts.insert(text).second) << "two shortcuts read " << text;
      EXPECT_EQ(TextToShortCut(text), shortCut) << text;
    }
  }
}

TEST(ShortCutText, ReadsModifiersInAnyOrderAndCase) {
  // In "Ctrl+Shift+Num +" the last plus belongs to the key name, so cutting the text at each plus
  // would lose the key; it must give 0x6000 | 0x6B. Text that can't be read as a whole gives 0,
  // even when part of it is good: "Ctrl+Foo" doesn't become a bare Ctrl.
  const ShortCutRow rows[] = {
      {0x404F, "ctrl+o"},  {0xC04F, "Alt+Ctrl+O"}, {0x606B, "Ctrl+Shift+Num +"}, {0, ""},
      {0, "Ctrl+"},        {0, "Ctrl+Foo"},        {0, "O+Ctrl"},                 {0, "Ctrl O"},
  };
  for (const ShortCutRow& row : rows) EXPECT_EQ(TextToShortCut(row.Text), row.ShortCut) << row.Text;
}

TEST(StripHotkeyTest, DropsAccessKeyMarkers) {
  // A doubled marker stands for one ampersand and a single one disappears. "&&&x" is read from the
  // left: the first two give "&", the third is dropped as the marker of x, and "&x" remains. A
  // marker at the very end is dropped too.
  const std::pair<const char*, const char*> rows[] = {
      {"&File", "File"}, {"Save &As...", "Save As..."}, {"A&&B", "A&B"}, {"End&", "End"}, {"&&&x", "&x"}, {"", ""}};
  for (const auto& [caption, shown] : rows) EXPECT_EQ(StripHotkey(caption), shown) << caption;
}

// ---------------------------------------------------------------------------
// Menu trees

class MenuTree : public testing::Test {
 protected:
  // The group is set before the item joins its parent, so Add meets the final value and can refuse
  // it. When Add throws, the item has no parent but still belongs to the form. A null parent
  // leaves the item loose on purpose.
  TMenuItem* Item(TMenuItem* parent, const std::string& caption, uint8_t group = 0) {
    auto* item = new TMenuItem(form.get());
    item->SetCaption(caption);
    item->SetGroupIndex(group);
    if (parent) parent->Add(item);
    return item;
  }
  std::vector<std::string> Captions(const TMenuItem* parent) {
    std::vector<std::string> captions;
    for (int i = 0; i < parent->Count(); ++i) captions.push_back(parent->Items(i)->Caption());
    return captions;
  }

  // The form must be declared before the menus, since members are initialised in order of
  // declaration and both menus take form.get(). The menus are plain pointers because the form owns
  // them; a test may free one early, which also takes it off the form's list.
  TOwned<TDataModule> form{new TDataModule(nullptr)};
  TMainMenu* mainMenu = new TMainMenu(form.get());
  TPopupMenu* popupMenu = new TPopupMenu(form.get());
};

TEST_F(MenuTree, AddInsertDeleteKeepOrderAndParents) {
  TMenuItem* file = Item(mainMenu->Items(), "File");
  TMenuItem* open = Item(file, "Open");
  TMenuItem* exit = Item(file, "Exit");
  TMenuItem* save = Item(nullptr, "Save");
  // Exit stood at index 1, so Save takes that place and Exit moves to 2. An insert pushes later
  // items back and replaces none.
  file->Insert(1, save);
  EXPECT_EQ(Captions(file), (std::vector<std::string>{"Open", "Save", "Exit"}));
  EXPECT_EQ(save->Parent(), file);
  EXPECT_EQ(file->IndexOf(exit), 2);

  file->Delete(0);
  EXPECT_EQ(Captions(file), (std::vector<std::string>{"Save", "Exit"}));
  EXPECT_EQ(open->Parent(), nullptr);
  EXPECT_EQ(open->Owner(), form.get()) << "Delete takes the item out without freeing it";
  EXPECT_EQ(file->IndexOf(open), -1);
  file->Remove(exit);
  EXPECT_EQ(Captions(file), (std::vector<std::string>{"Save"}));
}

TEST_F(MenuTree, RejectsImpossibleChanges) {
  TMenuItem* file = Item(mainMenu->Items(), "File");
  TMenuItem* reopen = Item(file, "Reopen");
  TMenuItem* recent = Item(reopen, "Recent");
  TMenuItem* loose = Item(nullptr, "Loose");
  struct Row {
    const char* Name;
    std::function<void()> Change;
    const char* Message;
  };
  // The rows share one tree and run from top to bottom. "A parent into its subitem" first takes
  // Reopen out of File, so that the refusal can't come from Reopen already being in a menu; Recent
  // is still below Reopen, and that makes the loop. File is empty from then on, so the row after
  // the last index tries index 1 with 0 items.
  const Row rows[] = {
      {"an item already in a menu", [&] { popupMenu->Items()->Add(recent); }, SMenuInserted},
      {"the root of another menu", [&] { file->Add(popupMenu->Items()); }, SMenuInserted},
      {"an item into itself", [&] { loose->Add(loose); }, SMenuInItself},
      {"a parent into its subitem", [&] {
         file->Remove(reopen);
         recent->Add(reopen);
       }, SMenuInItself},
      {"no item", [&] { file->Add(nullptr); }, SMenuItemNil},
      {"before the first index", [&] { file->Insert(-1, loose); }, SMenuIndexError},
      {"after the last index", [&] { file->Insert(file->Count() + 1, loose); }, SMenuIndexError},
      {"removing a stranger", [&] { file->Remove(loose); }, SMenuNotFound},
  };
  for (const Row& row : rows) {
    try {
      row.Change();
      ADD_FAILURE() << row.Name << ": no error";
    } catch (const EMenuError& e) {
      // The text is compared as well as the type, since all these refusals share EMenuError and a
      // row could otherwise pass for the wrong reason.
      EXPECT_EQ(e.Message(), row.Message) << row.Name;
    }
  }
  // A bad index in Delete or Items raises EListError, whereas a bad index in Insert raises
  // EMenuError with its own text. Callers that catch one kind don't get the other.
  EXPECT_THROW(file->Delete(5), EListError);
  EXPECT_THROW(file->Items(-1), EListError);
  // Loose was the item in several refused changes. A refusal has to come before any link is set,
  // or the item would be left pointing at a parent that doesn't list it.
  EXPECT_EQ(loose->Parent(), nullptr);
}

TEST_F(MenuTree, FreeingAnItemFreesItsSubitemsAndLeavesItsParent) {
  TMenuItem* file = Item(mainMenu->Items(), "File");
  TMenuItem* reopen = Item(file, "Reopen");
  Item(reopen, "File1");
  Item(reopen, "File2");
  Item(file, "Exit");
  const int before = form->ComponentCount();
  reopen->Free();
  // Three components go: Reopen and its two subitems. The form is their owner, so freeing Reopen
  // has to take them off the form's list as well, or the form would later free them again.
  EXPECT_EQ(form->ComponentCount(), before - 3);
  EXPECT_EQ(Captions(file), (std::vector<std::string>{"Exit"}));
}

TEST_F(MenuTree, FreeingAMenuFreesAllItsItems) {
  TMenuItem* file = Item(mainMenu->Items(), "File");
  Item(Item(file, "Reopen"), "File1");
  Item(popupMenu->Items(), "Help");
  mainMenu->Free();
  // What remains is the popup menu and its Help item. The popup's root item isn't counted, so a
  // root is no component of the form, unlike the items a test makes.
  ASSERT_EQ(form->ComponentCount(), 2);
  EXPECT_EQ(form->Components(0), popupMenu);
}

TEST_F(MenuTree, KnowsItsMenuAndTheMenuBar) {
  TMenuItem* file = Item(mainMenu->Items(), "File");
  TMenuItem* reopen = Item(file, "Reopen");
  TMenuItem* popupTop = Item(popupMenu->Items(), "Help");
  TMenuItem* popupSub = Item(popupTop, "About");
  TMenuItem* loose = Item(nullptr, "Loose");
  // Only an item directly below a main menu's root is on the menu bar. A popup's top-level item
  // sits at the same depth but isn't, so the kind of menu counts as well as the level.
  const std::tuple<const char*, TMenuItem*, TMenu*, bool> rows[] = {
      {"menu-bar item", file, mainMenu, true},
      {"drop-down item", reopen, mainMenu, false},
      {"popup top-level item", popupTop, popupMenu, false},
      {"popup submenu item", popupSub, popupMenu, false},
      {"item in no menu", loose, nullptr, false},
  };
  for (const auto& [name, item, menu, onBar] : rows) {
    EXPECT_EQ(item->GetParentMenu(), menu) << name;
    EXPECT_EQ(item->IsMenuBarItem(), onBar) << name;
  }
  // The root knows its menu but is not itself an item on the bar; the search for the menu has to
  // end at the root without treating it as one.
  EXPECT_EQ(mainMenu->Items()->GetParentMenu(), mainMenu);
  EXPECT_FALSE(mainMenu->Items()->IsMenuBarItem());
}

TEST_F(MenuTree, ImageListComesFromTheNearestSubMenuImagesElseTheMenu) {
  auto* menuImages = new TImageList(form.get());
  auto* fileImages = new TImageList(form.get());
  auto* reopenImages = new TImageList(form.get());
  mainMenu->SetImages(menuImages);
  TMenuItem* file = Item(mainMenu->Items(), "File");
  TMenuItem* open = Item(file, "Open");
  TMenuItem* reopen = Item(file, "Reopen");
  TMenuItem* recent = Item(reopen, "Recent");
  TMenuItem* deeper = Item(recent, "Deeper");
  file->SetSubMenuImages(fileImages);
  reopen->SetSubMenuImages(reopenImages);
  // The search starts at the item's parent and climbs until an item has SubMenuImages, then falls
  // back to the menu's own list. So Reopen's list serves Recent and Deeper below it, while Reopen
  // itself is drawn from File's.
  const std::tuple<const char*, TMenuItem*, TCustomImageList*> rows[] = {
      {"menu-bar item: the menu's", file, menuImages},
      {"under File: File's", open, fileImages},
      {"Reopen itself: its parent's, not its own", reopen, fileImages},
      {"under Reopen: Reopen's", recent, reopenImages},
      {"two levels under Reopen: still Reopen's", deeper, reopenImages},
  };
  for (const auto& [name, item, list] : rows) EXPECT_EQ(item->GetImageList(), list) << name;

  // Freeing a list must clear the references to it, or the next lookup would follow a dangling
  // pointer. With Reopen's reference gone, Recent's search climbs one step further and finds
  // File's list.
  reopenImages->Free();
  EXPECT_EQ(reopen->SubMenuImages(), nullptr);
  EXPECT_EQ(recent->GetImageList(), fileImages);
  menuImages->Free();
  EXPECT_EQ(mainMenu->Images(), nullptr);
  EXPECT_EQ(file->GetImageList(), nullptr);
  EXPECT_EQ(Item(nullptr, "Loose")->GetImageList(), nullptr);
}

TEST_F(MenuTree, CheckingARadioItemClearsTheOthersOfItsGroup) {
  TMenuItem* file = Item(mainMenu->Items(), "File");
  TMenuItem* a = Item(file, "A", 1);
  TMenuItem* b = Item(file, "B", 1);
  TMenuItem* plain = Item(file, "Plain", 1);
  TMenuItem* c = Item(file, "C", 2);
  TMenuItem* elsewhere = Item(Item(mainMenu->Items(), "Help", 0), "Elsewhere", 1);
  for (TMenuItem* radio : {a, b, c, elsewhere}) radio->SetRadioItem(true);
  // The starting state is A, Plain, C and Elsewhere checked, B not. Plain has group 1 but is no
  // radio item, C is in another group and Elsewhere in another submenu, so none of these three
  // clears A or is cleared by it.
  for (TMenuItem* item : {a, plain, c, elsewhere}) item->SetChecked(true);

  struct Row {
    const char* Name;
    std::function<void()> Change;
    bool A, B, Plain, C, Elsewhere;
  };
  // Each row changes the tree the row before it left. In the third, A is an ordinary item when B
  // is checked, so both can be checked at once; turning A back into a radio item then has to
  // settle the conflict, and the item that changed wins. The last row settles it the same way: C
  // joins checked and A loses its check.
  const Row rows[] = {
      {"checking B clears A only", [&] { b->SetChecked(true); }, false, true, true, true, true},
      {"unchecking B checks nothing", [&] { b->SetChecked(false); }, false, false, true, true, true},
      {"A becoming a radio item while checked clears B",
       [&] {
         a->SetRadioItem(false);
         a->SetChecked(true);
         b->SetChecked(true);
         a->SetRadioItem(true);
       },
       true, false, true, true, true},
      {"C joining group 1 while checked clears A", [&] { c->SetGroupIndex(1); }, false, false, true, true, true},
  };
  for (const Row& row : rows) {
    row.Change();
    EXPECT_EQ(a->Checked(), row.A) << row.Name;
    EXPECT_EQ(b->Checked(), row.B) << row.Name;
    EXPECT_EQ(plain->Checked(), row.Plain) << row.Name;
    EXPECT_EQ(c->Checked(), row.C) << row.Name;
    EXPECT_EQ(elsewhere->Checked(), row.Elsewhere) << row.Name;
  }
}

TEST_F(MenuTree, GroupIndexMayNotFallBelowAnEarlierItems) {
  TMenuItem* file = Item(mainMenu->Items(), "File");
  Item(file, "New", 0);
  TMenuItem* radio = Item(file, "Radio", 2);
  TMenuItem* exit = Item(file, "Exit", 2);
  // Exit would come after Radio, whose group is 2, with a lower value. A refused change leaves the
  // old value in place.
  EXPECT_THROW(exit->SetGroupIndex(1), EMenuError);
  EXPECT_EQ(exit->GroupIndex(), 2);
  EXPECT_THROW(Item(file, "Late", 1), EMenuError);
  TMenuItem* low = Item(nullptr, "Low", 1);
  // File holds three items, so 3 is a valid index for appending. The refusal can only be about the
  // group: 1 after Exit's 2.
  EXPECT_THROW(file->Insert(3, low), EMenuError);
  EXPECT_EQ(low->Parent(), nullptr);

  // Raising the value is allowed, as the item before has 2. The order to keep is that groups never
  // fall from one sibling to the next: after the next step they read 0, 1, 2, 3.
  exit->SetGroupIndex(3);
  file->Insert(1, low);  // after New (0), before Radio (2)
  EXPECT_EQ(file->IndexOf(low), 1);
  radio->SetGroupIndex(1);  // only earlier items bound the value
  EXPECT_EQ(radio->GroupIndex(), 1);
}

TEST(MenuItemTest, IsLineOnlyForExactlyADash) {
  // The caption is compared as written, before access-key markers are stripped: "&-" would be a
  // dash on screen but isn't a separator line.
  const std::pair<const char*, bool> rows[] = {{"-", true}, {"--", false}, {"- ", false}, {"", false}, {"&-", false}};
  TOwned<TMenuItem> item(new TMenuItem(nullptr));
  for (const auto& [caption, line] : rows) {
    item->SetCaption(caption);
    EXPECT_EQ(item->IsLine(), line) << caption;
  }
}

TEST(MenuItemTest, BitmapIsAlwaysAnObjectAndCopiesPictures) {
  TOwned<TMenuItem> item(new TMenuItem(nullptr));
  ASSERT_NE(item->Bitmap(), nullptr);
  EXPECT_TRUE(item->Bitmap()->Empty());
  // Asking twice must give the same object, because callers change the picture through the
  // returned pointer, as the form test does with Bitmap()->SetSize.
  EXPECT_EQ(item->Bitmap(), item->Bitmap());
  TOwned<TBitmap> picture(new TBitmap());
  picture->SetSize(16, 12);
  item->SetBitmap(picture.get());
  EXPECT_EQ(item->Bitmap()->Width(), 16);
  // The item keeps its own bitmap and takes over only the contents, so the caller still owns the
  // picture it passed in and may free it. Passing null empties the item's bitmap but doesn't
  // remove it.
  EXPECT_NE(item->Bitmap(), picture.get());
  item->SetBitmap(nullptr);
  EXPECT_TRUE(item->Bitmap()->Empty());
}

TEST(MenuTest, RightToLeftNeedsTheSupportAndANonLeftToRightMode) {
  TOwned<TMainMenu> menu(new TMainMenu(nullptr));
  const std::tuple<bool, TBiDiMode, bool> rows[] = {
      {true, bdLeftToRight, false},          {true, bdRightToLeft, true},
      {true, bdRightToLeftNoAlign, true},    {true, bdRightToLeftReadingOnly, true},
      {false, bdRightToLeft, false},         {false, bdRightToLeftReadingOnly, false},
  };
  // The support flag is one setting for the whole process, not one per menu. The loop changes it,
  // so the test first makes sure of the starting value and puts it back at the end. The checks in
  // the loop are EXPECT, which lets a failing row still reach that last line.
  ASSERT_TRUE(RightToLeftSupported()) << "on by default";
  for (const auto& [supported, mode, expected] : rows) {
    SetRightToLeftSupported(supported);
    menu->SetBiDiMode(mode);
    EXPECT_EQ(menu->IsRightToLeft(), expected) << supported << " " << BiDiModeInfo.Names[mode];
  }
  SetRightToLeftSupported(true);
}

// An item without a setting of its own asks its parent, up to the menu, and the nearest explicit
// setting decides. Here the answer for Reopen comes in turn from the default, the menu, File and
// Reopen itself.
TEST_F(MenuTree, AutomaticFlagsFollowParentsUpToTheMenu) {
  TMenuItem* file = Item(mainMenu->Items(), "File");
  TMenuItem* reopen = Item(file, "Reopen");
  EXPECT_TRUE(reopen->IsAutoHotkeys());
  mainMenu->SetAutoHotkeys(maManual);
  EXPECT_FALSE(reopen->IsAutoHotkeys());
  file->SetAutoHotkeys(maAutomatic);
  EXPECT_TRUE(reopen->IsAutoHotkeys());
  reopen->SetAutoHotkeys(maManual);
  EXPECT_FALSE(reopen->IsAutoHotkeys());
  // The two automatic flags are separate settings: the manual hotkeys on Reopen leave its line
  // reduction alone, which still comes from the menu.
  EXPECT_TRUE(reopen->IsAutoLineReduction());
  mainMenu->SetAutoLineReduction(maManual);
  EXPECT_FALSE(reopen->IsAutoLineReduction());
}

// ---------------------------------------------------------------------------
// Change notices for the window that shows a menu

struct ChangeLog {
  struct Entry {
    TMenuItem* Source;
    bool Rebuild;
    friend bool operator==(const Entry&, const Entry&) = default;
  };
  std::vector<Entry> Entries;
  // The listener holds the address of this log, so the log must not move or go away while the menu
  // can still call it. The test frees the menu itself before its logs go out of scope.
  TMenuChangeListener Listener() {
    return [this](TMenuItem* i, bool r) { Entries.push_back({i, r}); };
  }
};

TEST_F(MenuTree, TellsOfChangesToItemsAndSettings) {
  TMenuItem* file = Item(mainMenu->Items(), "File");
  TMenuItem* open = Item(file, "Open");
  ChangeLog log;
  ChangeLog second;  // a second window showing the same menu
  ChangeLog gone;
  // Listeners are added once the first items are in place, so building the tree isn't logged. The
  // address of each log is its key: adding the same key again must not make it hear things twice,
  // or every entry in second would come double.
  mainMenu->AddChangeListener(&log, log.Listener());
  mainMenu->AddChangeListener(&second, second.Listener());
  mainMenu->AddChangeListener(&second, second.Listener());  // one key listens once
  mainMenu->AddChangeListener(&gone, gone.Listener());
  mainMenu->RemoveChangeListener(&gone);
  struct Row {
    const char* Name;
    std::function<void()> Change;
    std::vector<ChangeLog::Entry> Expected;
  };
  // An entry names the item that changed and tells whether the menu has to be rebuilt: a new
  // caption doesn't need that, a subitem that comes or goes does and names the parent. A setting
  // of the menu itself has no item, hence the null. The second row is silent only because the
  // first has already set that caption.
  const Row rows[] = {
      {"a caption", [&] { open->SetCaption("&Open..."); }, {{open, false}}},
      {"the same caption", [&] { open->SetCaption("&Open..."); }, {}},
      {"a new subitem", [&] { Item(file, "Save"); }, {{file, true}}},
      {"a removed subitem", [&] { file->Delete(1); }, {{file, true}}},
      {"owner drawing", [&] { mainMenu->SetOwnerDraw(true); }, {{nullptr, true}}},
      {"event slots are written silently",
       [&] {
         open->SetOnDrawItem(TMenuDrawItemEvent(nullptr, [](TObject*, TCanvas*, TRect, bool) {}, "Draw"));
         open->SetOnMeasureItem({});
       },
       {}},
  };
  for (const Row& row : rows) {
    log.Entries.clear();
    second.Entries.clear();
    row.Change();
    EXPECT_EQ(log.Entries, row.Expected) << row.Name;
    EXPECT_EQ(second.Entries, row.Expected) << row.Name;
  }
  EXPECT_TRUE(gone.Entries.empty());
  log.Entries.clear();
  // The logs are still registered at this point. A notice sent from a menu being destroyed would
  // hand listeners a half-gone tree, so none may arrive.
  mainMenu->Free();
  EXPECT_TRUE(log.Entries.empty()) << "a menu going tells nobody";
}

// ---------------------------------------------------------------------------
// Owner-draw events and clicks

class OwnerDraw : public testing::Test {
 protected:
  OwnerDraw() {
    surface->SetSize(100, 40);
    // The canvas belongs to the bitmap and is valid only as long as surface lives. The tests
    // measure and draw on it without any window.
    canvas = surface->Canvas();
  }
  TMenuItem* Item(TMenuItem* parent, const std::string& caption, TShortCut shortCut = 0) {
    auto* item = new TMenuItem(form.get());
    item->SetCaption(caption);
    item->SetShortCut(shortCut);
    parent->Add(item);
    return item;
  }

  TOwned<TDataModule> form{new TDataModule(nullptr)};
  TMainMenu* mainMenu = new TMainMenu(form.get());
  TOwned<TBitmap> surface{new TBitmap()};
  TCanvas* canvas = nullptr;
};

TEST_F(OwnerDraw, PresetSizeFollowsTheCanvasFontThenTheHandlerDecides) {
  TMenuItem* file = Item(mainMenu->Items(), "&File");
  TMenuItem* open = Item(file, "&Open...");
  TMenuItem* openWithKey = Item(file, "&Open...", 0x404F);
  TMenuItem* line = Item(file, "-");
  const int textHeight = canvas->TextHeight("Open...");
  // Both start at -1 so that the checks show MeasureItem writes them. A separator has a fixed
  // height of 9 and asks for no width, leaving that to the other items.
  int w = -1, h = -1;
  line->MeasureItem(canvas, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 9);

  int openW = 0, openH = 0, keyW = 0, keyH = 0, barW = 0, barH = 0;
  open->MeasureItem(canvas, openW, openH);
  openWithKey->MeasureItem(canvas, keyW, keyH);
  file->MeasureItem(canvas, barW, barH);
  EXPECT_GT(openH, textHeight);
  EXPECT_EQ(keyH, openH);
  // The image column is as wide as the item is high, so openH counts towards the width. The limits
  // are lower bounds because the exact margins aren't fixed here; they also hold for whichever
  // font the machine has.
  EXPECT_GE(openW, canvas->TextWidth("Open...") + openH) << "room for the caption and a square image column";
  EXPECT_GE(keyW, openW + canvas->TextWidth("Ctrl+O")) << "and for the shortcut text";
  EXPECT_GE(barW, canvas->TextWidth("File"));
  EXPECT_LT(barW, openW) << "a menu-bar item has no image column";

  // Only the canvas font changes before the same item is measured again. Both sizes must grow, so
  // nothing may be kept from the first measurement.
  canvas->Font()->SetHeight(-30);
  int bigW = 0, bigH = 0;
  open->MeasureItem(canvas, bigW, bigH);
  EXPECT_GT(bigH, openH);
  EXPECT_GT(bigW, openW);

  std::pair<int, int> seen;
  // The handler gets the preset size in its two references and may change either. It sets only the
  // width, so the preset height has to come through. The old w and h, 0 and 9 from the separator,
  // must not reach it, which seen proves.
  open->SetOnMeasureItem(TMenuMeasureItemEvent(
      nullptr,
      [&](TObject* sender, TCanvas* c, int& width, int& height) {
        EXPECT_EQ(sender, open);
        EXPECT_EQ(c, canvas);
        seen = {width, height};
        width = 7;
      },
      "Measure"));
  open->MeasureItem(canvas, w, h);
  EXPECT_EQ(seen, std::make_pair(bigW, bigH));
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, bigH);
  // A handler is set at this point, yet a null canvas is refused and not handed on to it.
  EXPECT_THROW(open->MeasureItem(nullptr, w, h), EInvalidOperation);
}

TEST_F(OwnerDraw, DrawItemHandsOnItsArguments) {
  TMenuItem* file = Item(mainMenu->Items(), "&File");
  file->DrawItem(canvas, Rect(0, 0, 10, 10), true);  // no handler: nothing happens
  std::vector<std::tuple<TObject*, TCanvas*, TRect, bool>> calls;
  file->SetOnDrawItem(TMenuDrawItemEvent(
      nullptr, [&](TObject* s, TCanvas* c, TRect r, bool selected) { calls.emplace_back(s, c, r, selected); }, "Draw"));
  file->DrawItem(canvas, Rect(1, 2, 30, 22), true);
  file->DrawItem(canvas, Rect(1, 2, 30, 22), false);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], std::make_tuple(static_cast<TObject*>(file), canvas, Rect(1, 2, 30, 22), true));
  EXPECT_FALSE(std::get<3>(calls[1]));
}

TEST_F(OwnerDraw, ClickRaisesOnClickOnlyForAnEnabledItem) {
  TMenuItem* file = Item(mainMenu->Items(), "&File");
  int clicks = 0;
  // The comparison adds 1 only when the sender is the item, so a click with another sender would
  // leave the count too low. The click after SetEnabled(false) must add nothing.
  file->SetOnClick(TNotifyEvent(nullptr, [&](TObject* sender) { clicks += sender == file; }, "Click"));
  file->Click();
  file->SetEnabled(false);
  file->Click();
  EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------------------------------
// Menus in form descriptions

class TMenuTestForm : public TDataModule {
  // The class lets form text create a root with handlers. ItemClick leaves a count the test can
  // read, while ItemMeasure fixes the height only.
  VCL_DECLARE_CLASS(TMenuTestForm)
 public:
  explicit TMenuTestForm(TComponent* AOwner) : TDataModule(AOwner) {}
  void ItemClick(TObject*) { ++Clicks; }
  void ItemMeasure(TObject*, TCanvas*, int&, int& Height) { Height = 42; }
  int Clicks = 0;
};

}  // namespace

// These strings are what the text writes after OnClick and OnMeasureItem. A handler left out here
// could not be found when the form is read.
VCL_IMPLEMENT_CLASS(TMenuTestForm, (TClassBuilder<TMenuTestForm, TDataModule>("TMenuTestForm")
                                        .Method("ItemClick", &TMenuTestForm::ItemClick)
                                        .Method("ItemMeasure", &TMenuTestForm::ItemMeasure)
                                        .Build()))

namespace {

// ShortCut values are decimal: 16463 is 0x404F, Ctrl+O, and 32856 is 0x8058, Alt+X. Exit1 has
// GroupIndex 1 only because it follows radio items of group 1; the default 0 would be refused
// there. The last test depends on the exact indentation of Exit1's lines.
constexpr const char* kMenuForm = R"(object MenuTestForm: TMenuTestForm
  object ImageList1: TImageList
  end
  object MainMenu1: TMainMenu
    Images = ImageList1
    OwnerDraw = True
    BiDiMode = bdRightToLeft
    AutoHotkeys = maManual
    object File1: TMenuItem
      Caption = '&File'
      object Open1: TMenuItem
        Caption = '&Open...'
        ImageIndex = 3
        ShortCut = 16463
        OnClick = ItemClick
      end
      object Reopen1: TMenuItem
        Caption = '&Reopen'
        SubMenuImages = ImageList1
        object File11: TMenuItem
          Caption = 'File1'
          OnMeasureItem = ItemMeasure
        end
      end
      object N5: TMenuItem
        Caption = '-'
      end
      object LeftToRight1: TMenuItem
        Caption = 'LeftToRight'
        Checked = True
        GroupIndex = 1
        RadioItem = True
      end
      object RightToLeft1: TMenuItem
        Caption = 'RightToLeft'
        GroupIndex = 1
        RadioItem = True
      end
      object Exit1: TMenuItem
        Caption = 'E&xit'
        GroupIndex = 1
        ShortCut = 32856
      end
    end
  end
  object PopupMenu1: TPopupMenu
    object Help2: TMenuItem
      Caption = '&Help'
      Enabled = False
    end
  end
end
)";

template <class T>
T* Find(TComponent* form, const char* name) {
  return As<T>(form->FindComponent(name));
}

TEST(MenuForm, LoadsMenuTreesWithTheirSettings) {
  TOwned<TComponent> form(CreateComponentFromText(kMenuForm, nullptr));
  auto* mainMenu = Find<TMainMenu>(form.get(), "MainMenu1");
  auto* file = Find<TMenuItem>(form.get(), "File1");
  auto* open = Find<TMenuItem>(form.get(), "Open1");
  auto* exit = Find<TMenuItem>(form.get(), "Exit1");
  // Stops the test when a lookup fails, since the lines below use all four pointers without
  // asking.
  ASSERT_TRUE(mainMenu && file && open && exit);
  EXPECT_EQ(mainMenu->Images(), form->FindComponent("ImageList1"));
  EXPECT_TRUE(mainMenu->OwnerDraw());
  EXPECT_EQ(mainMenu->BiDiMode(), bdRightToLeft);
  EXPECT_EQ(mainMenu->AutoHotkeys(), maManual);
  ASSERT_EQ(mainMenu->Items()->Count(), 1);
  EXPECT_EQ(mainMenu->Items()->Items(0), file);
  EXPECT_EQ(file->Count(), 6);
  EXPECT_EQ(exit->Parent(), file);
  EXPECT_EQ(exit->ShortCut(), 0x8058);
  EXPECT_EQ(exit->GroupIndex(), 1);
  EXPECT_EQ(open->ImageIndex(), 3);
  EXPECT_EQ(file->ImageIndex(), -1);
  EXPECT_EQ(Find<TMenuItem>(form.get(), "File11")->GetImageList(), form->FindComponent("ImageList1"));
  EXPECT_FALSE(Find<TMenuItem>(form.get(), "Help2")->Enabled());
  EXPECT_EQ(Find<TMenuItem>(form.get(), "Help2")->GetParentMenu(), form->FindComponent("PopupMenu1"));

  open->Click();
  // The cast is sound because the first line of the text names TMenuTestForm as the class of the
  // root.
  EXPECT_EQ(static_cast<TMenuTestForm*>(form.get())->Clicks, 1);
  Find<TMenuItem>(form.get(), "RightToLeft1")->SetChecked(true);
  EXPECT_FALSE(Find<TMenuItem>(form.get(), "LeftToRight1")->Checked());
}

TEST(MenuForm, SavesAndLoadsBackTheSameTree) {
  TOwned<TComponent> form(CreateComponentFromText(kMenuForm, nullptr));
  // Exit1 is given the only picture in the tree, which puts Bitmap.Data into the saved text
  // exactly once; all other items keep empty bitmaps.
  Find<TMenuItem>(form.get(), "Exit1")->Bitmap()->SetSize(16, 16);
  const std::string saved = WriteComponentText(form.get());
  EXPECT_NE(saved.find("Bitmap.Data = {"), std::string::npos);
  EXPECT_EQ(saved.find("maParent"), std::string::npos) << "defaults are not saved";

  TOwned<TComponent> loaded(CreateComponentFromText(saved, nullptr));
  // Saving, loading and saving again must give the same text. This compares each saved property at
  // once, so one that is written but not read back shows up without a check of its own.
  EXPECT_EQ(WriteComponentText(loaded.get()), saved);
  EXPECT_EQ(Find<TMenuItem>(loaded.get(), "Exit1")->Bitmap()->Width(), 16);
  EXPECT_EQ(saved.find("Bitmap.Data"), saved.rfind("Bitmap.Data")) << "empty bitmaps are not saved";
}

TEST(MenuForm, RejectsAGroupIndexBelowAnEarlierItems) {
  std::string text = kMenuForm;
  // The piece to replace must match the form text to the last blank. If it didn't, find() would
  // give npos and replace() would throw std::out_of_range before any form is read.
  const std::string exitGroup = "Caption = 'E&xit'\n        GroupIndex = 1";
  text.replace(text.find(exitGroup), exitGroup.size(), "Caption = 'E&xit'\n        GroupIndex = 0");
  try {
    TOwned<TComponent> form(CreateComponentFromText(text, nullptr));
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    // The menu's own refusal reaches the caller inside an EReadError, so its text is searched for
    // within the longer message.
    EXPECT_NE(e.Message().find(SGroupIndexTooLow), std::string::npos) << e.Message();
  }
}

}  // namespace
