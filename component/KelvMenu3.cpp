/*
 * Holds the settings of a menu painter and connects it to the menu items it serves. Choosing a
 * named scheme copies one table row into the twelve colour fields, and writing a different colour
 * afterwards makes the scheme csCustom. Pairs of image lists sit in an owned collection whose
 * entries call back into the component, so that it hears when a list they name goes away.
 * AttachMenuItems puts the draw and measure handlers on the owner's items and records them in
 * hooked_items_; DetachMenuItems takes them off again. Removal notices for lists and items both
 * arrive in Notification, which drops the pointers kept to them.
 */
#include "component/KelvMenu3.h"

#include <array>

#include "vcl/Menus.h"

const TEnumInfo KelvMenuSelectedShapeInfo{"TKelvMenuSelectedShape", {"ssRect", "ssRoundRect"}};
// csCustom is a valid, nameable value here although kSchemes has no row for it: it means that the
// colours stand on their own.
const TEnumInfo KelvMenuColorSchemeInfo{
    "TKelvMenuColorScheme",
    {"csWindows", "csBlue", "csOlive", "csSilver", "csSky", "csBlack", "csOrange", "csPurple", "csGreen", "csRed",
     "csCustom"}};

namespace {

constexpr const char* kHomepage = "https://kelvmenu.example.org/";
constexpr const char* kFontName = "Tahoma";
// These defaults serve twice, as the constructor's start values and as the defaults registered
// with the published properties. The two must agree: VCL streaming leaves out a property that
// equals its registered default, so a differing start value would come back on loading in place of
// the one saved.
constexpr int kDefaultCurvature = 5;
constexpr int kDefaultShadowPos = 1;
constexpr int kDefaultImagePos = 1;
constexpr uint8_t kDefaultShadowAlpha = 150;

// The rows of kSchemes fill these fields by position, so moving or inserting a field shifts the
// colours of every scheme without a compile error. The order is not that of the component's own
// fields; SetColorScheme matches the two by name.
struct TSchemeColors {
  TColor Back, MenuBar, ImageBack, SelectedBack, SelectedBorder, Line, DisableText, Text, SelectedText, Shadow,
      Check, SelectedCheck;
};

// One row per named scheme, in the order of TKelvMenuColorScheme.
constexpr std::array<TSchemeColors, csCustom> kSchemes{{
    // csWindows
    {clWhite, clBtnFace, clBtnFace, clHighlight, cl3DDkShadow, clGrayText, clGrayText, clMenuText, clHighlightText,
     cl3DDkShadow, cl3DDkShadow, cl3DDkShadow},
    // csBlue
    {0x00F8EDE3, 0x00E5AF8A, 0x00E5AF8A, 0x00F2E6CC, 0x00A25624, 0x00E5AF8A, 0x00E5AF8A, 0, 0, 0, 0, 0},
    // csOlive
    {0x00CFF0EA, 0x008FC2B4, 0x008FC2B4, 0x00D8F3E8, 0x00335E52, 0x008FC2B4, 0x008FC2B4, 0, 0, 0, 0, 0},
    // csSilver
    {0x00F7F3F3, 0x00E6D8D8, 0x00D2B9B9, 0x00B7AAAC, 0x006C4646, 0x00D2B9B9, 0x00D2B9B9, 0, 0, 0, 0, 0},
    // csSky
    {0x00FDEADA, 0x00FAD9C3, 0x00F5B487, 0x00FDF1D9, 0x0093420D, 0x00E4AE88, 0x00E4AE88, 0, 0, 0, 0, 0},
    // csBlack
    {0x00CFC6C1, 0x00535353, 0x00535353, 0x00A8A8A8, 0x00000000, 0x003A3A3A, 0x003A3A3A, 0, 0x00E1DFD8, 0, 0,
     0x00E1DFD8},
    // csOrange
    {0x009FE9FB, 0x0066CCFF, 0x0000A4F2, 0x0070E1FE, 0x00005782, 0x00029AFF, 0x00029AFF, 0, 0, 0, 0, 0},
    // csPurple
    {0x00FFD7FF, 0x00FF33FF, 0x00FF33FF, 0x009800AF, 0x00510051, 0x00FF99FF, 0x00FF99FF, 0, 0x00FFFFFF, 0, 0,
     0x00480000},
    // csGreen
    {0x0042C050, 0x002B8034, 0x002B8034, 0x00A4D2AE, 0x002B8034, 0x002B8034, 0x002B8034, 0, 0, 0, 0, 0},
    // csRed
    {0x00DCDCF5, 0x00262684, 0x00262684, 0x006D7CE0, 0x000E0E32, 0x004646CA, 0x004646CA, 0, 0x00FFFFFF, 0, 0,
     0x00FFFFFF},
}};

}  // namespace

// ---------------------------------------------------------------------------
// TKelvDisabledImagesLinker

VCL_IMPLEMENT_CLASS(TKelvDisabledImagesLinker,
                    (TClassBuilder<TKelvDisabledImagesLinker, TCollectionItem>("TKelvDisabledImagesLinker")
                         .Component<TCustomImageList>("ImageList", &TKelvDisabledImagesLinker::ImageList,
                                                      &TKelvDisabledImagesLinker::SetImageList)
                         .Component<TCustomImageList>("DisabledImageList",
                                                      &TKelvDisabledImagesLinker::DisabledImageList,
                                                      &TKelvDisabledImagesLinker::SetDisabledImageList)
                         .Build()))

TKelvDisabledImagesLinker::TKelvDisabledImagesLinker(TCollection* Collection) : TCollectionItem(Collection) {}

// Gives nullptr for an entry outside a collection and for a collection whose owner is not a
// TKelvMenu; the setters then just store the list and nobody watches it.
static TKelvMenu* OwningMenu(const TCollection* collection) {
  return collection ? dynamic_cast<TKelvMenu*>(collection->Owner()) : nullptr;
}

// The notice link to the list being replaced is not cut, since another pair may still name it. A
// later notice from that list clears only the fields that still hold its address.
void TKelvDisabledImagesLinker::SetImageList(TCustomImageList* value) {
  image_list_ = value;
  if (TKelvMenu* menu = OwningMenu(Collection())) menu->WatchImageList(value);
}

void TKelvDisabledImagesLinker::SetDisabledImageList(TCustomImageList* value) {
  disabled_image_list_ = value;
  if (TKelvMenu* menu = OwningMenu(Collection())) menu->WatchImageList(value);
}

// Goes through the setters rather than copying the fields, because the menu that owns this entry
// must itself watch the lists; the source may belong to another menu or to none.
void TKelvDisabledImagesLinker::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TKelvDisabledImagesLinker*>(Source)) {
    SetImageList(source->image_list_);
    SetDisabledImageList(source->disabled_image_list_);
    return;
  }
  TCollectionItem::Assign(Source);
}

// The same copy in the other direction: here the setters of Dest run, so it is the menu owning
// Dest that starts watching.
void TKelvDisabledImagesLinker::AssignTo(TPersistent* Dest) {
  if (auto* dest = dynamic_cast<TKelvDisabledImagesLinker*>(Dest)) {
    dest->SetImageList(image_list_);
    dest->SetDisabledImageList(disabled_image_list_);
    return;
  }
  TCollectionItem::AssignTo(Dest);
}

static std::string ListName(const TCustomImageList* list) { return list ? list->Name() : "None"; }

// A pair with only its normal list set to ImageList1 reads "ImageList1-None"; a fresh pair reads
// "None-None".
std::string TKelvDisabledImagesLinker::GetDisplayName() const {
  return ListName(image_list_) + "-" + ListName(disabled_image_list_);
}

// ---------------------------------------------------------------------------
// TKelvDisabledImages

VCL_IMPLEMENT_CLASS(TKelvDisabledImages,
                    (TClassBuilder<TKelvDisabledImages, TOwnedCollection>("TKelvDisabledImages").Build()))

TKelvDisabledImages::TKelvDisabledImages(TKelvMenu* AOwner)
    : TOwnedCollection(AOwner, TKelvDisabledImagesLinker::StaticClass()) {}

// The unchecked cast relies on the item class handed to TOwnedCollection in the constructor, which
// makes the entries TKelvDisabledImagesLinker objects.
TKelvDisabledImagesLinker* TKelvDisabledImages::GetLinker(int Index) const {
  return static_cast<TKelvDisabledImagesLinker*>(Items(Index));
}

// ---------------------------------------------------------------------------
// TKelvMenu: published properties in saving order

VCL_IMPLEMENT_CLASS(
    TKelvMenu,
    (TClassBuilder<TKelvMenu, TComponent>("TKelvMenu")
         .Color("BackColor", &TKelvMenu::BackColor, &TKelvMenu::SetBackColor, &TKelvMenu::IsColorStored)
         .Color("ImageBackColor", &TKelvMenu::ImageBackColor, &TKelvMenu::SetImageBackColor,
                &TKelvMenu::IsColorStored)
         .Color("LineColor", &TKelvMenu::LineColor, &TKelvMenu::SetLineColor, &TKelvMenu::IsColorStored)
         .Color("TextColor", &TKelvMenu::TextColor, &TKelvMenu::SetTextColor, &TKelvMenu::IsColorStored)
         .Color("DisableTextColor", &TKelvMenu::DisableTextColor, &TKelvMenu::SetDisableTextColor,
                &TKelvMenu::IsColorStored)
         .Color("ShadowColor", &TKelvMenu::ShadowColor, &TKelvMenu::SetShadowColor, &TKelvMenu::IsColorStored)
         .Color("CheckColor", &TKelvMenu::CheckColor, &TKelvMenu::SetCheckColor, &TKelvMenu::IsColorStored)
         .Color("SelectedBackColor", &TKelvMenu::SelectedBackColor, &TKelvMenu::SetSelectedBackColor,
                &TKelvMenu::IsColorStored)
         .Color("SelectedBorderColor", &TKelvMenu::SelectedBorderColor, &TKelvMenu::SetSelectedBorderColor,
                &TKelvMenu::IsColorStored)
         .Color("SelectedTextColor", &TKelvMenu::SelectedTextColor, &TKelvMenu::SetSelectedTextColor,
                &TKelvMenu::IsColorStored)
         .Color("SelectedCheckColor", &TKelvMenu::SelectedCheckColor, &TKelvMenu::SetSelectedCheckColor,
                &TKelvMenu::IsColorStored)
         .Color("MenuBarColor", &TKelvMenu::MenuBarColor, &TKelvMenu::SetMenuBarColor, &TKelvMenu::IsColorStored)
         .Enum("SelectionShape", &TKelvMenu::SelectionShape, &TKelvMenu::SetSelectionShape,
               KelvMenuSelectedShapeInfo, ssRoundRect)
         .Integer("CurvatureX", &TKelvMenu::CurvatureX, &TKelvMenu::SetCurvatureX, kDefaultCurvature)
         .Integer("CurvatureY", &TKelvMenu::CurvatureY, &TKelvMenu::SetCurvatureY, kDefaultCurvature)
         .Integer("ShadowPosX", &TKelvMenu::ShadowPosX, &TKelvMenu::SetShadowPosX, kDefaultShadowPos)
         .Integer("ShadowPosY", &TKelvMenu::ShadowPosY, &TKelvMenu::SetShadowPosY, kDefaultShadowPos)
         .Object("Font", &TKelvMenu::Font)
         .Bool("ShowImageShadow", &TKelvMenu::ShowImageShadow, &TKelvMenu::SetShowImageShadow, true)
         .String("Homepage", &TKelvMenu::GetHomepage, &TKelvMenu::SetHomepage, &TKelvMenu::IsHomepageStored)
         .Collection("DisabledImages", &TKelvMenu::DisabledImages)
         .Enum("ColorScheme", &TKelvMenu::ColorScheme, &TKelvMenu::SetColorScheme, KelvMenuColorSchemeInfo,
               csWindows)
         .Bool("RTLReading", &TKelvMenu::RTLReading, &TKelvMenu::SetRTLReading, false)
         .Integer("ShadowAlpha", &TKelvMenu::ShadowAlpha, &TKelvMenu::SetShadowAlpha, kDefaultShadowAlpha, 0, 255)
         .Bool("CustomCheckMark", &TKelvMenu::CustomCheckMark, &TKelvMenu::SetCustomCheckMark, false)
         .Integer("ImagePosX", &TKelvMenu::ImagePosX, &TKelvMenu::SetImagePosX, kDefaultImagePos)
         .Integer("ImagePosY", &TKelvMenu::ImagePosY, &TKelvMenu::SetImagePosY, kDefaultImagePos)
         .Bool("CenterImageX", &TKelvMenu::CenterImageX, &TKelvMenu::SetCenterImageX, true)
         .Bool("CenterImageY", &TKelvMenu::CenterImageY, &TKelvMenu::SetCenterImageY, true)
         .Enum("SelectedDrawingStyle", &TKelvMenu::SelectedDrawingStyle, &TKelvMenu::SetSelectedDrawingStyle,
               DrawingStyleInfo, dsSelected)
         .Event("OnDrawCheckMark", &TKelvMenu::OnDrawCheckMark, &TKelvMenu::SetOnDrawCheckMark)
         .Event("OnMeasureImageBack", &TKelvMenu::OnMeasureImageBack, &TKelvMenu::SetOnMeasureImageBack)
         .Build()))

TKelvMenu::TKelvMenu(TComponent* AOwner) : TComponent(AOwner) {
  selection_shape_ = ssRoundRect;
  curvature_x_ = kDefaultCurvature;
  curvature_y_ = kDefaultCurvature;
  font_ = new TFont();
  font_->SetName(kFontName);
  show_image_shadow_ = true;
  shadow_pos_x_ = kDefaultShadowPos;
  shadow_pos_y_ = kDefaultShadowPos;
  // Passing this as the owner is what lets OwningMenu find the way back from a pair to the
  // component.
  disabled_images_ = new TKelvDisabledImages(this);
  rtl_reading_ = false;
  shadow_alpha_ = kDefaultShadowAlpha;
  on_draw_check_mark_ = {};
  on_measure_image_back_ = {};
  custom_check_mark_ = false;
  // Stored directly so that the scheme setter below really applies csWindows.
  color_scheme_ = csCustom;
  image_pos_x_ = kDefaultImagePos;
  image_pos_y_ = kDefaultImagePos;
  center_image_x_ = true;
  center_image_y_ = true;
  selected_drawing_style_ = dsSelected;
  SetColorScheme(csWindows);
}

TKelvMenu::~TKelvMenu() {
  // Finds an empty list when BeforeDestruction has already run, and then does nothing. It has to
  // come before the members go, as it walks hooked_items_.
  DetachMenuItems();
  font_->Free();
  disabled_images_->Free();
}

// ---------------------------------------------------------------------------
// Colours and schemes

void TKelvMenu::StoreColor(TColor& storage, TColor Value) {
  // An equal value leaves the scheme alone: under csBlue, whose text colour is 0, writing 0 to
  // TextColor keeps csBlue, while writing clWhite turns it into csCustom. Loading relies on this
  // too: colours are saved only for csCustom, and they precede ColorScheme in the saving order.
  if (storage == Value) return;
  storage = Value;
  color_scheme_ = csCustom;
}

void TKelvMenu::SetBackColor(TColor Value) { StoreColor(back_color_, Value); }
void TKelvMenu::SetImageBackColor(TColor Value) { StoreColor(image_back_color_, Value); }
void TKelvMenu::SetLineColor(TColor Value) { StoreColor(line_color_, Value); }
void TKelvMenu::SetTextColor(TColor Value) { StoreColor(text_color_, Value); }
void TKelvMenu::SetDisableTextColor(TColor Value) { StoreColor(disable_text_color_, Value); }
void TKelvMenu::SetShadowColor(TColor Value) { StoreColor(shadow_color_, Value); }
void TKelvMenu::SetCheckColor(TColor Value) { StoreColor(check_color_, Value); }
void TKelvMenu::SetMenuBarColor(TColor Value) { StoreColor(menu_bar_color_, Value); }
void TKelvMenu::SetSelectedBackColor(TColor Value) { StoreColor(selected_back_color_, Value); }
void TKelvMenu::SetSelectedBorderColor(TColor Value) { StoreColor(selected_border_color_, Value); }
void TKelvMenu::SetSelectedTextColor(TColor Value) { StoreColor(selected_text_color_, Value); }
void TKelvMenu::SetSelectedCheckColor(TColor Value) { StoreColor(selected_check_color_, Value); }

void TKelvMenu::SetColorScheme(TKelvMenuColorScheme Value) {
  // Choosing the current scheme again changes nothing, so the constructor has to start from a
  // different value to get its colours filled in.
  if (Value == color_scheme_) return;
  // Checked before anything is stored: a value no reader accepts must never reach a saved form.
  if (Value > csCustom)
    throw ERangeError(Format(SOutOfRange, {std::to_string(static_cast<int>(Value)), KelvMenuColorSchemeInfo.TypeName}));
  color_scheme_ = Value;
  // Switching to csCustom keeps the colours of the previous scheme as the starting point, and from
  // then on they are saved one by one.
  if (Value == csCustom) return;
  // The enumerator is the row index: csWindows is 0 and csRed is 9, the last of the ten rows.
  // csCustom, 10, has already returned above.
  const TSchemeColors& row = kSchemes.at(Value);
  // The fields are written directly because the colour setters would go through StoreColor and
  // turn the scheme just stored into csCustom at the first differing colour.
  back_color_ = row.Back;
  menu_bar_color_ = row.MenuBar;
  image_back_color_ = row.ImageBack;
  selected_back_color_ = row.SelectedBack;
  selected_border_color_ = row.SelectedBorder;
  line_color_ = row.Line;
  disable_text_color_ = row.DisableText;
  text_color_ = row.Text;
  selected_text_color_ = row.SelectedText;
  shadow_color_ = row.Shadow;
  check_color_ = row.Check;
  selected_check_color_ = row.SelectedCheck;
}

// ---------------------------------------------------------------------------
// Font, home page, pairs

void TKelvMenu::SetFont(TFont* Value) { font_->Assign(Value); }

std::string TKelvMenu::GetHomepage() const { return kHomepage; }

// Drops whatever it is given, so a form that carries a Homepage value still loads and the getter
// keeps returning the constant.
void TKelvMenu::SetHomepage(const std::string& /*Value*/) {}

bool TKelvMenu::IsHomepageStored() const { return false; }

void TKelvMenu::SetDisabledImages(TKelvDisabledImages* Value) {
  // The VCL's collection assignment empties the target before copying, so assigning the collection
  // to itself would lose the pairs.
  if (Value != disabled_images_) disabled_images_->Assign(Value);
}

TCustomImageList* TKelvMenu::GetDisabledImageList(TCustomImageList* List) const {
  // Without this test a pair whose normal list is not set yet would match a menu that has no image
  // list, and its disabled list would be returned.
  if (!List) return nullptr;
  for (int i = 0; i < disabled_images_->Count(); ++i) {
    const TKelvDisabledImagesLinker* pair = disabled_images_->GetLinker(i);
    // The first match ends the search even if its disabled list is unset: with pairs (A, none) and
    // (A, B), looking up A gives nullptr, not B.
    if (pair->ImageList() == List) return pair->DisabledImageList();
  }
  return nullptr;
}

void TKelvMenu::WatchImageList(TCustomImageList* List) {
  // Lists may live on another form or data module, whose components do not report to this one by
  // themselves; the free notification brings their removal here. Clearing a pair passes nullptr,
  // which needs no link.
  if (List) List->FreeNotification(this);
}

void TKelvMenu::Notification(TComponent* AComponent, TOperation Operation) {
  // Has to run first: the base class cuts the notice link to the removed component, and
  // ForgetOrKeepWatching may tie it again below. In the reverse order the new link would be cut at
  // once.
  TComponent::Notification(AComponent, Operation);
  // Pairs hold image lists alone, so the address decides. The class is not
  // asked: a list deleted without Free is no longer one when the notice comes.
  if (Operation != opRemove || !AComponent) return;
  // The loop does not stop at a match, since one list may be named by several pairs, and by both
  // sides of the same pair.
  for (int i = 0; i < disabled_images_->Count(); ++i) {
    TKelvDisabledImagesLinker* pair = disabled_images_->GetLinker(i);
    if (pair->ImageList() == AComponent) pair->SetImageList(nullptr);
    if (pair->DisabledImageList() == AComponent) pair->SetDisabledImageList(nullptr);
  }
  ForgetOrKeepWatching(AComponent);
}

// A hooked item is forgotten only when it is destroyed. One that merely left
// its owner stays in its menu with this component's handlers: it is let go of
// later all the same, and the destruction notice link that the removal cut is
// tied again.
void TKelvMenu::ForgetOrKeepWatching(TComponent* AComponent) {
  // Compares addresses only, so a component already partly destroyed is never cast. Each item is
  // recorded at most once, so one erase removes it completely.
  const auto hooked = std::ranges::find(hooked_items_, AComponent);
  if (hooked == hooked_items_.end()) return;
  if (AComponent->ComponentState() & csDestroying)
    hooked_items_.erase(hooked);
  else
    AComponent->FreeNotification(this);
}

// ---------------------------------------------------------------------------
// Attaching to the owner's menu items

void TKelvMenu::AttachMenuItems() {
  TComponent* owner = Owner();
  if (!owner) return;
  // Only components of the same owner are visited. Items created later, or owned by something
  // else, are not hooked until a further call finds them among the owner's components.
  const int count = owner->ComponentCount();
  for (int i = 0; i < count; ++i) {
    auto* item = dynamic_cast<TMenuItem*>(owner->Components(i));
    if (!item) continue;
    TMenu* menu = item->GetParentMenu();
    // An item outside any menu, or in a menu without OwnerDraw, is passed over; turning OwnerDraw
    // on afterwards needs another call.
    if (!menu || !menu->OwnerDraw()) continue;
    // The draw handler replaces whatever the item had, while a measure handler already present is
    // kept. On a repeated call that handler may be this component's own, and it simply stays.
    item->SetOnDrawItem(TMenuDrawItemEvent::Bind(this, &TKelvMenu::DrawMenuItem, "DrawMenuItem"));
    if (!item->OnMeasureItem().Assigned())
      item->SetOnMeasureItem(TMenuMeasureItemEvent::Bind(this, &TKelvMenu::MeasureMenuItem, "MeasureMenuItem"));
    // Makes repeated calls harmless: the handlers are set again, but the item gets no second entry
    // in hooked_items_.
    if (std::ranges::find(hooked_items_, item) == hooked_items_.end()) {
      hooked_items_.push_back(item);
      // An item can be freed before this component; without the notice its address would stay in
      // hooked_items_ and DetachMenuItems would use it after it is gone.
      item->FreeNotification(this);
    }
  }
}

void TKelvMenu::BeforeDestruction() {
  // The handlers come off before the base class begins its part of the destruction, while this
  // component is still whole.
  DetachMenuItems();
  TComponent::BeforeDestruction();
}

// Items whose handlers other code has replaced since keep them.
void TKelvMenu::DetachMenuItems() {
  for (TMenuItem* item : hooked_items_) {
    // The handler's target object is compared, and each event on its own: an item that kept its
    // own measure handler loses only the draw handler installed here.
    if (item->OnDrawItem().Data() == this) item->SetOnDrawItem({});
    if (item->OnMeasureItem().Data() == this) item->SetOnMeasureItem({});
  }
  // Emptying the list makes a second call do nothing, which matters as both BeforeDestruction and
  // the destructor call this.
  hooked_items_.clear();
}
