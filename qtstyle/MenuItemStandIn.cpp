#include "qtstyle/MenuItemStandIn.h"

#include <cstdint>

#include "component/Int32.h"
#include "component/KelvMenu3.h"
#include "qtstyle/IconImageList.h"
#include "vcl/MenuDecorations.h"

namespace {

// The pictures of this many icons are kept; one more starts the lists afresh.
constexpr size_t kMaxKeptIcons = 256;

// The shortcut sits where the painter puts its own, with the same room beside
// the caption and margin at the trailing edge; beside a submenu arrow it keeps
// as far from the arrow as the caption keeps from the image column.
int ShortCutMargin(const TQtMenuItem& Shown) {
  return Shown.SubMenu ? kSubmenuArrowReach + TKelvMenu::CaptionGap : TKelvMenu::ShortCutMargin;
}

void MeasureShortCut(TCanvas& Canvas, int& Width, const TQtMenuItem& Shown) {
  if (Shown.ShortCutText.empty()) return;
  Width = Saturate32(int64_t{Width} + Canvas.TextWidth(Shown.ShortCutText) + TKelvMenu::ShortCutSpace);
}

void DrawShortCut(TCanvas& Canvas, const TRect& Item, const TQtMenuItem& Shown) {
  if (Shown.ShortCutText.empty()) return;
  TRect text = Item;
  text.Top = static_cast<int>(Item.Top + (Item.Height() - Canvas.TextHeight(Shown.ShortCutText)) / 2);
  if (Shown.RightToLeft) text.Left = Saturate32(int64_t{Item.Left} + ShortCutMargin(Shown));
  else text.Right = Saturate32(int64_t{Item.Right} - ShortCutMargin(Shown));
  DrawText(Canvas.Handle(), Shown.ShortCutText, text, Shown.RightToLeft ? DT_LEFT : DT_RIGHT);
}

}  // namespace

// The one top-level item of Menu, painted by Painter and with Qt's shortcut text on top.
TMenuItem* TMenuItemStandIn::AddItem(TMenu& Menu, TKelvMenu& Painter) {
  auto* item = new TMenuItem(owner_.get());
  item->SetOnMeasureItem(TMenuMeasureItemEvent(
      &Painter,
      [this, &Painter](TObject* Sender, TCanvas* Canvas, int& Width, int& Height) {
        Painter.MeasureMenuItem(Sender, Canvas, Width, Height);
        MeasureShortCut(*Canvas, Width, shown_);
      },
      "MeasureMenuItem"));
  item->SetOnDrawItem(TMenuDrawItemEvent(
      &Painter,
      [this, &Painter](TObject* Sender, TCanvas* Canvas, TRect Rect, bool Selected) {
        Painter.DrawMenuItem(Sender, Canvas, Rect, Selected);
        DrawShortCut(*Canvas, Rect, shown_);
      },
      "DrawMenuItem"));
  Menu.Items()->Add(item);
  return item;
}

TMenuItemStandIn::TMenuItemStandIn(TKelvMenu& Painter, int IconSize) : owner_(new TComponent(nullptr)) {
  bar_menu_ = new TMainMenu(owner_.get());
  popup_menu_ = new TPopupMenu(owner_.get());
  images_ = new TIconImageList(owner_.get(), IconSize, QIcon::Normal);
  disabled_images_ = new TIconImageList(owner_.get(), IconSize, QIcon::Disabled);
  bar_menu_->SetOwnerDraw(true);
  popup_menu_->SetOwnerDraw(true);
  bar_item_ = AddItem(*bar_menu_, Painter);
  popup_item_ = AddItem(*popup_menu_, Painter);
  bar_sub_item_ = new TMenuItem(owner_.get());
  popup_sub_item_ = new TMenuItem(owner_.get());
  auto* pair = static_cast<TKelvDisabledImagesLinker*>(Painter.DisabledImages()->Insert(0));
  pair->SetImageList(images_);
  pair->SetDisabledImageList(disabled_images_);
}

TMenuItemStandIn::~TMenuItemStandIn() = default;

TMenuItem& TMenuItemStandIn::Show(const TQtMenuItem& Item) {
  shown_ = Item;
  TMenu& menu = Item.MenuBarItem ? static_cast<TMenu&>(*bar_menu_) : *popup_menu_;
  menu.SetBiDiMode(Item.RightToLeft ? bdRightToLeft : bdLeftToRight);
  menu.SetImages(Item.MenuHasImages ? images_ : nullptr);
  TMenuItem& target = Item.MenuBarItem ? *bar_item_ : *popup_item_;
  target.SetCaption(Item.Caption);
  target.SetEnabled(Item.Enabled);
  target.SetRadioItem(Item.RadioItem);
  target.SetChecked(Item.Checked);
  target.SetDefault(Item.Default);
  ShowSubMenu(target, Item.SubMenu ? (Item.MenuBarItem ? bar_sub_item_ : popup_sub_item_) : nullptr);
  ShowIcon(target, Item.Icon);
  return target;
}

// The painter leaves room for a submenu arrow beside an item that has subitems.
void TMenuItemStandIn::ShowSubMenu(TMenuItem& Target, TMenuItem* SubItem) {
  if (!SubItem && Target.Count() != 0) Target.Delete(0);
  if (SubItem && Target.Count() == 0) Target.Add(SubItem);
}

void TMenuItemStandIn::ShowIcon(TMenuItem& Target, const QIcon& Icon) {
  Target.SetImageIndex(Icon.isNull() ? -1 : IconIndex(Icon));
}

// Each icon's pictures are made once, at the same index of both lists.
int TMenuItemStandIn::IconIndex(const QIcon& Icon) {
  const auto kept = icon_indexes_.find(Icon.cacheKey());
  if (kept != icon_indexes_.end()) return kept->second;
  if (icon_indexes_.size() == kMaxKeptIcons) {
    icon_indexes_.clear();
    images_->Clear();
    disabled_images_->Clear();
  }
  const int index = images_->AddIcon(Icon);
  disabled_images_->AddIcon(Icon);
  icon_indexes_.emplace(Icon.cacheKey(), index);
  return index;
}
