#include "qtstyle/MenuItemStandIn.h"

#include <cstdint>

#include "component/ImageCell.h"
#include "component/Int32.h"
#include "component/KelvMenu3.h"
#include "qtstyle/IconImageList.h"
#include "qtstyle/SectionTitle.h"
#include "vcl/MenuDecorations.h"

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

// The one top-level item of Menu, painted by the painter and with what the style adds on top.
TMenuItem* TMenuItemStandIn::AddItem(TMenu& Menu) {
  auto* item = new TMenuItem(owner_.get());
  item->SetOnMeasureItem(TMenuMeasureItemEvent(
      &painter_,
      [this](TObject* Sender, TCanvas* Canvas, int& Width, int& Height) {
        LetGoOfIcon();  // measuring needs no picture
        painter_.MeasureMenuItem(Sender, Canvas, Width, Height);
        MeasureShortCut(*Canvas, Width, shown_);
      },
      "MeasureMenuItem"));
  item->SetOnDrawItem(TMenuDrawItemEvent(
      &painter_,
      [this, item](TObject* Sender, TCanvas* Canvas, TRect Rect, bool Selected) {
        // A monochrome icon's strokes would be doubled by a shadow.
        const bool monochrome = ShowIconPicture(Canvas->DevicePixelRatio());
        LetGoOfIcon();
        const TImageShadowFor shadow(painter_, !monochrome);
        painter_.DrawMenuItem(Sender, Canvas, Rect, Selected);
        DrawOnTop(*item, *Canvas, Rect, Selected);
      },
      "DrawMenuItem"));
  Menu.Items()->Add(item);
  return item;
}

void TMenuItemStandIn::DrawOnTop(TMenuItem& Item, TCanvas& Canvas, const TRect& Rect, bool Selected) {
  DrawShortCut(Canvas, Rect, shown_);
  if (shown_mark_ == cmNone && !shown_.SectionTitle) return;
  const TMarkPlace place{Rect, ComputeImageCell(painter_, &Item, &Canvas, ictPaint, Saturate32(Rect.Height())).Width,
                         shown_.RightToLeft};
  DrawChoiceMark(Canvas, shown_mark_, place, painter_, shown_.Enabled, Selected);
  if (shown_.SectionTitle)
    DrawSectionLine(Canvas, Rect, place.CellWidth, shown_.RightToLeft, shown_.Caption, painter_);
}

TMenuItemStandIn::TMenuItemStandIn(TKelvMenu& Painter, int IconSize)
    : painter_(Painter), owner_(new TComponent(nullptr)), column_bitmap_(new TBitmap()) {
  bar_menu_ = new TMainMenu(owner_.get());
  popup_menu_ = new TPopupMenu(owner_.get());
  images_ = new TIconImageList(owner_.get(), IconSize, QIcon::Normal);
  disabled_images_ = new TIconImageList(owner_.get(), IconSize, QIcon::Disabled);
  bar_menu_->SetOwnerDraw(true);
  popup_menu_->SetOwnerDraw(true);
  bar_item_ = AddItem(*bar_menu_);
  popup_item_ = AddItem(*popup_menu_);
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
  target.SetEnabled(Item.Enabled);
  target.SetRadioItem(Item.RadioItem);
  // A section title is drawn bold, as a default item's caption is.
  target.SetDefault(Item.Default || Item.SectionTitle);
  ShowSubMenu(target, Item.SubMenu ? (Item.MenuBarItem ? bar_sub_item_ : popup_sub_item_) : nullptr);
  ShowIcon(target, Item.Icon);
  // The bullet of a chosen choice goes where the painter's glyph would.
  shown_mark_ = ChoiceMarkOf(Item, HasListImage(&target, target.GetImageList()));
  target.SetChecked(Item.Checked && shown_mark_ != cmBullet);
  return target;
}

// As the painter computes it for an item of a menu with images, whatever the item.
int TMenuItemStandIn::ImageColumnWidth() {
  popup_menu_->SetImages(images_);
  popup_item_->SetImageIndex(-1);
  return ComputeImageCell(painter_, popup_item_, column_bitmap_->Canvas(), ictPaint, 0).Width;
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
