#include "qtstyle/MenuItemStandIn.h"

#include <cstdint>

#include "component/Int32.h"
#include "component/KelvMenu3.h"
#include "qtstyle/IconImageList.h"

namespace {

// Sets whether Painter shows image shadows for the length of a scope.
class TImageShadowFor {
 public:
  TImageShadowFor(TKelvMenu& Painter, bool Show) : painter_(Painter), shown_(Painter.ShowImageShadow()) {
    painter_.SetShowImageShadow(shown_ && Show);
  }
  ~TImageShadowFor() { painter_.SetShowImageShadow(shown_); }
  TImageShadowFor(const TImageShadowFor&) = delete;
  TImageShadowFor& operator=(const TImageShadowFor&) = delete;

 private:
  TKelvMenu& painter_;
  bool shown_;
};

// Qt's text of a shortcut the painter cannot show sits where the painter puts
// its own, with the same room beside the caption and margin at the trailing edge.
void MeasureKeptShortCut(TCanvas& Canvas, int& Width, const TQtMenuItem& Shown) {
  if (Shown.KeptShortCutText.empty()) return;
  Width = Saturate32(int64_t{Width} + Canvas.TextWidth(Shown.KeptShortCutText) + TKelvMenu::ShortCutSpace);
}

void DrawKeptShortCut(TCanvas& Canvas, const TRect& Item, const TQtMenuItem& Shown) {
  if (Shown.KeptShortCutText.empty()) return;
  TRect text = Item;
  text.Top = static_cast<int>(Item.Top + (Item.Height() - Canvas.TextHeight(Shown.KeptShortCutText)) / 2);
  if (Shown.RightToLeft) text.Left = Saturate32(int64_t{Item.Left} + TKelvMenu::ShortCutMargin);
  else text.Right = Saturate32(int64_t{Item.Right} - TKelvMenu::ShortCutMargin);
  DrawText(Canvas.Handle(), Shown.KeptShortCutText, text, Shown.RightToLeft ? DT_LEFT : DT_RIGHT);
}

}  // namespace

// The one top-level item of Menu, painted by Painter and with the kept shortcut text on top.
TMenuItem* TMenuItemStandIn::AddItem(TMenu& Menu, TKelvMenu& Painter) {
  auto* item = new TMenuItem(owner_.get());
  item->SetOnMeasureItem(TMenuMeasureItemEvent(
      &Painter,
      [this, &Painter](TObject* Sender, TCanvas* Canvas, int& Width, int& Height) {
        LetGoOfIcon();  // measuring needs no picture
        Painter.MeasureMenuItem(Sender, Canvas, Width, Height);
        MeasureKeptShortCut(*Canvas, Width, shown_);
      },
      "MeasureMenuItem"));
  item->SetOnDrawItem(TMenuDrawItemEvent(
      &Painter,
      [this, &Painter](TObject* Sender, TCanvas* Canvas, TRect Rect, bool Selected) {
        // A monochrome icon's strokes would be doubled by a shadow.
        const bool monochrome = ShowIconPicture(Canvas->DevicePixelRatio());
        LetGoOfIcon();
        const TImageShadowFor shadow(Painter, !monochrome);
        Painter.DrawMenuItem(Sender, Canvas, Rect, Selected);
        DrawKeptShortCut(*Canvas, Rect, shown_);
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
  // An icon's translucent pixels show over the image column as it is.
  Painter.SetShadowBesideImage(true);
}

TMenuItemStandIn::~TMenuItemStandIn() = default;

TMenuItem& TMenuItemStandIn::Show(const TQtMenuItem& Item) {
  shown_ = Item;
  TMenu& menu = Item.MenuBarItem ? static_cast<TMenu&>(*bar_menu_) : *popup_menu_;
  menu.SetBiDiMode(Item.RightToLeft ? bdRightToLeft : bdLeftToRight);
  menu.SetImages(Item.MenuHasImages ? images_ : nullptr);
  TMenuItem& target = Item.MenuBarItem ? *bar_item_ : *popup_item_;
  target.SetCaption(Item.Caption);
  target.SetShortCut(Item.ShortCut);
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
  Target.SetImageIndex(Icon.isNull() ? -1 : TIconImageList::kShownIndex);
}

// The painter draws an enabled item's picture from the normal list and a
// disabled one's from the disabled list; only that list is given the icon.
bool TMenuItemStandIn::ShowIconPicture(double Ratio) {
  if (shown_.Icon.isNull()) return false;
  TIconImageList& list = shown_.Enabled ? *images_ : *disabled_images_;
  list.ShowIcon(shown_.Icon, Ratio);
  return list.ShownIconIsMonochrome();
}

// Nothing of an icon outlives its measuring or painting but its picture.
void TMenuItemStandIn::LetGoOfIcon() { shown_.Icon = QIcon(); }
