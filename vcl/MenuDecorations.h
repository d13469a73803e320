#pragma once
// What the platform draws itself round owner-drawn menu items: the arrow of an
// item that opens a submenu, in the room that measuring reserves for it, and
// the flat one-pixel frame round a drop-down or popup menu.

#include "vcl/Graphics.h"
#include "vcl/Menus.h"

class QPainter;
class QRect;

// How far from the item's trailing edge the submenu arrow reaches: its
// kSubmenuArrowWidth columns are centred in the kSubmenuArrowRoom pixels there.
inline constexpr int kSubmenuArrowWidth = 4;
inline constexpr int kSubmenuArrowReach = kSubmenuArrowRoom - (kSubmenuArrowRoom - kSubmenuArrowWidth) / 2;

// A drop-down or popup menu's frame, outside its items.
inline constexpr int kMenuFrameWidth = 1;
inline constexpr TColor kMenuFrameColor = clBtnShadow;

// Draws the submenu arrow of the item in ItemRect in the colour of the canvas
// font, which is the colour its caption was drawn in: a solid triangle centred
// in the room at the trailing edge, pointing right, or in a right-to-left item
// pointing left at the left edge; centred vertically. Uses the canvas pen.
void DrawSubmenuArrow(TCanvas& Canvas, const TRect& ItemRect, bool RightToLeft);

// Paints the frame of kMenuFrameWidth in kMenuFrameColor just inside Outline,
// the menu's whole area. Edges are filled rather than stroked, so they stay
// one logical pixel wide at any density.
void PaintMenuFrame(QPainter& Painter, const QRect& Outline);
