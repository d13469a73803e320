#pragma once
// How far Qt's raster paint engine paints on its device. Qt 5's paints
// nothing at or beyond device coordinate 32767 across or down (text, fills
// and pictures alike), however large the device; Qt 6's paints up to the
// device's edge.

#include <QtGlobal>

#include <limits>

namespace qtcompat {

#if QT_VERSION_MAJOR >= 6
inline constexpr qreal kRasterReach = std::numeric_limits<qreal>::infinity();
#else
inline constexpr qreal kRasterReach = 32767;
#endif

}  // namespace qtcompat
