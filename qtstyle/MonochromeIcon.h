#pragma once
// Icons drawn in one colour, as the symbolic icons of desktop icon themes are:
// thin strokes in the text colour that an image shadow would double.

#include <QImage>

// Whether the pixels of Picture that show (at least a quarter opaque) are all
// of one colour, the levels of each channel no further apart than a tenth of
// their range; a picture with no such pixel is not. Anti-aliased edges, more
// transparent, are left out: their colours, kept without premultiplying,
// wander by rounding.
bool IsMonochrome(const QImage& Picture);
