#pragma once
// Which of a family's faces draws a font of a given weight. Both Qt versions
// take the face nearest in weight, but Qt 6 weighs on the OpenType scale
// (Light 300, Normal 400, DemiBold 600) and Qt 5 on its own (25, 50, 63): of
// a family with only a Light and a Demi face, such as URW Bookman, a font of
// normal weight gets Light under Qt 6 and Demi under Qt 5, bolder and a pixel
// taller. Under Qt 5 the font is given the weight of the face Qt 6 would
// take, so that text is drawn and measured alike under both.

#include <QFont>

namespace qtcompat {

void TakeQt6Face(QFont& Font);

}  // namespace qtcompat
