#pragma once
// A section title of a menu (what Qt's QMenu::addSection makes) is a row of
// the menu: the painter paints it as an item whose caption is the title in
// bold (its image column, its colours), and the separator line the painter
// draws for a separator follows the title on the item's middle row, from a
// caption gap after the title to the item's trailing edge.

#include <string>

#include "vcl/Graphics.h"

class TKelvMenu;

// Draws the line after Title (its "&" access keys taken out) in the item Item,
// whose image column is CellWidth wide, in Painter's font made bold and its line colour.
void DrawSectionLine(TCanvas& Canvas, const TRect& Item, int CellWidth, bool RightToLeft, const std::string& Title,
                     const TKelvMenu& Painter);
