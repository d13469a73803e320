#pragma once
// The painter's side of the style: the settings' TKelvMenu, the stand-in item
// it is shown, and the bitmaps through which an item is measured and put on
// screen, the same way the menu host puts a form's owner-drawn items on screen.

#include <QFont>

#include <iosfwd>

#include "qtstyle/MenuItemStandIn.h"
#include "qtstyle/ShortCutColumn.h"
#include "qtstyle/StyleSettings.h"
#include "vcl/MenuItemPicture.h"

class QPainter;
class QRect;
class QSize;

class TKelvMenuStylePainting {
 public:
  // Reads the settings file now; what is wrong with it goes to Errors.
  TKelvMenuStylePainting(int IconSize, std::ostream& Errors);
  // Paints with Settings.
  TKelvMenuStylePainting(int IconSize, TStyleSettings Settings);

  TKelvMenu& Painter() const { return *settings_.Painter; }
  TShortCutColumns& ShortCutColumns() { return short_cut_columns_; }

  // The size the painter gives Item in Font, the menu's own font.
  QSize Measure(const TQtMenuItem& Item, const QFont& Font);
  // Paints Item into Place on Painter.
  void Paint(const TQtMenuItem& Item, const QFont& Font, bool Selected, const QRect& Place, QPainter& Painter);

 private:
  // The painter's font follows the menu's unless the settings gave it one.
  void FollowMenuFont(const QFont& Font);

  TStyleSettings settings_;
  TMenuItemStandIn stand_in_;
  TBitmap measure_bitmap_;
  TMenuItemBitmaps item_bitmaps_;
  TShortCutColumns short_cut_columns_;
  QFont followed_font_;
  bool font_followed_ = false;
};
