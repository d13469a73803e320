/*
 * Holds a menu as a tree of TMenuItem objects under one hidden root item per TMenu, and turns
 * keyboard shortcuts into text and back. A change to an item climbs the parent links to the root,
 * whose menu_ leads to TMenu::Changed, and that tells the registered listeners whether a repaint
 * or a rebuild is due. Insert and Delete are the two places that link and unlink items, so the
 * checks that keep the tree sound sit there. Settings an item leaves open, such as its image list
 * and automatic flags, are looked up through its ancestors and then in the menu. Measuring offers
 * a preset size on a canvas the caller has prepared and then lets the item's event change it.
 */
#include "vcl/Menus.h"

#include <algorithm>
#include <array>
#include <climits>

const TEnumInfo BiDiModeInfo{"TBiDiMode",
                             {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"}};
const TEnumInfo MenuAutoFlagInfo{"TMenuAutoFlag", {"maAutomatic", "maManual"}};
const TEnumInfo MenuItemAutoFlagInfo{"TMenuItemAutoFlag", {"maAutomatic", "maManual", "maParent"}};

// ---------------------------------------------------------------------------
// Keyboard shortcuts

namespace {

// One entry for each value kKeyMask can leave (0 to 255), so a masked shortcut indexes the table
// without a range check.
constexpr int kKeyCodes = 256;
constexpr TShortCut kKeyMask = 0x00FF;

// Writing and parsing both use this table, so a prefix that ShortCutToText puts out is one that
// TextToShortCut takes back.
struct TModifierName {
  TShortCut Flag;
  std::string_view Prefix;
};
// In the order the display text lists them.
constexpr std::array<TModifierName, 3> kModifiers{{{scShift, "Shift+"}, {scCtrl, "Ctrl+"}, {scAlt, "Alt+"}}};

// The name of every virtual key that has one; the others stay empty. The
// punctuation keys carry the characters of the US keyboard layout.
const std::array<std::string, kKeyCodes>& KeyNames() {
  // Built on the first call and shared afterwards; callers hold references into it, so it must
  // stay unchanged.
  static const std::array<std::string, kKeyCodes> names = [] {
    std::array<std::string, kKeyCodes> n;
    const std::pair<int, const char*> named[] = {
        {0x08, "BkSp"},     {0x09, "Tab"},         {0x0D, "Enter"},     {0x13, "Pause"},  {0x14, "Caps Lock"},
        {0x1B, "Esc"},      {0x20, "Space"},       {0x21, "PgUp"},      {0x22, "PgDn"},   {0x23, "End"},
        {0x24, "Home"},     {0x25, "Left"},        {0x26, "Up"},        {0x27, "Right"},  {0x28, "Down"},
        {0x2C, "PrtSc"},    {0x2D, "Ins"},         {0x2E, "Del"},       {0x6A, "Num *"},  {0x6B, "Num +"},
        {0x6D, "Num -"},    {0x6E, "Num Del"},     {0x6F, "Num /"},     {0x90, "Num Lock"}, {0x91, "Scroll Lock"},
        {0xBA, ";"},        {0xBB, "="},           {0xBC, ","},         {0xBD, "-"},      {0xBE, "."},
        {0xBF, "/"},        {0xC0, "`"},           {0xDB, "["},         {0xDC, "\\"},     {0xDD, "]"},
        {0xDE, "'"}};
    for (const auto& [code, name] : named) n[code] = name;
    // Digit 5 becomes "5" at 0x35 and "Num 5" at 0x65, so the two key blocks stay distinct when
    // text is parsed.
    for (int digit = 0; digit <= 9; ++digit) {
      n[0x30 + digit] = std::string(1, static_cast<char>('0' + digit));
      n[0x60 + digit] = "Num " + std::to_string(digit);
    }
    for (int letter = 0; letter < 26; ++letter) n[0x41 + letter] = std::string(1, static_cast<char>('A' + letter));
    // F1 lands on 0x70 and F24 on 0x87, which stays clear of Num Lock at 0x90.
    for (int f = 1; f <= 24; ++f) n[0x70 + f - 1] = "F" + std::to_string(f);
    return n;
  }();
  return names;
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

}  // namespace

// Joins the prefixes of the flags that are set and the key's name: scShift, scCtrl and 0x70
// together give "Shift+Ctrl+F1". A key without a name gives an empty text even when modifiers are
// set, so no lone "Ctrl+" is shown.
std::string ShortCutToText(TShortCut ShortCut) {
  const std::string& key = KeyNames()[ShortCut & kKeyMask];
  if (key.empty()) return "";
  std::string text;
  for (const TModifierName& m : kModifiers)
    if (ShortCut & m.Flag) text += m.Prefix;
  return text + key;
}

// Takes modifier prefixes off the front until a whole pass finds none, so they may come in an
// order other than the display's. For "Ctrl+Shift+F5" the first pass removes "Ctrl+", the second
// "Shift+", the third nothing, and "F5" is found at 0x74. Text that names no key gives scNone, and
// modifiers already read are dropped with it.
TShortCut TextToShortCut(std::string_view Text) {
  TShortCut modifiers = scNone;
  for (bool found = true; found;) {
    found = false;
    for (const TModifierName& m : kModifiers) {
      if (!StartsWithText(Text, m.Prefix)) continue;
      modifiers |= m.Flag;
      Text.remove_prefix(m.Prefix.size());
      found = true;
    }
  }
  const auto& names = KeyNames();
  // Codes without a name are skipped, as the nothing left of "Ctrl+" would otherwise match the
  // first of them.
  for (int code = 0; code < kKeyCodes; ++code)
    if (!names[code].empty() && SameText(names[code], Text)) return static_cast<TShortCut>(modifiers | code);
  return scNone;
}

// "&File" becomes "File" and "Save && E&xit" becomes "Save & Exit".
std::string StripHotkey(std::string_view Caption) {
  std::string shown;
  shown.reserve(Caption.size());
  for (size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == '&') ++i;  // the marker goes; of "&&" the second stays
    // A lone marker at the very end moves i past the text; this check drops it without reading
    // beyond the end.
    if (i < Caption.size()) shown += Caption[i];
  }
  return shown;
}

// ---------------------------------------------------------------------------
// Right-to-left support

namespace {
bool right_to_left_supported = true;
}

bool RightToLeftSupported() { return right_to_left_supported; }
// Menus are not told of the change: IsRightToLeft reads the flag afresh at each call.
void SetRightToLeftSupported(bool Value) { right_to_left_supported = Value; }

// ---------------------------------------------------------------------------
// TMenuItem: published properties in saving order

VCL_IMPLEMENT_CLASS(
    TMenuItem,
    (TClassBuilder<TMenuItem, TComponent>("TMenuItem")
         .Enum("AutoHotkeys", &TMenuItem::AutoHotkeys, &TMenuItem::SetAutoHotkeys, MenuItemAutoFlagInfo, maParent)
         .Enum("AutoLineReduction", &TMenuItem::AutoLineReduction, &TMenuItem::SetAutoLineReduction,
               MenuItemAutoFlagInfo, maParent)
         .Object("Bitmap", &TMenuItem::Bitmap, &TMenuItem::IsBitmapStored)
         .String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
         .Bool("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false)
         .Component<TCustomImageList>("SubMenuImages", &TMenuItem::SubMenuImages, &TMenuItem::SetSubMenuImages)
         .Bool("Default", &TMenuItem::Default, &TMenuItem::SetDefault, false)
         .Bool("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true)
         .Integer("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex, 0, 0, UINT8_MAX)
         .Integer("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex, -1)
         .Bool("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem, false)
         .Integer("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut, scNone, 0, UINT16_MAX)
         .Event("OnClick", &TMenuItem::OnClick, &TMenuItem::SetOnClick)
         .Event("OnDrawItem", &TMenuItem::OnDrawItem, &TMenuItem::SetOnDrawItem)
         .Event("OnMeasureItem", &TMenuItem::OnMeasureItem, &TMenuItem::SetOnMeasureItem)
         .Build()))

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// An item frees its subitems whoever their Owner is. The loop ends because each subitem's own
// destructor takes it out of items_ through Remove.
TMenuItem::~TMenuItem() {
  // Leaving first, so that the subitems going below are no news to the menu.
  if (parent_) parent_->Remove(this);
  while (!items_.empty()) items_.back()->Free();
}

// Setting the value a property already has tells nobody, so setters can be called freely without
// causing repaints.
template <class V>
void TMenuItem::Store(V& storage, V Value) {
  if (storage == Value) return;
  storage = Value;
  Changed(false);
}

// An item that is not yet in a menu has nobody to tell. The root is reported as nullptr, the same
// source the menu gives for changes of its own, so listeners never meet the hidden item.
void TMenuItem::Changed(bool Rebuild) {
  if (TMenu* menu = GetParentMenu()) menu->Changed(IsRoot() ? nullptr : this, Rebuild);
}

void TMenuItem::SetCaption(const std::string& Value) { Store(caption_, Value); }
void TMenuItem::SetShortCut(TShortCut Value) { Store(shortcut_, Value); }
void TMenuItem::SetImageIndex(int Value) { Store(image_index_, Value); }
void TMenuItem::SetEnabled(bool Value) { Store(enabled_, Value); }
void TMenuItem::SetDefault(bool Value) { Store(default_, Value); }
void TMenuItem::SetAutoHotkeys(TMenuItemAutoFlag Value) { Store(auto_hotkeys_, Value); }
void TMenuItem::SetAutoLineReduction(TMenuItemAutoFlag Value) { Store(auto_line_reduction_, Value); }

// Created when first asked for, so callers get an object even for an item without a picture.
// IsBitmapStored looks at bitmap_ directly so that saving does not create one.
TBitmap* TMenuItem::Bitmap() const {
  if (!bitmap_) bitmap_.reset(new TBitmap());
  return bitmap_.get();
}

void TMenuItem::SetBitmap(TBitmap* Value) {
  Bitmap()->Assign(Value);
  Changed(false);
}

bool TMenuItem::IsBitmapStored() const { return bitmap_ && !bitmap_->Empty(); }

void TMenuItem::SetSubMenuImages(TCustomImageList* Value) {
  // The list belongs to someone else: asking for its notification lets Notification drop the
  // pointer before it dangles.
  if (Value) Value->FreeNotification(this);
  Store(sub_menu_images_, Value);
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // The comparison matters because a list replaced earlier may still report its end here, and that
  // must not clear the current one.
  if (Operation == opRemove && AComponent == sub_menu_images_) SetSubMenuImages(nullptr);
}

// ---------------------------------------------------------------------------
// Radio groups and group indexes

void TMenuItem::SetChecked(bool Value) {
  if (checked_ == Value) return;
  checked_ = Value;
  // checked_ is already set here, so a listener told about a sibling going off finds the new item
  // checked. The siblings are set to false, which does not lead back into this branch, so the
  // calls end after one level.
  if (checked_ && radio_item_) TurnSiblingsOff();
  Changed(false);
}

void TMenuItem::SetRadioItem(bool Value) {
  if (radio_item_ == Value) return;
  radio_item_ = Value;
  // An item that was checked before it became a radio item claims its group now, as SetChecked
  // would have done.
  if (checked_ && radio_item_) TurnSiblingsOff();
  Changed(false);
}

void TMenuItem::SetGroupIndex(uint8_t Value) {
  if (group_index_ == Value) return;
  // Checked before the value is stored, so a refused index leaves the item as it was. After
  // siblings with indexes 1 and 2, the value 1 throws because 2 is greater, while 2 is accepted.
  if (parent_) parent_->VerifyGroupIndex(parent_->IndexOf(this), Value);
  group_index_ = Value;
  if (checked_ && radio_item_) TurnSiblingsOff();
  Changed(false);
}

void TMenuItem::Loaded() {
  TComponent::Loaded();
  // Makes up for the check that Insert skips while an item is being read, now that its group index
  // is known.
  if (parent_) parent_->VerifyGroupIndex(parent_->IndexOf(this), group_index_);
}

// The groups of a menu run in order: no subitem before Position may have a higher group index.
void TMenuItem::VerifyGroupIndex(int Position, uint8_t Value) const {
  // Equal indexes pass, since they form one group. With Position equal to Count, as when
  // appending, all subitems are compared.
  for (int i = 0; i < Position; ++i)
    if (items_[static_cast<size_t>(i)]->group_index_ > Value) throw EMenuError(SGroupIndexTooLow);
}

// A radio group is made of the radio items with the same group index under the same parent; plain
// checked items and other submenus are left alone.
void TMenuItem::TurnSiblingsOff() {
  if (!parent_) return;
  for (TMenuItem* sibling : parent_->items_)
    if (sibling != this && sibling->radio_item_ && sibling->group_index_ == group_index_)
      sibling->SetChecked(false);
}

// ---------------------------------------------------------------------------
// The tree

TMenuItem* TMenuItem::Items(int Index) const {
  // Delete relies on this exception to stop a bad index before it reaches erase.
  if (Index < 0 || Index >= Count()) throw EListError(Format(SListIndexError, {std::to_string(Index)}));
  return items_[static_cast<size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

// All checks come before the first change, so an exception leaves both the tree and Item
// untouched. Index may equal Count, which appends.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (!Item) throw EMenuError(SMenuItemNil);
  // An item has one place at a time: it must be removed from its parent before it goes elsewhere,
  // and a menu's root can never become a subitem.
  if (Item->parent_ || Item->IsRoot()) throw EMenuError(SMenuInserted);
  // A detached item has no parent and passes the check above, yet this item may lie somewhere
  // below it. Linking them would close a ring, and the walks up the parent links, as in
  // GetParentMenu, would never end.
  if (LiesWithin(Item)) throw EMenuError(SMenuInItself);
  if (Index < 0 || Index > Count()) throw EMenuError(SMenuIndexError);
  // An item being read joins its parent before its group index is read: Loaded checks it.
  if (!(Item->ComponentState() & csLoading)) VerifyGroupIndex(Index, Item->group_index_);
  items_.insert(items_.begin() + Index, Item);
  // Both directions are linked before Changed, so listeners that walk the tree find it consistent.
  Item->parent_ = this;
  Changed(true);
}

// Only unlinks the item and does not free it; it can then be inserted elsewhere. The change is
// reported by this parent, since the item no longer leads to a menu.
void TMenuItem::Delete(int Index) {
  TMenuItem* item = Items(Index);
  items_.erase(items_.begin() + Index);
  item->parent_ = nullptr;
  Changed(true);
}

void TMenuItem::Remove(TMenuItem* Item) {
  const int index = IndexOf(Item);
  if (index < 0) throw EMenuError(SMenuNotFound);
  Delete(index);
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  const auto found = std::find(items_.begin(), items_.end(), Item);
  return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

// An item counts as lying within itself, so Insert also refuses to add an item to itself.
bool TMenuItem::LiesWithin(const TMenuItem* Item) const {
  for (const TMenuItem* item = this; item; item = item->parent_)
    if (item == Item) return true;
  return false;
}

// The TMenu constructor sets menu_ on its root item, so the topmost item tells the menu; for a
// detached branch the result is nullptr.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* top = this;
  while (top->parent_) top = top->parent_;
  return top->menu_;
}

// Starts at the parent because an item's own SubMenuImages serve its subitems, not itself. The
// nearest list wins, then the menu's Images; nullptr means there is none.
TCustomImageList* TMenuItem::GetImageList() const {
  for (const TMenuItem* item = parent_; item; item = item->parent_)
    if (item->sub_menu_images_) return item->sub_menu_images_;
  const TMenu* menu = GetParentMenu();
  return menu ? menu->Images() : nullptr;
}

bool TMenuItem::IsLine() const { return caption_ == "-"; }

// True for items directly under the root of a menu built with BarMenu; the parent is tested first
// because a detached item has none. PresetSize chooses its layout by this.
bool TMenuItem::IsMenuBarItem() const { return parent_ && parent_->IsRoot() && parent_->menu_->bar_menu_; }

// The nearest item from this one upwards that says something other than maParent decides; if all
// defer, the menu's flag does, and without a menu the answer is automatic. The member pointers let
// both automatic flags share this walk.
bool TMenuItem::ResolveAutoFlag(TMenuItemAutoFlag TMenuItem::*Flag, TMenuAutoFlag (TMenu::*MenuFlag)() const) const {
  for (const TMenuItem* item = this; item; item = item->parent_)
    if (item->*Flag != maParent) return item->*Flag == maAutomatic;
  const TMenu* menu = GetParentMenu();
  return !menu || (menu->*MenuFlag)() != maManual;
}

bool TMenuItem::IsAutoHotkeys() const { return ResolveAutoFlag(&TMenuItem::auto_hotkeys_, &TMenu::AutoHotkeys); }

bool TMenuItem::IsAutoLineReduction() const {
  return ResolveAutoFlag(&TMenuItem::auto_line_reduction_, &TMenu::AutoLineReduction);
}

// ---------------------------------------------------------------------------
// Events

void TMenuItem::Click() {
  // Only the item's own flag counts here; a disabled ancestor does not stop the event.
  if (enabled_) on_click_(this);
}

namespace {

// The preset size of an item follows the menu font the host puts on the canvas.
constexpr int kSeparatorHeight = 9;      // a thin line with room above and below
constexpr int kItemVerticalPadding = 6;  // split evenly above and below the text line
constexpr int kBarItemPadding = 6;       // either side of a menu-bar caption
constexpr int kItemTextMargin = 8;       // after the check column and after the text
constexpr int kShortCutGap = 24;         // between the caption and the shortcut text

}  // namespace

// A separator asks for no width and a thin line's height. A menu-bar item is its
// caption with padding either side. A drop-down item is a square column for the
// check mark or image (as wide as the item is high), the caption, the shortcut
// text after a gap, and a margin after each of the column and the text. Text
// items are one line of the canvas font plus padding high.
void TMenuItem::PresetSize(TCanvas* ACanvas, int& Width, int& Height) const {
  if (IsLine()) {
    Width = 0;
    Height = kSeparatorHeight;
    return;
  }
  const std::string shown = StripHotkey(caption_);
  // Sums are kept in 64 bits so that the padding cannot overflow an int before Saturate32 brings
  // the results back.
  const int64_t height = int64_t{ACanvas->TextHeight(shown)} + kItemVerticalPadding;
  int64_t width = ACanvas->TextWidth(shown);
  if (IsMenuBarItem()) {
    width += 2 * kBarItemPadding;
  } else {
    // The height stands in for the square check column. With text 16 high and 50 wide and a
    // shortcut text 40 wide, the height is 22 and the width 50 + 22 + 16 + 24 + 40 = 152; the same
    // caption on a menu bar is 50 + 12 = 62 wide.
    width += height + 2 * kItemTextMargin;
    if (shortcut_ != scNone) width += kShortCutGap + ACanvas->TextWidth(ShortCutToText(shortcut_));
  }
  Width = Saturate32(width);
  Height = Saturate32(height);
}

// What Width and Height held before is overwritten by the preset size, which the event then
// receives and may change. The canvas must already carry the item's font, as
// TMenuProxyStyle::MeasuredSize arranges, because the preset comes from its text metrics.
void TMenuItem::MeasureItem(TCanvas* ACanvas, int& Width, int& Height) {
  if (!ACanvas) throw EInvalidOperation("A menu item is measured on a canvas");
  PresetSize(ACanvas, Width, Height);
  on_measure_item_(this, ACanvas, Width, Height);
}

// Draws nothing by itself, so callers look at OnDrawItem first, as TMenuProxyStyle::PaintItem
// does, and leave items without a handler to the base style.
void TMenuItem::DrawItem(TCanvas* ACanvas, TRect ARect, bool Selected) {
  on_draw_item_(this, ACanvas, ARect, Selected);
}

// ---------------------------------------------------------------------------
// Nesting in form descriptions

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // A copy, so that Proc may add or remove subitems without upsetting the loop. Items owned by
  // something other than Root are passed over.
  const std::vector<TMenuItem*> items = items_;
  for (TMenuItem* item : items)
    if (item->Owner() == Root) Proc(item);
}

// A top-level item names the menu as its parent, which keeps the ownerless root out of form
// descriptions; SetParentComponent maps the menu back to its root.
TComponent* TMenuItem::GetParentComponent() const {
  if (parent_ && parent_->IsRoot()) return parent_->menu_;
  return parent_;
}

void TMenuItem::SetParentComponent(TComponent* AParent) {
  TMenuItem* target = nullptr;
  if (auto* menu = dynamic_cast<TMenu*>(AParent))
    target = menu->Items();
  else
    target = dynamic_cast<TMenuItem*>(AParent);
  // A parent that is neither a menu nor an item is ignored, and staying under the same parent
  // changes neither the order nor tells anyone.
  if (!target || target == parent_) return;
  // Has to come first, since Insert refuses an item that still has a parent.
  if (parent_) parent_->Remove(this);
  target->Add(this);
}

// ---------------------------------------------------------------------------
// TMenu

VCL_IMPLEMENT_CLASS(TMenu,
                    (TClassBuilder<TMenu, TComponent>("TMenu")
                         .Component<TCustomImageList>("Images", &TMenu::Images, &TMenu::SetImages)
                         .Bool("OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw, false)
                         .Enum("BiDiMode", &TMenu::BiDiMode, &TMenu::SetBiDiMode, BiDiModeInfo, bdLeftToRight)
                         .Enum("AutoHotkeys", &TMenu::AutoHotkeys, &TMenu::SetAutoHotkeys, MenuAutoFlagInfo,
                               maAutomatic)
                         .Enum("AutoLineReduction", &TMenu::AutoLineReduction, &TMenu::SetAutoLineReduction,
                               MenuAutoFlagInfo, maAutomatic)
                         .Build()))
VCL_IMPLEMENT_CLASS(TMainMenu, (TClassBuilder<TMainMenu, TMenu>("TMainMenu").Build()))
VCL_IMPLEMENT_CLASS(TPopupMenu, (TClassBuilder<TPopupMenu, TMenu>("TPopupMenu").Build()))

TMenu::TMenu(TComponent* AOwner) : TMenu(AOwner, false) {}

// The root has no owner: the menu holds it in items_ and frees it in the destructor. Setting menu_
// makes it the root, the point where every walk up from an item ends.
TMenu::TMenu(TComponent* AOwner, bool BarMenu)
    : TComponent(AOwner), items_(new TMenuItem(nullptr)), bar_menu_(BarMenu) {
  items_->menu_ = this;
}

TMenu::~TMenu() {
  // The windows that show the menu let go of it while it is whole.
  TComponent::BeforeDestruction();
  // The items go while the menu is whole, and nobody hears of it any more.
  change_listeners_.clear();
  items_.reset();
}

// Like the item's Store, but reports nullptr as the source, meaning the menu as a whole.
template <class V>
void TMenu::Store(V& storage, V Value, bool Rebuild) {
  if (storage == Value) return;
  storage = Value;
  Changed(nullptr, Rebuild);
}

// New images leave the structure as it is, so no rebuild is asked for; the setters below ask for
// one.
void TMenu::SetImages(TCustomImageList* Value) {
  if (Value) Value->FreeNotification(this);
  Store(images_, Value, false);
}
void TMenu::SetOwnerDraw(bool Value) { Store(owner_draw_, Value, true); }
void TMenu::SetBiDiMode(TBiDiMode Value) { Store(bidi_mode_, Value, true); }
void TMenu::SetAutoHotkeys(TMenuAutoFlag Value) { Store(auto_hotkeys_, Value, true); }
void TMenu::SetAutoLineReduction(TMenuAutoFlag Value) { Store(auto_line_reduction_, Value, true); }

// Each mode other than bdLeftToRight counts, bdRightToLeftReadingOnly included, unless
// right-to-left support is switched off.
bool TMenu::IsRightToLeft() const { return RightToLeftSupported() && bidi_mode_ != bdLeftToRight; }

void TMenu::Changed(TMenuItem* Source, bool Rebuild) {
  const auto destroying = [](const TComponent* c) { return c && (c->ComponentState() & csDestroying); };
  // While the menu or its owner is being destroyed, listeners hear nothing, so none acts on a
  // half-dismantled tree.
  if (destroying(this) || destroying(Owner())) return;
  // A listener may add or remove listeners while it hears; one removed before its turn hears nothing.
  const auto listeners = change_listeners_;
  for (const auto& [key, listener] : listeners) {
    const void* const heard = key;
    // The loop runs over a copy, and the live list is asked before each call: a listener just
    // removed is skipped, and one just added waits for the next change.
    if (std::ranges::any_of(change_listeners_, [heard](const auto& entry) { return entry.first == heard; }))
      listener(Source, Rebuild);
  }
}

// One listener per key: registering again replaces the earlier one and moves it to the end of the
// calling order.
void TMenu::AddChangeListener(const void* Key, TMenuChangeListener Listener) {
  RemoveChangeListener(Key);
  change_listeners_.emplace_back(Key, std::move(Listener));
}

void TMenu::RemoveChangeListener(const void* Key) {
  std::erase_if(change_listeners_, [Key](const auto& entry) { return entry.first == Key; });
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Going through the setter also tells the listeners, so that they stop showing pictures from the
  // list.
  if (Operation == opRemove && AComponent == images_) SetImages(nullptr);
}

// Passes over the root itself, so the top-level items appear as the menu's direct children.
void TMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) { items_->GetChildren(Proc, Root); }
