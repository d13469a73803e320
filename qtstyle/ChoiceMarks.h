#pragma once
// The marks that tell a menu's choices from its toggles and its commands,
// where the painter's check glyph goes (the middle of the image column, on the
// item's middle row). A checked toggle keeps the painter's check mark: its
// glyph, or its frame round the item's image. The chosen item of an exclusive
// group gets a round bullet in the glyph's colour instead of the glyph; an
// unchecked toggle a light empty box and an unchecked choice a light empty
// circle, so that each reads as what it is before it is clicked. An item
// whose image shows keeps the painter's frame for checked and nothing for
// unchecked: its image sits where the marks would go. Commands and a bar's
// items get no mark.

#include <cstdint>

#include "qtstyle/QtMenuItem.h"
#include "vcl/Graphics.h"

class TKelvMenu;

enum TChoiceMark : uint8_t { cmNone, cmBullet, cmEmptyBox, cmEmptyCircle };

// The mark the style adds to Item; ImageShown when the painter shows an image in its column.
TChoiceMark ChoiceMarkOf(const TQtMenuItem& Item, bool ImageShown);

// Where the mark goes: the item's rectangle and the width of its image column.
struct TMarkPlace {
  TRect Item;
  int CellWidth = 0;
  bool RightToLeft = false;
};

// Draws Mark as Painter would colour its glyph in that state (the empty marks
// halfway between that colour and what lies under them), sharp at the canvas's
// device pixel ratio.
void DrawChoiceMark(TCanvas& Canvas, TChoiceMark Mark, const TMarkPlace& Place, const TKelvMenu& Painter,
                    bool Enabled, bool Selected);
