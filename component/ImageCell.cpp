#include "component/ImageCell.h"

#include <cstdlib>

#include "component/Int32.h"
#include "component/KelvMenu3.h"
#include "vcl/Menus.h"

namespace {

constexpr int kNoImage = -1;
// A picture's cell leaves one pixel free on every side.
constexpr int kPictureBorder = 2;

TImageCell PictureCell(int Width, int Height) {
  return {Saturate32(int64_t{Width} + kPictureBorder), Saturate32(int64_t{Height} + kPictureBorder)};
}

TImageCell BitmapCell(const TMenuItem* Item) {
  const TBitmap* bitmap = Item->Bitmap();
  return PictureCell(bitmap->Width(), bitmap->Height());
}

// Without an image list the column is as wide as the item is high, and has no height of its own.
TImageCell StartCell(const TCustomImageList* List, int ItemHeight) {
  if (!List) return {ItemHeight, 0};
  return PictureCell(List->Width(), List->Height());
}

// The menu bar makes room for an image only when painting, and only for an
// item that names one; there an item's own picture decides the size outright.
void ApplyMenuBarRule(TImageCell& Cell, const TMenuItem* Item, TImageCellTime Time) {
  if (Time == ictMeasure) {
    Cell.Width = 0;
    return;
  }
  if (Item->ImageIndex() == kNoImage) Cell.Width = 0;
  if (HasUsableBitmap(Item)) Cell = BitmapCell(Item);
}

void RaiseToBitmap(TImageCell& Cell, const TMenuItem* Item) {
  const TImageCell picture = BitmapCell(Item);
  RaiseTo(Cell.Width, picture.Width);
  RaiseTo(Cell.Height, picture.Height);
}

// An uncentred image keeps its offset inside the cell. A shadow falls right
// and below or above the image: one to the left lies under the image's own
// column and takes no width, while one above needs as much height as one below.
void AddOffsets(TImageCell& Cell, const TKelvMenu& Menu) {
  int64_t width = Cell.Width;
  int64_t height = Cell.Height;
  if (!Menu.CenterImageX()) width += Menu.ImagePosX();
  if (!Menu.CenterImageY()) height += Menu.ImagePosY();
  if (Menu.ShowImageShadow()) {
    if (Menu.ShadowPosX() > 0) width += Menu.ShadowPosX();
    height += std::abs(int64_t{Menu.ShadowPosY()});
  }
  Cell = {Saturate32(width), Saturate32(height)};
}

}  // namespace

TMenuItem* SenderItem(TObject* Sender) {
  TMenuItem* item = As<TMenuItem>(Sender);
  if (!item) throw EInvalidCast(SInvalidCast);
  return item;
}

bool HasListImage(const TMenuItem* Item, const TCustomImageList* List) {
  if (!List || List->Count() == 0) return false;
  const int index = Item->ImageIndex();
  return index != kNoImage && index < List->Count();
}

bool HasUsableBitmap(const TMenuItem* Item) {
  const TBitmap* bitmap = Item->Bitmap();
  return bitmap->Width() != 0 && bitmap->Height() != 0 && !bitmap->Empty();
}

TImageCell ComputeImageCell(const TKelvMenu& Menu, TMenuItem* Item, TCanvas* ACanvas, TImageCellTime Time,
                            int ItemHeight) {
  const TCustomImageList* list = Item->GetImageList();
  TImageCell cell = StartCell(list, ItemHeight);
  if (Item->IsMenuBarItem()) ApplyMenuBarRule(cell, Item, Time);
  if (!HasListImage(Item, list) && HasUsableBitmap(Item)) RaiseToBitmap(cell, Item);
  if (cell.Width == 0) return cell;
  AddOffsets(cell, Menu);
  Menu.OnMeasureImageBack()(Item, ACanvas, cell.Width, cell.Height);
  return cell;
}
