#pragma once
// Menus: main and popup menus with their trees of items, the owner-draw events
// through which a painter sizes and paints items, and the display text of
// keyboard shortcuts.
//
// Menu items are components owned by a form (their Owner) and nested in their
// menu by Parent; a form description saves them as objects nested in their
// menu and in their parent item. Every menu has a root item, Items, which is
// no component of the form and carries no name: the top-level items are its
// subitems.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "vcl/ImgList.h"

class TMenu;
class TMenuItem;

// ---------------------------------------------------------------------------
// Keyboard shortcuts.

// A key with modifiers: the low byte is the virtual key code; scShift, scCtrl
// and scAlt add the modifiers; 0 is no shortcut.
using TShortCut = uint16_t;
inline constexpr TShortCut scNone = 0;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

// The display text of a shortcut: the modifiers as "Shift+", "Ctrl+", "Alt+"
// (in this order) before the key's name ("O", "5", "F1", "Del", "Num 7" ...).
// "" for 0 and for a key code that has no name.
std::string ShortCutToText(TShortCut ShortCut);
// The shortcut of a display text, the inverse of ShortCutToText: modifier
// prefixes in any order and any letter case, then a key name. 0 for a text
// that names no key.
TShortCut TextToShortCut(std::string_view Text);

// A caption as shown: each "&" that marks an access key is dropped, "&&" shows as "&".
std::string StripHotkey(std::string_view Caption);

// ---------------------------------------------------------------------------
// Enumerations and errors.

enum TBiDiMode : uint8_t { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
extern const TEnumInfo BiDiModeInfo;

// Whether access keys are chosen (AutoHotkeys) and redundant separators removed
// (AutoLineReduction) automatically each time a submenu opens. An item's
// maParent follows its parent item, and the top-level items follow the menu.
enum TMenuItemAutoFlag : uint8_t { maAutomatic, maManual, maParent };
// A menu's own flag: maAutomatic or maManual.
using TMenuAutoFlag = TMenuItemAutoFlag;
extern const TEnumInfo MenuAutoFlagInfo;      // the menu's values
extern const TEnumInfo MenuItemAutoFlagInfo;  // the item's values, maParent included

// Raised for an impossible change to a menu tree and for a group index that
// breaks the order of a menu's groups.
class EMenuError : public Exception { using Exception::Exception; };

inline constexpr const char* SMenuItemNil = "No menu item given";
inline constexpr const char* SMenuIndexError = "Menu index out of range";
inline constexpr const char* SMenuInserted = "Menu inserted twice";
inline constexpr const char* SMenuInItself = "A menu item cannot hold itself or one of its parents";
inline constexpr const char* SMenuNotFound = "Sub-menu is not in menu";
inline constexpr const char* SGroupIndexTooLow = "GroupIndex cannot be less than a previous menu item's GroupIndex";

// ---------------------------------------------------------------------------
// Right-to-left support of the platform: one switch for the whole program,
// on by default (Qt lays out right-to-left menus on any system).

bool RightToLeftSupported();
void SetRightToLeftSupported(bool Value);

// ---------------------------------------------------------------------------
// Owner-drawn items.

// The room at an item's trailing edge that measuring adds for the submenu
// arrow, which the window that shows the menu draws there.
inline constexpr int kSubmenuArrowRoom = 13;

// The room for a check mark by which the window widens every owner-drawn item
// of a drop-down or popup menu beyond its measured width. Menu-bar items show
// no check marks and keep their measured width.
inline constexpr int kCheckMarkRoom = 13;

// ---------------------------------------------------------------------------
// Events.

// Sender is the item; Width and Height come in as the platform's preset size and what the handler leaves is used.
using TMenuMeasureItemEvent = TEvent<TObject* /*Sender*/, TCanvas* /*ACanvas*/, int& /*Width*/, int& /*Height*/>;
// Sender is the item; ARect is the item's rectangle on ACanvas; Selected is True when the item is highlighted.
using TMenuDrawItemEvent = TEvent<TObject* /*Sender*/, TCanvas* /*ACanvas*/, TRect /*ARect*/, bool /*Selected*/>;
// Tells a window that shows a menu that it changed. Source is the item whose
// attribute changed, or nullptr for a setting of the menu itself; Rebuild is
// True when items came or went or the menu must be built anew (OwnerDraw,
// BiDiMode, the automatic flags), False when only an attribute changed.
using TMenuChangeListener = std::function<void(TMenuItem* Source, bool Rebuild)>;

// ---------------------------------------------------------------------------
// TMenuItem

class TMenuItem : public TComponent {
  VCL_DECLARE_CLASS(TMenuItem)
 public:
  explicit TMenuItem(TComponent* AOwner);
  // Leaves the parent item and frees every subitem.
  ~TMenuItem() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Value);
  TShortCut ShortCut() const { return shortcut_; }
  void SetShortCut(TShortCut Value);
  // -1 for none.
  int ImageIndex() const { return image_index_; }
  void SetImageIndex(int Value);
  // The item's own picture: always an object, created empty on first access.
  TBitmap* Bitmap() const;
  // Copies Value's picture; nullptr empties it.
  void SetBitmap(TBitmap* Value);
  // The images of this item's subitems (and of theirs, unless they name their own).
  TCustomImageList* SubMenuImages() const { return sub_menu_images_; }
  void SetSubMenuImages(TCustomImageList* Value);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  // Checking a radio item clears the other radio items of its group among its siblings.
  bool Checked() const { return checked_; }
  void SetChecked(bool Value);
  bool Default() const { return default_; }
  void SetDefault(bool Value);
  bool RadioItem() const { return radio_item_; }
  void SetRadioItem(bool Value);
  // Raises EMenuError for a value lower than the group index of an earlier sibling.
  uint8_t GroupIndex() const { return group_index_; }
  void SetGroupIndex(uint8_t Value);
  TMenuItemAutoFlag AutoHotkeys() const { return auto_hotkeys_; }
  void SetAutoHotkeys(TMenuItemAutoFlag Value);
  TMenuItemAutoFlag AutoLineReduction() const { return auto_line_reduction_; }
  void SetAutoLineReduction(TMenuItemAutoFlag Value);
  // Whether the automatic access keys and separator removal apply to this
  // item's subitems, maParent resolved through the parents up to the menu.
  bool IsAutoHotkeys() const;
  bool IsAutoLineReduction() const;

  // The subitems.
  int Count() const { return static_cast<int>(items_.size()); }
  // Raises EListError for an index outside 0 .. Count - 1.
  TMenuItem* Items(int Index) const;
  TMenuItem* Parent() const { return parent_; }
  // Raises EMenuError for an item that already has a parent, for the root item
  // of a menu, and for this item or one of its parents.
  void Add(TMenuItem* Item);
  // As Add, at Index (0 .. Count); raises EMenuError "Menu index out of range"
  // beyond it, and EMenuError when the item's group index is lower than that of
  // an earlier subitem (for an item being read, when it has been read).
  void Insert(int Index, TMenuItem* Item);
  // Takes the subitem at Index out of this item without freeing it (its owner
  // still frees it). Raises EListError for an index outside 0 .. Count - 1.
  void Delete(int Index);
  // Takes Item out of this item without freeing it; EMenuError when it is not a subitem.
  void Remove(TMenuItem* Item);
  // -1 when Item is not a subitem.
  int IndexOf(const TMenuItem* Item) const;

  // The menu of the top-most parent item, or nullptr for an item in no menu.
  TMenu* GetParentMenu() const;
  // The SubMenuImages of the nearest parent item that has one, else the menu's
  // Images, else nullptr.
  TCustomImageList* GetImageList() const;
  // A separator: the caption is exactly "-".
  bool IsLine() const;
  // A top-level item of a TMainMenu (or derived class): one the menu bar shows.
  bool IsMenuBarItem() const;

  // Raises OnClick for an enabled item.
  void Click();
  const TNotifyEvent& OnClick() const { return on_click_; }
  void SetOnClick(TNotifyEvent Value) { on_click_ = std::move(Value); }

  // Owner drawing. The event slots are written directly: setting them changes nothing else.
  const TMenuMeasureItemEvent& OnMeasureItem() const { return on_measure_item_; }
  void SetOnMeasureItem(TMenuMeasureItemEvent Value) { on_measure_item_ = std::move(Value); }
  const TMenuDrawItemEvent& OnDrawItem() const { return on_draw_item_; }
  void SetOnDrawItem(TMenuDrawItemEvent Value) { on_draw_item_ = std::move(Value); }
  // Presets Width and Height to the item's plain size in ACanvas's current font
  // (the menu font the host gives), then raises OnMeasureItem.
  void MeasureItem(TCanvas* ACanvas, int& Width, int& Height);
  // Raises OnDrawItem. Paints nothing of its own: a host that finds no handler
  // assigned draws the item itself.
  void DrawItem(TCanvas* ACanvas, TRect ARect, bool Selected);

  // Nesting in form descriptions: an item's children are its subitems owned by
  // Root; its parent component is its parent item, or the menu for a top-level
  // item; the reader hands it its menu or parent item, and it joins at the end.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* AParent) override;
  // Raises EMenuError when the group index read is lower than that of an earlier sibling.
  void Loaded() override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TMenu;
  bool IsBitmapStored() const;
  bool IsRoot() const { return menu_ != nullptr; }
  // This item is Item or lies somewhere under it.
  bool LiesWithin(const TMenuItem* Item) const;
  bool ResolveAutoFlag(TMenuItemAutoFlag TMenuItem::*Flag, TMenuAutoFlag (TMenu::*MenuFlag)() const) const;
  void VerifyGroupIndex(int Position, uint8_t Value) const;
  void TurnSiblingsOff();
  // Tells the menu of a change: an attribute of this item, or (Rebuild) its subitems.
  void Changed(bool Rebuild);
  template <class V>
  void Store(V& storage, V Value);
  // The preset size of MeasureItem.
  void PresetSize(TCanvas* ACanvas, int& Width, int& Height) const;

  std::string caption_;
  TShortCut shortcut_ = scNone;
  int image_index_ = -1;
  mutable TOwned<TBitmap> bitmap_;
  TCustomImageList* sub_menu_images_ = nullptr;
  bool enabled_ = true;
  bool checked_ = false;
  bool default_ = false;
  bool radio_item_ = false;
  uint8_t group_index_ = 0;
  TMenuItemAutoFlag auto_hotkeys_ = maParent;
  TMenuItemAutoFlag auto_line_reduction_ = maParent;
  TNotifyEvent on_click_;
  TMenuMeasureItemEvent on_measure_item_;
  TMenuDrawItemEvent on_draw_item_;

  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;  // owned by their owners; freed with this item
  TMenu* menu_ = nullptr;          // set on a menu's root item only
};

// ---------------------------------------------------------------------------
// TMenu, TMainMenu, TPopupMenu

class TMenu : public TComponent {
  VCL_DECLARE_CLASS(TMenu)
 public:
  explicit TMenu(TComponent* AOwner);
  // Frees the root item, and with it every item of the menu.
  ~TMenu() override;

  // The root item: its subitems are the top-level items.
  TMenuItem* Items() const { return items_.get(); }

  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* Value);
  bool OwnerDraw() const { return owner_draw_; }
  void SetOwnerDraw(bool Value);
  TBiDiMode BiDiMode() const { return bidi_mode_; }
  void SetBiDiMode(TBiDiMode Value);
  // True when right-to-left support is on and BiDiMode is not bdLeftToRight.
  bool IsRightToLeft() const;
  // maParent counts as maAutomatic for a menu.
  TMenuAutoFlag AutoHotkeys() const { return auto_hotkeys_; }
  void SetAutoHotkeys(TMenuAutoFlag Value);
  TMenuAutoFlag AutoLineReduction() const { return auto_line_reduction_; }
  void SetAutoLineReduction(TMenuAutoFlag Value);

  // For the windows that show the menu, each listening under a key of its own:
  // one menu may be shown by several windows. Not published, not saved; nobody
  // hears while the menu or its owner is being destroyed.
  void AddChangeListener(const void* Key, TMenuChangeListener Listener);
  void RemoveChangeListener(const void* Key);

  // The top-level items owned by Root.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

 protected:
  // A bar's menu (BarMenu): its top-level items are the bar's.
  TMenu(TComponent* AOwner, bool BarMenu);
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TMenuItem;
  void Changed(TMenuItem* Source, bool Rebuild);
  template <class V>
  void Store(V& storage, V Value, bool Rebuild);

  TOwned<TMenuItem> items_;
  TCustomImageList* images_ = nullptr;
  bool owner_draw_ = false;
  TBiDiMode bidi_mode_ = bdLeftToRight;
  TMenuAutoFlag auto_hotkeys_ = maAutomatic;
  TMenuAutoFlag auto_line_reduction_ = maAutomatic;
  std::vector<std::pair<const void*, TMenuChangeListener>> change_listeners_;
  // Known at construction, so that telling a bar's items, asked for each item measured and painted, costs no cast.
  const bool bar_menu_;
};

// The menu of a form's menu bar: its top-level items are the bar's items.
class TMainMenu : public TMenu {
  VCL_DECLARE_CLASS(TMainMenu)
 public:
  explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner, true) {}
};

// A menu that opens at a point, such as on a right-click.
class TPopupMenu : public TMenu {
  VCL_DECLARE_CLASS(TPopupMenu)
 public:
  explicit TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}
};
