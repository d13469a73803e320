// Settings, colour schemes, disabled image pairs and saving of the menu painter.

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "component/KelvMenu3.h"
#include "vcl/FormText.h"

namespace {

// A form-like root with handlers that a stored description can bind by name.
class TSettingsRoot : public TDataModule {
  // Goes together with VCL_IMPLEMENT_CLASS below, which registers the class under the name that
  // stored texts use in "object Root: TSettingsRoot".
  VCL_DECLARE_CLASS(TSettingsRoot)
 public:
  explicit TSettingsRoot(TComponent* AOwner) : TDataModule(AOwner) {}
  // The bodies are empty because the tests only check which name and object an event is bound to.
  // The parameter lists still have to match the menu's event types for the binding to work.
  void CheckMarkHandler(TObject*, TCanvas*, TRect, bool&) {}
  void ImageBackHandler(TObject*, TCanvas*, int&, int&) {}
};

}  // namespace

// The strings are the names a stored text uses, as in "OnDrawCheckMark = CheckMarkHandler".
// Renaming a handler here without changing the text in StoredSettingsPairsAndEventsReload would
// leave that text naming a method the class does not publish.
VCL_IMPLEMENT_CLASS(TSettingsRoot, (TClassBuilder<TSettingsRoot, TDataModule>("TSettingsRoot")
                                        .Method("CheckMarkHandler", &TSettingsRoot::CheckMarkHandler)
                                        .Method("ImageBackHandler", &TSettingsRoot::ImageBackHandler)
                                        .Build()))

namespace {

// Plain ints, so that the table below can be written in decimal and a failed comparison prints
// readable numbers.
struct TRgb {
  int R, G, B;
};

// The twelve colours in the order of the scheme table's columns.
std::array<TColor, 12> SchemeColors(const TKelvMenu& m) {
  // This order is a contract: the rows of kSchemeRows, the expected arrays and the bare index 5
  // for LineColor in a later test depend on it. A colour moved here has to move in those places
  // too.
  return {m.BackColor(),         m.MenuBarColor(),    m.ImageBackColor(),    m.SelectedBackColor(),
          m.SelectedBorderColor(), m.LineColor(),     m.DisableTextColor(),  m.TextColor(),
          m.SelectedTextColor(), m.ShadowColor(),     m.CheckColor(),        m.SelectedCheckColor()};
}

// Red sits in the lowest byte and blue in the third. For example 0x009FE9FB gives R = 0xFB = 251,
// G = 0xE9 = 233 and B = 0x9F = 159, the first column of csOrange. The top byte is dropped, so a
// caller that cares about it has to test it separately.
TRgb Components(TColor c) { return {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}; }

class KelvMenuTest : public testing::Test {
 protected:
  // Must stay declared before menu, because members are initialised in declaration order and menu
  // takes root as its owner.
  TOwned<TSettingsRoot> root{new TSettingsRoot(nullptr)};
  // A raw pointer, since root owns the component and frees it at the end of a test. A test may
  // also free it earlier, which takes it out of root.
  TKelvMenu* menu = new TKelvMenu(root.get());
};

TEST_F(KelvMenuTest, NewComponentHasItsDefaultsAndTheWindowsScheme) {
  EXPECT_EQ(menu->ColorScheme(), csWindows);
  EXPECT_FALSE(menu->IsColorStored());
  // The expected values are the symbolic constants themselves, not the colours they resolve to on
  // the machine that runs the test, so the result does not depend on the desktop theme.
  const std::array<TColor, 12> windows{clWhite,     clBtnFace,    clBtnFace,    clHighlight,
                                       cl3DDkShadow, clGrayText,  clGrayText,   clMenuText,
                                       clHighlightText, cl3DDkShadow, cl3DDkShadow, cl3DDkShadow};
  EXPECT_EQ(SchemeColors(*menu), windows);
  EXPECT_EQ(menu->BackColor(), 0x00FFFFFF);
  EXPECT_EQ(menu->SelectionShape(), ssRoundRect);
  EXPECT_EQ(menu->CurvatureX(), 5);
  EXPECT_EQ(menu->CurvatureY(), 5);
  EXPECT_EQ(menu->ShadowPosX(), 1);
  EXPECT_EQ(menu->ShadowPosY(), 1);
  EXPECT_EQ(menu->ImagePosX(), 1);
  EXPECT_EQ(menu->ImagePosY(), 1);
  EXPECT_TRUE(menu->ShowImageShadow());
  EXPECT_FALSE(menu->RTLReading());
  EXPECT_FALSE(menu->CustomCheckMark());
  EXPECT_TRUE(menu->CenterImageX());
  EXPECT_TRUE(menu->CenterImageY());
  EXPECT_EQ(menu->ShadowAlpha(), 150);
  EXPECT_EQ(menu->SelectedDrawingStyle(), dsSelected);
  EXPECT_EQ(menu->Font()->Name(), "Tahoma");
  EXPECT_EQ(menu->DisabledImages()->Count(), 0);
  EXPECT_FALSE(menu->OnDrawCheckMark().Assigned());
  EXPECT_FALSE(menu->OnMeasureImageBack().Assigned());
}

// The named schemes as red, green, blue components, columns in the table's order:
// Back, MenuBar, ImageBack, SelectedBack, SelectedBorder, Line, DisableText, Text,
// SelectedText, Shadow, Check, SelectedCheck.
struct TSchemeRow {
  TKelvMenuColorScheme Scheme;
  // Indexed like the result of SchemeColors, so column i here is compared with element i there.
  std::array<TRgb, 12> Colors;
};

// csWindows has no row because it holds system colours that cannot be written as fixed components,
// and csCustom has none because choosing it keeps whatever colours are already set.
const TSchemeRow kSchemeRows[] = {
    {csBlue, {{{227, 237, 248}, {138, 175, 229}, {138, 175, 229}, {204, 230, 242}, {36, 86, 162}, {138, 175, 229},
               {138, 175, 229}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}},
    {csOlive, {{{234, 240, 207}, {180, 194, 143}, {180, 194, 143}, {232, 243, 216}, {82, 94, 51}, {180, 194, 143},
                {180, 194, 143}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}},
    {csSilver, {{{243, 243, 247}, {216, 216, 230}, {185, 185, 210}, {172, 170, 183}, {70, 70, 108}, {185, 185, 210},
                 {185, 185, 210}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}},
    {csSky, {{{218, 234, 253}, {195, 217, 250}, {135, 180, 245}, {217, 241, 253}, {13, 66, 147}, {136, 174, 228},
              {136, 174, 228}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}},
    {csBlack, {{{193, 198, 207}, {83, 83, 83}, {83, 83, 83}, {168, 168, 168}, {0, 0, 0}, {58, 58, 58}, {58, 58, 58},
                {0, 0, 0}, {216, 223, 225}, {0, 0, 0}, {0, 0, 0}, {216, 223, 225}}}},
    {csOrange, {{{251, 233, 159}, {255, 204, 102}, {242, 164, 0}, {254, 225, 112}, {130, 87, 0}, {255, 154, 2},
                 {255, 154, 2}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}},
    {csPurple, {{{255, 215, 255}, {255, 51, 255}, {255, 51, 255}, {175, 0, 152}, {81, 0, 81}, {255, 153, 255},
                 {255, 153, 255}, {0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 72}}}},
    {csGreen, {{{80, 192, 66}, {52, 128, 43}, {52, 128, 43}, {174, 210, 164}, {52, 128, 43}, {52, 128, 43},
                {52, 128, 43}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}},
    {csRed, {{{245, 220, 220}, {132, 38, 38}, {132, 38, 38}, {224, 124, 109}, {50, 14, 14}, {202, 70, 70},
              {202, 70, 70}, {0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}}}},
};

TEST_F(KelvMenuTest, EveryNamedSchemeFillsItsTwelveColours) {
  // One menu goes through the rows in turn, so a column that a scheme forgot to fill would still
  // show the previous scheme's value. After csBlack sets SelectedText to 216, 223, 225, csOrange
  // has to bring it back to 0, 0, 0.
  for (const TSchemeRow& row : kSchemeRows) {
    menu->SetColorScheme(row.Scheme);
    const std::array<TColor, 12> colors = SchemeColors(*menu);
    for (size_t i = 0; i < colors.size(); ++i) {
      SCOPED_TRACE(KelvMenuColorSchemeInfo.Names[row.Scheme] + " column " + std::to_string(i));
      // Components ignores the top byte, so a system colour that slipped into a named scheme would
      // be noticed only by this check.
      EXPECT_EQ(colors[i] & 0xFF000000, 0) << "named schemes other than csWindows hold plain RGB values";
      const TRgb rgb = Components(colors[i]);
      EXPECT_EQ(rgb.R, row.Colors[i].R);
      EXPECT_EQ(rgb.G, row.Colors[i].G);
      EXPECT_EQ(rgb.B, row.Colors[i].B);
    }
    EXPECT_EQ(menu->ColorScheme(), row.Scheme);
    // A named scheme can be rebuilt from its name, so its colours do not count as stored even
    // though they differ from the defaults.
    EXPECT_FALSE(menu->IsColorStored());
  }
}

TEST_F(KelvMenuTest, OrangeSchemeHoldsTheDocumentedColourValues) {
  menu->SetColorScheme(csOrange);
  // The csOrange row again, but as whole TColor values that do not pass through Components. This
  // pins the byte order on its own: 0x0000A4F2 is red 242, green 164, blue 0, the third column of
  // that row.
  const std::array<TColor, 12> orange{0x009FE9FB, 0x0066CCFF, 0x0000A4F2, 0x0070E1FE, 0x00005782, 0x00029AFF,
                                      0x00029AFF, 0,          0,          0,          0,          0};
  EXPECT_EQ(SchemeColors(*menu), orange);
}

TEST_F(KelvMenuTest, ColourWritersTurnTheSchemeCustomOnlyOnARealChange) {
  menu->SetColorScheme(csBlue);
  // The Text column of csBlue is 0, 0, 0, which equals clBlack, so the writer sees no change and
  // must leave the scheme name alone.
  menu->SetTextColor(clBlack);  // the value csBlue already holds
  EXPECT_EQ(menu->ColorScheme(), csBlue);

  const std::array<TColor, 12> before = SchemeColors(*menu);
  menu->SetLineColor(0x00123456);
  EXPECT_EQ(menu->ColorScheme(), csCustom);
  EXPECT_TRUE(menu->IsColorStored());
  std::array<TColor, 12> expected = before;
  // Index 5 is LineColor in the order of SchemeColors. Patching a copy of the earlier colours lets
  // one comparison cover both the new value and the eleven that must stay.
  expected[5] = 0x00123456;
  EXPECT_EQ(SchemeColors(*menu), expected) << "no other colour changes";

  menu->SetColorScheme(csBlue);
  EXPECT_EQ(SchemeColors(*menu), before) << "setting the former scheme restores it";
}

TEST_F(KelvMenuTest, EachColourWriterRecordsCustom) {
  using Setter = void (TKelvMenu::*)(TColor);
  // The order here does not matter, as the loop looks only at the scheme. A new colour property
  // needs its writer added to this list by hand.
  const Setter setters[] = {&TKelvMenu::SetBackColor,          &TKelvMenu::SetImageBackColor,
                            &TKelvMenu::SetLineColor,          &TKelvMenu::SetTextColor,
                            &TKelvMenu::SetDisableTextColor,   &TKelvMenu::SetShadowColor,
                            &TKelvMenu::SetCheckColor,         &TKelvMenu::SetMenuBarColor,
                            &TKelvMenu::SetSelectedBackColor,  &TKelvMenu::SetSelectedBorderColor,
                            &TKelvMenu::SetSelectedTextColor,  &TKelvMenu::SetSelectedCheckColor};
  TKelvMenu& m = *menu;
  for (Setter set : setters) {
    // Going back to csRed on each pass is essential: the pass before leaves csCustom behind, and
    // without the reset a writer that did nothing would still satisfy the check.
    m.SetColorScheme(csRed);
    // 0x00010203 is red 3, green 2, blue 1, which appears in no column of csRed, so the write is a
    // real change for whichever writer is being tried.
    std::invoke(set, m, 0x00010203);
    EXPECT_EQ(menu->ColorScheme(), csCustom);
  }
}

TEST_F(KelvMenuTest, CustomKeepsTheColoursAndANamedSchemeOverwritesThem) {
  menu->SetColorScheme(csOlive);
  const std::array<TColor, 12> olive = SchemeColors(*menu);
  // Choosing csCustom only changes the name of the scheme. The olive colours stay as a starting
  // point, but from now on they count as stored because no scheme name describes them.
  menu->SetColorScheme(csCustom);
  EXPECT_EQ(SchemeColors(*menu), olive);
  EXPECT_TRUE(menu->IsColorStored());

  // Makes one colour differ from olive first, so that the following call has something to
  // overwrite and the comparison cannot pass by leaving the colours alone.
  menu->SetBackColor(0x00ABCDEF);
  menu->SetColorScheme(csOlive);
  EXPECT_EQ(SchemeColors(*menu), olive);

  menu->SetColorScheme(csWindows);
  EXPECT_EQ(menu->MenuBarColor(), clBtnFace) << "csWindows keeps system colours, not RGB";
}

TEST_F(KelvMenuTest, HomepageIsFixedAndEndsInASlash) {
  const std::string home = menu->GetHomepage();
  ASSERT_FALSE(home.empty());
  EXPECT_EQ(home.back(), '/');
  // The writer takes the value without complaint and drops it. The reload test further down
  // depends on the same rule when a stored text carries a Homepage line.
  menu->SetHomepage("http://elsewhere.invalid/");
  EXPECT_EQ(menu->GetHomepage(), home);
}

TEST_F(KelvMenuTest, SetFontCopiesIntoItsOwnFontAndRefusesNone) {
  TFont* own = menu->Font();
  // A local object that dies with the test while the menu lives on in the fixture, so SetFont has
  // to copy the settings and must not keep the pointer.
  TFont other;
  other.SetName("DejaVu Sans");
  other.SetHeight(-20);
  menu->SetFont(&other);
  EXPECT_EQ(menu->Font(), own) << "the component keeps its own font object";
  EXPECT_EQ(own->Name(), "DejaVu Sans");
  EXPECT_EQ(own->Height(), -20);

  // A try block is used instead of EXPECT_THROW because the message text is checked as well. FAIL
  // leaves the test at once if no exception comes.
  try {
    menu->SetFont(nullptr);
    FAIL() << "assigning none must raise";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a nil to a TFont");
  }
  // The refused call must not have touched the font, so the name copied earlier is still there.
  EXPECT_EQ(own->Name(), "DejaVu Sans");
}

// ---------------------------------------------------------------------------
// Disabled image pairs

class DisabledImagesTest : public KelvMenuTest {
 protected:
  // These initialisers call NewList, which uses root. That works because the base fixture, and
  // root with it, is fully built before the members of this class.
  TImageList* list1 = NewList("ImageList1");
  TImageList* list2 = NewList("ImageList2");
  TImageList* list3 = NewList("ImageList3");

  TImageList* NewList(const std::string& name) {
    auto* list = new TImageList(root.get());
    list->SetName(name);
    return list;
  }
  // Either argument may be null, which stands for a side that is not set. Add appends to the end
  // of the collection, and the lookup test depends on that order.
  TKelvDisabledImagesLinker* AddPair(TCustomImageList* normal, TCustomImageList* disabled) {
    auto* pair = static_cast<TKelvDisabledImagesLinker*>(menu->DisabledImages()->Add());
    pair->SetImageList(normal);
    pair->SetDisabledImageList(disabled);
    return pair;
  }
};

TEST_F(DisabledImagesTest, LookupTakesTheFirstPairForAList) {
  // The pairs are laid out so that each lookup has one telling answer. list1 comes first without a
  // disabled list and then with list3, so a search that skipped incomplete pairs would wrongly
  // give list3. list2 has two complete pairs, and the earlier one must win. list3 appears only on
  // the disabled side, which the search must not match.
  AddPair(nullptr, list3);
  AddPair(list1, nullptr);
  AddPair(list1, list3);
  AddPair(list2, list3);
  AddPair(list2, list1);
  EXPECT_EQ(menu->GetDisabledImageList(nullptr), nullptr) << "a pair without ImageList is never found";
  EXPECT_EQ(menu->GetDisabledImageList(list1), nullptr) << "the first pair for list1 has none";
  EXPECT_EQ(menu->GetDisabledImageList(list2), list3);
  EXPECT_EQ(menu->GetDisabledImageList(list3), nullptr) << "a list in no pair";
}

TEST_F(DisabledImagesTest, RemovingAListClearsEveryReferenceToIt) {
  // The three pairs hold list3 on the disabled side, on the normal side and on both. The last one
  // catches a clean-up that stops after the first reference it finds in a pair.
  TKelvDisabledImagesLinker* a = AddPair(list1, list3);
  TKelvDisabledImagesLinker* b = AddPair(list3, list2);
  TKelvDisabledImagesLinker* c = AddPair(list3, list3);
  list3->Free();
  EXPECT_EQ(a->ImageList(), list1);
  EXPECT_EQ(a->DisabledImageList(), nullptr);
  EXPECT_EQ(b->ImageList(), nullptr);
  EXPECT_EQ(b->DisabledImageList(), list2);
  EXPECT_EQ(c->ImageList(), nullptr);
  EXPECT_EQ(c->DisabledImageList(), nullptr);
  // The display name is built from the current references, so a cleared side reads as None
  // straight away.
  EXPECT_EQ(a->DisplayName(), "ImageList1-None");
  EXPECT_EQ(menu->GetDisabledImageList(list1), nullptr);
}

// Deleted without Free, a list is only a component when its removal is told.
TEST_F(DisabledImagesTest, AListDeletedWithoutFreeIsForgottenToo) {
  TKelvDisabledImagesLinker* a = AddPair(list1, list3);
  TKelvDisabledImagesLinker* b = AddPair(list3, list2);
  delete list3;
  EXPECT_EQ(a->DisabledImageList(), nullptr);
  EXPECT_EQ(b->ImageList(), nullptr);
  EXPECT_EQ(a->DisplayName(), "ImageList1-None");
  EXPECT_EQ(b->DisplayName(), "None-ImageList2");
}

// The freed data module has the same owner as the menu and is in no pair. Its removal may be
// announced to the menu, and the pairs must be cleared only for the component that is going.
TEST_F(DisabledImagesTest, RemovingAnotherComponentChangesNoPair) {
  TKelvDisabledImagesLinker* a = AddPair(list1, list2);
  (new TDataModule(root.get()))->Free();
  EXPECT_EQ(a->ImageList(), list1);
  EXPECT_EQ(a->DisabledImageList(), list2);
}

TEST_F(DisabledImagesTest, ListsOfOtherOwnersAndUnownedListsAreForgottenToo) {
  // The menu belongs to root, foreign belongs to otherOwner and unowned to nobody. Word of their
  // end therefore cannot come through root, so the menu has to be told by the lists it refers to.
  TOwned<TDataModule> otherOwner(new TDataModule(nullptr));
  auto* foreign = new TImageList(otherOwner.get());
  auto* unowned = new TImageList(nullptr);
  TKelvDisabledImagesLinker* pair = AddPair(foreign, unowned);
  // Nobody owns this list, so the test has to free it. The other list goes when otherOwner is
  // reset below, which covers the path where an owner destroys what it holds.
  unowned->Free();
  EXPECT_EQ(pair->DisabledImageList(), nullptr);
  otherOwner.reset();
  EXPECT_EQ(pair->ImageList(), nullptr);
}

TEST_F(DisabledImagesTest, DestroyingTheComponentLeavesItsListsAlive) {
  AddPair(list1, list3);
  // The menu refers to the lists but does not own them, so its end must neither free them nor
  // leave them with a link back to it.
  menu->Free();
  list1->SetWidth(24);  // still a live object
  EXPECT_EQ(root->FindComponent("ImageList3"), list3);
  list3->Free();  // the freed component must no longer be told
}

TEST_F(DisabledImagesTest, DisplayNames) {
  EXPECT_EQ(AddPair(nullptr, nullptr)->DisplayName(), "None-None");
  EXPECT_EQ(AddPair(list1, list3)->DisplayName(), "ImageList1-ImageList3");
  // A list that exists but has no name gives an empty text before the hyphen, which is different
  // from None for a side that is not set.
  auto* nameless = new TImageList(root.get());
  EXPECT_EQ(AddPair(nameless, list2)->DisplayName(), "-ImageList2");
}

TEST_F(DisabledImagesTest, AssignCopiesPairsAndRefusesOtherObjects) {
  TKelvDisabledImagesLinker* source = AddPair(list1, list2);
  // Starts with both sides empty, so the two references seen after Assign can only have come from
  // source.
  TKelvDisabledImagesLinker* dest = AddPair(nullptr, nullptr);
  dest->Assign(source);
  EXPECT_EQ(dest->ImageList(), list1);
  EXPECT_EQ(dest->DisabledImageList(), list2);

  try {
    dest->Assign(nullptr);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a nil to a TKelvDisabledImagesLinker");
  }
  TFont font;
  try {
    dest->Assign(&font);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TFont to a TKelvDisabledImagesLinker");
  }
  try {
    // The opposite direction: here the font is the target and refuses a pair. The message names
    // the class of the source first and that of the target second.
    font.Assign(dest);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TKelvDisabledImagesLinker to a TFont");
  }
  // Three refused assignments later, the pair still holds what the first, valid one copied into
  // it.
  EXPECT_EQ(dest->ImageList(), list1);
}

TEST_F(DisabledImagesTest, GetLinkerRaisesTheListIndexError) {
  AddPair(list1, list2);
  EXPECT_EQ(menu->DisabledImages()->GetLinker(0)->ImageList(), list1);
  try {
    // With one pair the only valid index is 0, so 1 is the first value past the end. The message
    // carries the index that was asked for.
    menu->DisabledImages()->GetLinker(1);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (1)");
  }
  EXPECT_THROW(menu->DisabledImages()->GetLinker(-1), EListError);
}

TEST_F(DisabledImagesTest, WritingTheCollectionCopiesItsPairs) {
  // This menu has no owner, so TOwned frees it. Its pair refers to lists owned by root, which
  // outlive it because locals of a test go before the fixture's members.
  TOwned<TKelvMenu> other(new TKelvMenu(nullptr));
  auto* pair = static_cast<TKelvDisabledImagesLinker*>(other->DisabledImages()->Add());
  pair->SetImageList(list2);
  pair->SetDisabledImageList(list3);
  TKelvDisabledImages* own = menu->DisabledImages();
  menu->SetDisabledImages(other->DisabledImages());
  // Writing the property copies the contents into the existing collection. Pointers to that
  // collection stay valid, and the source keeps its own pair objects.
  EXPECT_EQ(menu->DisabledImages(), own);
  ASSERT_EQ(own->Count(), 1);
  EXPECT_EQ(own->GetLinker(0)->DisplayName(), "ImageList2-ImageList3");
  // The null source has to be refused before the present pairs are cleared, otherwise the count
  // checked next would be 0.
  EXPECT_THROW(menu->SetDisabledImages(nullptr), EConvertError);
  EXPECT_EQ(own->Count(), 1);
}

// ---------------------------------------------------------------------------
// Saving and loading

std::string Saved(TComponent* root) { return WriteComponentText(root); }

TEST_F(KelvMenuTest, ANewComponentSavesNoPropertyThatHasADefault) {
  menu->SetName("KelvMenu1");
  const std::string text = Saved(root.get());
  for (const char* name : {"BackColor", "ImageBackColor", "LineColor", "TextColor", "DisableTextColor",
                           "ShadowColor", "CheckColor", "MenuBarColor", "SelectedBackColor", "SelectedBorderColor",
                           "SelectedTextColor", "SelectedCheckColor", "SelectionShape", "CurvatureX", "CurvatureY",
                           "ShadowPosX", "ShadowPosY", "ShowImageShadow", "Homepage", "ColorScheme", "RTLReading",
                           "ShadowAlpha", "CustomCheckMark", "ImagePosX", "ImagePosY", "CenterImageX",
                           "CenterImageY", "SelectedDrawingStyle", "OnDrawCheckMark", "OnMeasureImageBack"}) {
    // The line break, four spaces and " =" pin the search to a whole property line of a component
    // directly under the root. Without them TextColor would also be found inside
    // SelectedTextColor, and a failure would point to the wrong property.
    EXPECT_EQ(text.find(std::string("\n    ") + name + " ="), std::string::npos) << name << " in\n" << text;
  }
  // The font name is written even when nobody has changed it, so it is left out of the list above.
  EXPECT_NE(text.find("Font.Name = 'Tahoma'"), std::string::npos) << text;
}

TEST_F(KelvMenuTest, ANamedSchemeSavesItsNameAlone) {
  menu->SetName("KelvMenu1");
  menu->SetColorScheme(csOrange);
  const std::string text = Saved(root.get());
  EXPECT_NE(text.find("ColorScheme = csOrange"), std::string::npos) << text;
  // The bare word also matches ImageBackColor and SelectedBackColor, so one search rules out all
  // three lines.
  EXPECT_EQ(text.find("BackColor"), std::string::npos) << text;
}

// Writes the tree under root to text and reads it into a fresh root. The caller must keep the
// returned object while it uses a menu taken from it, because the copy owns that menu.
TOwned<TSettingsRoot> Reloaded(TComponent* root) {
  TOwned<TSettingsRoot> copy(new TSettingsRoot(nullptr));
  ReadComponentText(WriteComponentText(root), copy.get());
  return copy;
}

// Searches by name, so a test has to name its menu KelvMenu1 before saving it for the copy to be
// found here.
TKelvMenu* MenuOf(TComponent* root) { return As<TKelvMenu>(root->FindComponent("KelvMenu1")); }

// Only code can pass a scheme outside the enumeration; the painter refuses it
// and keeps its scheme, its colours and a form text that reads back.
TEST_F(KelvMenuTest, ASchemeOutsideTheEnumerationIsRefusedAndChangesNothing) {
  menu->SetName("KelvMenu1");
  menu->SetColorScheme(csBlue);
  const std::array<TColor, 12> blue = SchemeColors(*menu);
  // csCustom + 1 is the nearest value past the enumeration and the other two lie far outside it,
  // so a check that is off by one shows up as well.
  for (const int ordinal : {csCustom + 1, 200, 255}) {
    SCOPED_TRACE(ordinal);
    EXPECT_THROW(menu->SetColorScheme(static_cast<TKelvMenuColorScheme>(ordinal)), ERangeError);
    EXPECT_EQ(menu->ColorScheme(), csBlue);
    EXPECT_EQ(SchemeColors(*menu), blue);
    // Reloading shows that the refused value did not reach the saved text either, where it would
    // have no name to be written by.
    auto copy = Reloaded(root.get());
    EXPECT_EQ(MenuOf(copy.get())->ColorScheme(), csBlue);
  }
}

TEST_F(KelvMenuTest, CustomColoursReloadAsCustom) {
  menu->SetName("KelvMenu1");
  menu->SetColorScheme(csSky);
  // One changed colour is enough to drop the csSky name. The copy starts with the csWindows
  // colours, so the eleven colours left from csSky have to be in the text as well, or the
  // comparison below fails.
  menu->SetShadowColor(0x00102030);
  auto copy = Reloaded(root.get());
  EXPECT_EQ(MenuOf(copy.get())->ColorScheme(), csCustom);
  EXPECT_EQ(SchemeColors(*MenuOf(copy.get())), SchemeColors(*menu));
}

TEST_F(KelvMenuTest, CustomEqualToTheWindowsColoursStillReloadsAsCustom) {
  menu->SetName("KelvMenu1");
  // The colours stay equal to those of a new component and only the scheme name differs. Leaving
  // them out as defaults, or treating them on loading as no real change, would bring the copy back
  // as csWindows.
  menu->SetColorScheme(csCustom);
  const std::string text = Saved(root.get());
  EXPECT_NE(text.find("BackColor = clWhite"), std::string::npos) << text;
  EXPECT_NE(text.find("MenuBarColor = clBtnFace"), std::string::npos) << text;
  auto copy = Reloaded(root.get());
  EXPECT_EQ(MenuOf(copy.get())->ColorScheme(), csCustom);
  EXPECT_EQ(SchemeColors(*MenuOf(copy.get())), SchemeColors(*menu));
}

TEST_F(KelvMenuTest, StoredSettingsPairsAndEventsReload) {
  // The menu comes before the image lists it names, so while its pairs are read those lists do not
  // exist yet. The reader has to keep the names and resolve them once the lists have been created.
  const char* text =
      "object Root: TSettingsRoot\n"
      "  object KelvMenu1: TKelvMenu\n"
      "    SelectionShape = ssRect\n"
      "    CurvatureX = -7\n"
      "    Font.Height = -11\n"
      "    Font.Name = 'Tahoma'\n"
      "    Font.Charset = 178\n"
      "    Homepage = 'http://elsewhere.invalid/'\n"
      "    DisabledImages = <\n"
      "      item\n"
      "        ImageList = ImageList1\n"
      "        DisabledImageList = ImageList3\n"
      "      end\n"
      "      item\n"
      "        ImageList = ImageList2\n"
      "      end>\n"
      "    ColorScheme = csOrange\n"
      "    ShadowAlpha = 44\n"
      "    SelectedDrawingStyle = dsFocus\n"
      "    OnDrawCheckMark = CheckMarkHandler\n"
      "    OnMeasureImageBack = ImageBackHandler\n"
      "  end\n"
      "  object ImageList1: TImageList\n"
      "  end\n"
      "  object ImageList2: TImageList\n"
      "  end\n"
      "  object ImageList3: TImageList\n"
      "  end\n"
      "end\n";
  TOwned<TSettingsRoot> loaded(new TSettingsRoot(nullptr));
  ReadComponentText(text, loaded.get());
  TKelvMenu* m = MenuOf(loaded.get());
  EXPECT_EQ(m->SelectionShape(), ssRect);
  // A negative curvature is kept as stored, without being clamped to zero.
  EXPECT_EQ(m->CurvatureX(), -7);
  EXPECT_EQ(m->Font()->Height(), -11);
  EXPECT_EQ(m->Font()->Charset(), 178);
  EXPECT_EQ(m->GetHomepage(), menu->GetHomepage()) << "a stored address is read and ignored";
  EXPECT_EQ(m->ColorScheme(), csOrange);
  EXPECT_EQ(m->BackColor(), 0x009FE9FB);
  EXPECT_EQ(m->ShadowAlpha(), 44);
  EXPECT_EQ(m->SelectedDrawingStyle(), dsFocus);
  // ASSERT rather than EXPECT, since the next lines index into the collection and would raise if a
  // pair were lacking.
  ASSERT_EQ(m->DisabledImages()->Count(), 2);
  EXPECT_EQ(m->DisabledImages()->GetLinker(0)->DisplayName(), "ImageList1-ImageList3");
  EXPECT_EQ(m->DisabledImages()->GetLinker(1)->DisplayName(), "ImageList2-None");
  EXPECT_EQ(m->OnDrawCheckMark().Name(), "CheckMarkHandler");
  // A method name alone does not say whose method it is. The event must point to the root being
  // loaded, which is the object that publishes the handler.
  EXPECT_EQ(m->OnDrawCheckMark().Data(), loaded.get());
  EXPECT_EQ(m->OnMeasureImageBack().Name(), "ImageBackHandler");

  // Saving it again gives the same description, and a list freed later is forgotten.
  auto copy = Reloaded(loaded.get());
  // Compares two written texts and not the literal above, because that one holds a Homepage value
  // that loading ignores.
  EXPECT_EQ(WriteComponentText(copy.get()), WriteComponentText(loaded.get()));
  // References set by the reader have to be followed just like those set in code, so freeing the
  // list must clear them too.
  loaded->FindComponent("ImageList3")->Free();
  EXPECT_EQ(m->DisabledImages()->GetLinker(0)->DisplayName(), "ImageList1-None");
}

}  // namespace
