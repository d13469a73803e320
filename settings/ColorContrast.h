#pragma once
// How well a text colour stands out from the colour behind it: the ratio of
// their relative luminances as the web's accessibility guidelines define it,
// from 1 (the same) to 21 (black on white). Below kLowContrast text is hard to
// read for many people.

#include <QColor>

inline constexpr double kLowContrast = 3.0;

double ContrastRatio(const QColor& Text, const QColor& Background);
