#pragma once
// How well a text colour stands out from the colour behind it: the style's
// contrast ratio (qtstyle/PaletteScheme.h), from 1 (the same) to 21 (black on
// white). Below kLowContrast text is hard to read for many people.

#include "qtstyle/PaletteScheme.h"

inline constexpr double kLowContrast = 3.0;
