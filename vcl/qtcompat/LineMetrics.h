#pragma once
// How far a font reaches above and below the baseline, and the height of a
// line of it. Qt 6 takes these from the font's own tables (hhea, then OS/2's
// typographic or Windows values) unless the font carries bitmaps; Qt 5 takes
// FreeType's, rounded out to whole pixels, so a line of DejaVu Sans at 11
// pixels is 14 pixels high under Qt 5 and 13 under Qt 6. Under Qt 5 the
// values are worked out from the tables as Qt 6 does, so that text is
// measured and placed alike under both. A font without tables (Type 1) has
// FreeType's values under both; which of its family's faces a font gets is
// vcl/qtcompat/FaceWeight's concern.

#include <QFont>

namespace qtcompat {

struct TLineMetrics {
  qreal Ascent;
  qreal Descent;
  int Height;  // the ascent and the descent, each rounded
};

TLineMetrics LineMetricsOf(const QFont& Font);

}  // namespace qtcompat
