// Pens and brushes: what a canvas strokes lines and fills shapes with.

#include "vcl/Graphics.h"

// Describes pens and brushes as classes whose colour, style and, for pens, width are reachable by
// property name, and copies those values between two objects of the same kind.
const TEnumInfo PenStyleInfo{"TPenStyle",
                             {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"}};
// With bsClear, TextPenOf leaves a text's background unset, so DrawLines fills nothing behind the
// line.
const TEnumInfo BrushStyleInfo{"TBrushStyle", {"bsSolid", "bsClear"}};

VCL_IMPLEMENT_CLASS(TPen, (TClassBuilder<TPen, TPersistent>("TPen")
                               .Color("Color", &TPen::Color, &TPen::SetColor, nullptr, clBlack)
                               .Enum("Style", &TPen::Style, &TPen::SetStyle, PenStyleInfo, psSolid)
                               .Integer("Width", &TPen::Width, &TPen::SetWidth, 1)
                               .Build()))

void TPen::Assign(TPersistent* Source) {
  // The cast gives null for a null Source as well as for an object that is no TPen; both go to the
  // base class.
  const auto* source = dynamic_cast<TPen*>(Source);
  if (!source) return TPersistent::Assign(Source);
  // The fields are written directly, so nothing the setters may do besides storing happens here.
  color_ = source->color_;
  width_ = source->width_;
  style_ = source->style_;
}

VCL_IMPLEMENT_CLASS(TBrush, (TClassBuilder<TBrush, TPersistent>("TBrush")
                                 .Color("Color", &TBrush::Color, &TBrush::SetColor, nullptr, clWhite)
                                 .Enum("Style", &TBrush::Style, &TBrush::SetStyle, BrushStyleInfo, bsSolid)
                                 .Build()))

void TBrush::Assign(TPersistent* Source) {
  const auto* source = dynamic_cast<TBrush*>(Source);
  if (!source) return TPersistent::Assign(Source);
  // As with pens, this bypasses the setters; assigning a brush to itself changes nothing.
  color_ = source->color_;
  style_ = source->style_;
}

