#pragma once
// The image cell of a menu item: the width and height of its image column,
// computed anew in every measure and every paint call from the component's
// current settings, and the item tests that decide it. Nothing is stored.

#include "vcl/Classes.h"

class TCanvas;
class TCustomImageList;
class TKelvMenu;
class TMenuItem;

// The call the cell is computed for. The two differ in three points only:
// the default cell width is the height the platform gives the item (the preset
// Height when measuring, the rectangle's height when painting); a menu-bar
// item's cell is 0 wide when measuring but only without a list image index
// when painting; and when painting, a menu-bar item's usable bitmap sets the
// cell outright, list image or not.
enum TImageCellTime { ictMeasure, ictPaint };

struct TImageCell {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TImageCell&, const TImageCell&) = default;
};

// The checked cast of a measure or draw event's Sender: none raises the invalid cast error too.
TMenuItem* SenderItem(TObject* Sender);

// The item has an image in List: List holds images, ImageIndex is not -1 and
// is below Count. An index below -1 passes (and then shows nothing).
bool HasListImage(const TMenuItem* Item, const TCustomImageList* List);
// The item's own bitmap has a size and a picture.
bool HasUsableBitmap(const TMenuItem* Item);

// The cell of Item for the call Time. ItemHeight is the height the platform
// gives the item in that call. Raises Menu's OnMeasureImageBack, with Item as
// Sender and ACanvas, when the cell has a width before the offsets are added;
// what the handler leaves is the cell.
TImageCell ComputeImageCell(const TKelvMenu& Menu, TMenuItem* Item, TCanvas* ACanvas, TImageCellTime Time,
                            int ItemHeight);
