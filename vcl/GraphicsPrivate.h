#pragma once
// What the files of the graphics unit share among themselves: the Qt font
// behind a font description, and the lines of text that the text caches keep
// and the text drawing lays out.

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QLineF>
#include <QList>
#include <QRect>
#include <QString>
#include <QTextLayout>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/Graphics.h"
#include "vcl/Raster.h"

// A font as Qt draws it, with the metrics that measuring and drawing its text need.
struct TTextFont {
  QFont Font;
  QFontMetrics Metrics;
  int LineHeight;
  qreal Ascent;          // how far below a line's top its baseline lies, exactly
  qreal Descent;         // how far below the baseline the line reaches, exactly
  uint64_t Serial;       // tells this font's lines from others' in the line cache
  uint64_t Generation;   // the installed fonts it was found among
};

// The Qt font of a font description: its face where that draws at the
// requested size, else the nearest installed one.
QFont BuildQtFont(const std::string& name, int height, TFontStyles style, TFontPitch pitch);

// Whether this program shows text at a device pixel ratio above 1: on its
// screen, or on a canvas given such a ratio.
bool TextShownScaled();
// A canvas paints for a device pixel ratio above 1 from now on.
void NoteTextShownScaled();

// How a line is shown: with "&" marking access keys, and in right-to-left reading order.
enum TLineUse : unsigned { luPlain = 0, luAccessKeys = 1, luRightToLeft = 2 };

// One line of text as it is shown: the characters, and those that are underlined as access keys.
struct TShownLine {
  QString Text;
  QVector<QTextLayout::FormatRange> Underlines;
};

// The underline of an access key as a laid-out line draws it: a solid line of
// the text's colour.
struct TUnderline {
  QLineF Line;
  qreal Width = 0;
};

// A line in one font: its width, and once it is first drawn, what draws it.
// A plain line is drawn from its glyph runs, which gives the pixels of the
// laid-out line for far less work. Qt places the underlines and strike-outs
// of glyph runs by a rule of their own, which can differ by a pixel from a
// laid-out line's, so a line with decorations keeps its layout; when its only
// decorations are access-key underlines that the runs and our own lines
// reproduce pixel for pixel (checked once, when it is laid out), it is drawn
// that way too, except on a device picture.
struct TLaidOutLine {
  TShownLine Shown;
  // The width of the characters shown, measured when first asked: a line drawn
  // from its left edge once only needs none, and shaping it costs as much as
  // laying it out. A plain line is its text as it stands.
  std::optional<int> Width;
  bool Plain = false;
  bool LaidOut = false;
  QList<QGlyphRun> Runs;
  std::vector<TUnderline> Underlines;
  bool DrawnFromRuns = false;
  bool RunsUnchecked = false;  // a decorated line drawn once only: through its layout
  // Whether a decorated line's runs also give its layout's pixels on a device picture of the ratio checked last.
  double CheckedDeviceRatio = 0;
  bool DrawnFromRunsOnDevice = false;
  std::unique_ptr<QTextLayout> Decorated;  // the laid-out line, for a line with decorations
  // The device pixels the ink of a line drawn from its runs may touch, from where it is drawn; found when first asked.
  std::optional<QRect> InkBox;
  qreal BaselineShift = 0;  // from where the layout puts the baseline to where the font's ascent does
};

// Text shown as Use says, neither measured nor laid out.
TLaidOutLine LineToShow(const QString& text, unsigned use);
// The width of a line's characters shown plainly in font, the font it is shown in.
int WidthOf(TLaidOutLine& line, const TTextFont& font);
// The width of Text shown plainly in font, from the cache where it is kept.
int PlainLineWidth(const TTextFont& font, const QString& text);
// Text shown as Use says in font: from the cache, or made anew for a long
// line. The line is shared with the cache, so that it outlives its eviction
// by lines looked up while it is drawn.
std::shared_ptr<TLaidOutLine> LineOf(const TTextFont& font, const QString& text, unsigned use);

// A line of text drawn sharp into a canvas's device picture whose logical
// pixels wait to be drawn into the bitmap: what drawing them needs.
struct TPendingLine {
  raster::Area Clip;  // the logical pixels the line may touch
  TTextFont Font;
  QRgb Color;
  // The line, held while it waits: looked up again, it would be laid out anew
  // once the caches no longer keep it.
  std::shared_ptr<TLaidOutLine> Line;
  unsigned Use;
  int64_t Left, Top;  // the line's top-left corner
};

struct TPendingText {
  std::vector<TPendingLine> Lines;  // oldest first
  raster::Area Box;                 // holds every line's clip
};
