/*
 * Measures a font's ascent, descent and line height so that both Qt versions agree. Under Qt 6 the
 * font metrics are used as they are. Under Qt 5 they are only the starting point: TakeTableMetrics
 * overwrites them from the font's tables where those are present and usable, and the height is
 * worked out last from whatever values remain.
 */
#include "vcl/qtcompat/LineMetrics.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#if QT_VERSION_MAJOR < 6
#include <QByteArray>
#include <QRawFont>
#include <QtEndian>
#endif

namespace qtcompat {

#if QT_VERSION_MAJOR >= 6

TLineMetrics LineMetricsOf(const QFont& Font) {
  const QFontMetricsF metrics(Font);
  return {metrics.ascent(), metrics.descent(), QFontMetrics(Font).height()};
}

#else

namespace {

// Qt's 26.6 fixed-point value nearest to a font-unit value at a pixel size.
qreal Scaled(int Units, qreal PixelSize, qreal UnitsPerEm) {
  // For example, 1901 units at 11 pixels with 2048 units per em are 10.2104 pixels, or 653.47
  // sixty-fourths; rounded to 653 that gives 10.203125.
  return qRound(Units * PixelSize / UnitsPerEm * 64) / 64.0;
}

// Font tables are big-endian. Neither reader checks bounds, so the caller tests the table's size
// first.
int16_t SignedAt(const QByteArray& Table, int At) { return qFromBigEndian<qint16>(Table.constData() + At); }
uint16_t UnsignedAt(const QByteArray& Table, int At) { return qFromBigEndian<quint16>(Table.constData() + At); }

constexpr int kHheaSize = 10, kOs2Size = 78;
constexpr uint16_t kUseTypoMetrics = 0x80;

bool CarriesBitmaps(const QRawFont& Raw) {
  return !Raw.fontTable("EBLC").isEmpty() || !Raw.fontTable("CBLC").isEmpty() || !Raw.fontTable("bdat").isEmpty();
}

// hhea's ascender and descender, then OS/2's values over them: its
// typographic ones where the font asks for them, else its Windows ones.
void TakeTableMetrics(const QRawFont& Raw, TLineMetrics& Metrics) {
  const qreal size = Raw.pixelSize(), em = Raw.unitsPerEm();
  const QByteArray hhea = Raw.fontTable("hhea");
  if (hhea.size() >= kHheaSize) {
    const int ascent = SignedAt(hhea, 4), descent = SignedAt(hhea, 6);
    // The table's descender is normally negative, below the baseline, while Descent counts
    // downwards, hence the minus. Two zeros mean no values, and the earlier metrics stay.
    if (ascent != 0 || descent != 0) Metrics = {Scaled(ascent, size, em), -Scaled(descent, size, em), 0};
  }
  const QByteArray os2 = Raw.fontTable("OS/2");
  if (os2.size() < kOs2Size) return;
  if (UnsignedAt(os2, 62) & kUseTypoMetrics) {
    const int ascent = SignedAt(os2, 68), descent = SignedAt(os2, 70);
    if (ascent != 0 || descent != 0) Metrics = {Scaled(ascent, size, em), -Scaled(descent, size, em), 0};
  } else {
    // The Windows values are unsigned and the descent already counts downwards, so it isn't
    // negated.
    const int ascent = UnsignedAt(os2, 74), descent = UnsignedAt(os2, 76);
    if (ascent != 0 || descent != 0) Metrics = {Scaled(ascent, size, em), Scaled(descent, size, em), 0};
  }
}

}  // namespace

TLineMetrics LineMetricsOf(const QFont& Font) {
  const QFontMetricsF metrics(Font);
  TLineMetrics result{metrics.ascent(), metrics.descent(), 0};
  const QRawFont raw = QRawFont::fromFont(Font);
  // The test of unitsPerEm keeps Scaled from dividing by zero.
  if (raw.isValid() && raw.unitsPerEm() > 0 && !CarriesBitmaps(raw)) TakeTableMetrics(raw, result);
  // Each part is rounded by itself: 10.4 and 2.4 give 12, though their sum would round to 13.
  result.Height = qRound(result.Ascent) + qRound(result.Descent);
  return result;
}

#endif

}  // namespace qtcompat
