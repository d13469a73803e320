// Text on a canvas: lines laid out as Qt shapes them, with access keys and in
// either reading order, and drawn on the bitmap and its device picture.

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "vcl/DevicePicture.h"
#include "vcl/Graphics.h"
#include "vcl/GraphicsPrivate.h"
#include "vcl/Raster.h"

namespace {

// What one line of text may cost: characters beyond this many (UTF-16 code
// units) are neither measured nor drawn. No menu caption comes near it.
constexpr qsizetype kMaxShownLineLength = 32768;
// Wider than any line: a laid-out line is never wrapped.
constexpr qreal kUnboundedLineWidth = std::numeric_limits<qreal>::max();

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "&&" shows one "&"; "&" before another character underlines it; a lone "&" at the end shows nothing.
TShownLine WithAccessKeys(const QString& line) {
  TShownLine shown;
  for (qsizetype i = 0; i < line.size(); ++i) {
    if (line.at(i) != u'&') {
      shown.Text.append(line.at(i));
      continue;
    }
    if (++i == line.size()) break;
    if (line.at(i) != u'&') {
      const bool pair = line.at(i).isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate();
      QTextLayout::FormatRange underline;
      underline.start = static_cast<int>(shown.Text.size());
      underline.length = pair ? 2 : 1;
      underline.format.setFontUnderline(true);
      shown.Underlines.append(underline);
      if (pair) shown.Text.append(line.at(i++));
    }
    shown.Text.append(line.at(i));
  }
  return shown;
}

// Lines end at a carriage return, a line feed, or the pair of them.
QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) != u'\r' && text.at(i) != u'\n') continue;
    lines.append(text.mid(start, i - start));
    if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
    start = i + 1;
  }
  lines.append(text.mid(start));
  return lines;
}

// Where text is cut at End inside a character (a grapheme cluster) too long
// to keep whole: between two code points, never inside a surrogate pair.
qsizetype CutInsideCharacter(const QString& text, qsizetype end) {
  return text.at(end).isLowSurrogate() && text.at(end - 1).isHighSurrogate() ? end - 1 : end;
}

// Qt keeps an advance in 26.6 fixed point, which wraps beyond about 33 million
// pixels: a long line is measured in pieces that cannot reach that even in the
// largest font, cut between characters as the reader sees them, and the sum
// saturates. The character boundaries are walked once, forwards, so that the
// cost grows with the line's length even when one character is longer than a
// piece (a letter with thousands of accents); such a character is cut.
int Advance(const QFontMetrics& metrics, const QString& text) {
  constexpr qsizetype kPiece = 256;
  if (text.size() <= kPiece) return metrics.horizontalAdvance(text);
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
  qsizetype boundary = characters.toNextBoundary();
  qsizetype fits = 0;  // the furthest boundary within a piece of start
  int64_t width = 0;
  for (qsizetype start = 0; start < text.size();) {
    for (; boundary != -1 && boundary - start <= kPiece; boundary = characters.toNextBoundary()) fits = boundary;
    const qsizetype end = fits > start ? fits : CutInsideCharacter(text, start + kPiece);
    width += metrics.horizontalAdvance(text.mid(start, end - start));
    start = end;
  }
  return static_cast<int>(std::min<int64_t>(width, std::numeric_limits<int>::max()));
}

// A line is shown (measured and drawn) up to its last whole character within
// kMaxShownLineLength; a longer first character is cut between code points.
QString ShownPart(const QString& text) {
  if (text.size() <= kMaxShownLineLength) return text;
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
  characters.setPosition(kMaxShownLineLength);
  qsizetype end = characters.isAtBoundary() ? kMaxShownLineLength : characters.toPreviousBoundary();
  if (end <= 0) end = CutInsideCharacter(text, kMaxShownLineLength);
  return text.left(end);
}

}  // namespace

TLaidOutLine LineToShow(const QString& text, unsigned use) {
  TLaidOutLine line;
  line.Shown = (use & luAccessKeys) ? WithAccessKeys(text) : TShownLine{text, {}};
  line.Shown.Text = ShownPart(line.Shown.Text);
  line.Plain = use == luPlain && line.Shown.Text == text;
  return line;
}

// A line is as wide as its characters shown plainly (a caption's without its
// access keys), which measuring its item has most often measured already: a
// line shown otherwise takes that width rather than shaping the same
// characters again.
int WidthOf(TLaidOutLine& line, const TTextFont& font) {
  if (!line.Width)
    line.Width = line.Plain ? Advance(font.Metrics, line.Shown.Text) : PlainLineWidth(font, line.Shown.Text);
  return *line.Width;
}

namespace {

// The access-key underlines of a laid-out line where Qt draws them: from the
// key's left edge to its right edge, each rounded down, one rounded line
// thickness wide, the font's underline offset rounded up below the baseline
// and kept within the descent.
std::vector<TUnderline> AccessKeyUnderlines(const TShownLine& shown, const QTextLine& textLine, const TTextFont& font) {
  const QFontMetricsF metrics(font.Font);
  const qreal width = std::max<qreal>(std::round(metrics.lineWidth()), 1);
  const qreal half = width / 2;
  qreal offset = std::ceil(metrics.underlinePos()) + half;
  if (metrics.underlinePos() <= font.Descent) offset = std::min(offset, font.Descent - half);
  const qreal y = textLine.y() + textLine.ascent() + offset;
  std::vector<TUnderline> underlines;
  for (const QTextLayout::FormatRange& range : shown.Underlines) {
    const qreal from = textLine.cursorToX(range.start), to = textLine.cursorToX(range.start + range.length);
    underlines.push_back({QLineF(std::floor(std::min(from, to)), y, std::floor(std::max(from, to)), y), width});
  }
  return underlines;
}

void DrawFromRuns(QPainter& painter, const TLaidOutLine& line, const QPointF& origin) {
  for (const QGlyphRun& run : line.Runs) painter.drawGlyphRun(origin, run);
  if (line.Underlines.empty()) return;
  const QPen textPen = painter.pen();
  QPen pen(textPen.color(), 0, Qt::SolidLine, Qt::FlatCap);
  for (const TUnderline& underline : line.Underlines) {
    pen.setWidthF(underline.Width);
    painter.setPen(pen);
    painter.drawLine(underline.Line.translated(origin));
  }
  painter.setPen(textPen);
}

// Whether the runs and underlines of a decorated line give the pixels of its
// layout on a picture of device pixel ratio Ratio. The line is drawn at the
// fraction of a pixel below a line's top at which it is always drawn, and text
// is drawn at whole pixels across (at a whole ratio, whole device pixels), so
// what matches here matches wherever the line is drawn.
// Lines too wide to be checked at little cost are drawn as laid out.
bool RunsMatchLayout(TLaidOutLine& line, const TTextFont& font, int ratio = 1) {
  constexpr int kMargin = 2;
  constexpr int kMaxCheckedWidth = 4096;
  const int width = WidthOf(line, font);
  if (int64_t{width} * ratio > kMaxCheckedWidth || int64_t{font.LineHeight} * ratio > kMaxCheckedWidth)
    return false;
  const QSize size(width + 2 * kMargin, 2 * font.LineHeight + 2 * kMargin);
  const QPointF origin(kMargin, kMargin + line.BaselineShift);
  const auto drawn = [&](const std::function<void(QPainter&)>& draw) {
    QImage picture(size * ratio, QImage::Format_RGB32);
    if (picture.isNull()) return picture;
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font.Font);
    painter.setPen(Qt::black);
    draw(painter);
    painter.end();
    return picture;
  };
  const QImage laidOut = drawn([&](QPainter& p) { line.Decorated->draw(&p, origin); });
  return !laidOut.isNull() && laidOut == drawn([&](QPainter& p) { DrawFromRuns(p, line, origin); });
}

// What draws a laid-out line from its runs: the glyph runs of its one line
// and, for a line whose only decorations are access keys, the underlines that
// stand in for the layout's.
void KeepRuns(TLaidOutLine& line, const QTextLayout& layout, const TTextFont& font) {
  line.Runs = layout.glyphRuns();
  if (line.Shown.Underlines.isEmpty()) return;
  for (QGlyphRun& run : line.Runs) run.setUnderline(false);
  line.Underlines = AccessKeyUnderlines(line.Shown, layout.lineAt(0), font);
}

// A decorated line drawn a second time: from now on drawn from its runs where
// they give its layout's pixels.
void CheckRunsWhenDrawnAgain(TLaidOutLine& line, const TTextFont& font) {
  if (!line.RunsUnchecked) return;
  line.RunsUnchecked = false;
  KeepRuns(line, *line.Decorated, font);
  line.DrawnFromRuns = RunsMatchLayout(line, font);
}

// Lays the line out as Qt shapes it, once, and keeps what draws it. A line
// with decorations is drawn through its layout the first time; drawn again,
// it is checked once whether its runs give the same pixels (most lines are
// drawn once only, and the check costs two drawings).
void LayOut(TLaidOutLine& line, const TTextFont& font, unsigned use) {
  if (line.LaidOut) return;
  auto layout = std::make_unique<QTextLayout>(line.Shown.Text, font.Font);
  QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection((use & luRightToLeft) ? Qt::RightToLeft : Qt::LeftToRight);
  layout->setTextOption(option);
  layout->setFormats(line.Shown.Underlines);
  const bool fontDecorated = font.Font.underline() || font.Font.strikeOut();
  const bool decorated = !line.Shown.Underlines.isEmpty() || fontDecorated;
  layout->setCacheEnabled(decorated);
  layout->beginLayout();
  QTextLine textLine = layout->createLine();
  // A line that is never wrapped starts at its left edge whatever its width:
  // it gets no width of its own, which would shape it once more.
  textLine.setLineWidth(kUnboundedLineWidth);
  textLine.setPosition(QPointF(0, 0));
  layout->endLayout();
  line.BaselineShift = font.Ascent - textLine.ascent();
  line.LaidOut = true;
  line.DrawnFromRuns = !decorated;
  line.RunsUnchecked = decorated && !fontDecorated;
  if (decorated) line.Decorated = std::move(layout);
  else KeepRuns(line, *layout, font);
}

// Whether a line drawn from its runs on the canvas is drawn from them on a
// device picture of Ratio too: a decorated line only where that was checked.
// Only at a whole ratio does a line fall on the same fraction of a device
// pixel wherever it is drawn.
bool DrawnFromRunsOnDevice(TLaidOutLine& line, const TTextFont& font, double ratio) {
  if (!line.DrawnFromRuns || !line.Decorated) return line.DrawnFromRuns;
  if (ratio != std::floor(ratio)) return false;
  if (line.CheckedDeviceRatio != ratio) {
    line.DrawnFromRunsOnDevice = RunsMatchLayout(line, font, static_cast<int>(ratio));
    line.CheckedDeviceRatio = ratio;
  }
  return line.DrawnFromRunsOnDevice;
}

// Whether a coordinate falls on a whole pixel.
bool Whole(qreal coordinate) { return coordinate == std::floor(coordinate); }

// The pixels the glyphs and underlines of a line drawn from its runs may
// touch when it is drawn at a whole-pixel origin: each glyph's outline box (a
// run's own box is the line's, not its ink), one pixel wider on each side
// where the glyph falls on a fraction of a pixel, and each underline's with a
// pixel around it for where a thick line's rows are rounded.
QRect InkBoxOf(TLaidOutLine& line) {
  constexpr int kUnderlineSlack = 1;
  if (line.InkBox) return *line.InkBox;
  QRect ink;
  for (const QGlyphRun& run : line.Runs) {
    const QRawFont font = run.rawFont();
    const auto glyphs = run.glyphIndexes();  // a QVector in Qt 5
    const auto positions = run.positions();
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
      const int across = Whole(positions[i].x()) ? 0 : 1, down = Whole(positions[i].y()) ? 0 : 1;
      ink |= font.boundingRect(glyphs[i]).translated(positions[i]).toAlignedRect().adjusted(-across, -down, across, down);
    }
  }
  for (const TUnderline& underline : line.Underlines) {
    const qreal half = underline.Width / 2;
    const QRectF drawn = QRectF(underline.Line.p1(), underline.Line.p2()).normalized().adjusted(0, -half, 0, half);
    ink |= drawn.toAlignedRect().adjusted(-kUnderlineSlack, -kUnderlineSlack, kUnderlineSlack, kUnderlineSlack);
  }
  line.InkBox = ink;
  return ink;
}

// The clip a line needs when drawn at Origin within Clip: none where it is
// drawn from its runs and all its ink lies inside Clip, which gives the same
// pixels, and Qt 5 blits glyphs near a clip's edge through a slow path that
// builds the clip's scanlines anew for each clip set. Most lines are drawn
// once only, and finding the ink costs a look at each glyph: a line is
// clipped as asked until it is drawn again (Again).
QRect ClipFor(TLaidOutLine& line, const QPointF& origin, const QRect& clip, bool again) {
  if (!again || !line.DrawnFromRuns || line.Runs.isEmpty() || origin != origin.toPoint()) return clip;
  return clip.contains(InkBoxOf(line).translated(origin.toPoint())) ? QRect() : clip;
}

// The logical pixels within Clip that a line drawn from its runs at Origin
// may set on a device picture: its ink, and round it as far as the glyphs,
// drawn at the device's size, may reach beyond their outlines at the line's.
raster::Area ReachOf(TLaidOutLine& line, const QPointF& origin, const raster::Area& clip) {
  constexpr int kDeviceGlyphSlack = 2;
  if (line.Runs.isEmpty()) return {};
  const QRect ink = QRectF(InkBoxOf(line)).translated(origin).toAlignedRect().adjusted(
      -kDeviceGlyphSlack, -kDeviceGlyphSlack, kDeviceGlyphSlack, kDeviceGlyphSlack);
  const raster::Area reach{std::max(ink.left(), clip.left), std::max(ink.top(), clip.top),
                           std::min(ink.right() + 1, clip.right), std::min(ink.bottom() + 1, clip.bottom)};
  return reach.Empty() ? raster::Area{} : reach;
}

// Draws a laid-out line with the layout's origin at Origin, from its runs where they give the layout's pixels.
void DrawLaidOutLine(QPainter& painter, const TLaidOutLine& line, const QPointF& origin, bool fromRuns) {
  if (fromRuns) return DrawFromRuns(painter, line, origin);
  line.Decorated->draw(&painter, origin);
}

struct TTextPen {
  const TTextFont& Font;
  QColor Color;
  std::optional<QRgb> Background;  // the brush colour behind the text, unless the brush is bsClear
};

TTextPen TextPenOf(const TCanvas& canvas) {
  TTextPen pen{canvas.Font()->TextFont(),
               QColor::fromRgb(raster::OpaquePixel(ColorToRGB(canvas.Font()->Color()))), std::nullopt};
  if (canvas.Brush()->Style() != bsClear) pen.Background = raster::OpaquePixel(ColorToRGB(canvas.Brush()->Color()));
  return pen;
}

bool Meet(const raster::Area& a, const raster::Area& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

bool Inside(const raster::Area& inner, const raster::Area& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

raster::Area Union(const raster::Area& a, const raster::Area& b) {
  if (a.Empty()) return b;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

QRect ToQRect(const raster::Area& area) { return QRect(area.left, area.top, area.Width(), area.Height()); }

}  // namespace

// Text on the canvas, with access to its bitmap, device picture and pending text.
struct TCanvasText {
  // Draws the lines, each a line height below the one before, clipped to clip;
  // leftOf gives a line's left edge from what measures its width; each line's
  // top-left corner is where it starts, its baseline the font's ascent below.
  // Lines wholly outside clip are skipped, so that Qt never gets coordinates
  // far outside the image; a line is measured for that only where it starts
  // left of the clip. With a device picture, each line is drawn into it at the
  // device's resolution, over the blocks of what was painted before, and waits
  // to be drawn into the bitmap.
  template <class LeftOf>
  static void DrawLines(TCanvas& canvas, const TTextPen& pen, const QStringList& lines, int64_t top,
                        const raster::Area& clip, unsigned use, LeftOf leftOf) {
    if (clip.Empty()) return;
    QImage& image = canvas.Surface();
    TDevicePicture* device = canvas.device_.get();
    const int lineHeight = pen.Font.LineHeight;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      const int64_t lineTop = top + i * int64_t{lineHeight};
      if (lineTop >= clip.bottom) break;
      if (lineTop + lineHeight <= clip.top) continue;
      // Held, not looked up again: filling, settling and pending the line look up others, which may evict it.
      const std::shared_ptr<TLaidOutLine> held = LineOf(pen.Font, lines[i], use);
      TLaidOutLine& line = *held;
      const auto width = [&] { return WidthOf(line, pen.Font); };
      const int64_t left = leftOf(width);
      if (left >= clip.right || (left < clip.left && left + width() <= clip.left)) continue;
      if (pen.Background)
        canvas.FillArea(raster::Clip(image, std::max<int64_t>(left, clip.left), std::max<int64_t>(lineTop, clip.top),
                                     std::min<int64_t>(left + width(), clip.right),
                                     std::min<int64_t>(lineTop + lineHeight, clip.bottom)),
                        *pen.Background);
      const bool drawnBefore = line.LaidOut;
      if (drawnBefore) CheckRunsWhenDrawnAgain(line, pen.Font);
      LayOut(line, pen.Font, use);
      const QPointF origin(static_cast<qreal>(left), static_cast<qreal>(lineTop) + line.BaselineShift);
      if (!device) {
        canvas.SettleTextIn(clip);
        QPainter& painter =
            canvas.TextPainter(ClipFor(line, origin, ToQRect(clip), drawnBefore), pen.Font, pen.Color.rgb());
        DrawLaidOutLine(painter, line, origin, line.DrawnFromRuns);
        continue;
      }
      canvas.SettleTextForDevice();
      device->Sync(image);
      Pend(canvas, {clip, pen.Font, pen.Color.rgb(), held, use, left, lineTop});
      const bool fromRuns = DrawnFromRunsOnDevice(line, pen.Font, device->Ratio());
      const auto paint = [&](QPainter& sharp) { DrawLaidOutLine(sharp, line, origin, fromRuns); };
      const TTextStyle style{pen.Font.Font, pen.Font.Serial, pen.Color.rgb()};
      // A line drawn through its layout costs more than comparing and copying the pixels it was drawn on.
      if (fromRuns)
        device->PaintText(clip, style, paint, ReachOf(line, origin, clip));
      else
        device->PaintText(clip, style, {pen.Font.Serial, lines[i], use, pen.Color.rgb(), left, lineTop}, paint);
    }
  }

  // A canvas that is only ever written on keeps at most this many lines pending.
  static constexpr size_t kMaxPendingLines = 256;

  static void Pend(TCanvas& canvas, TPendingLine line) {
    if (!canvas.pending_text_) canvas.pending_text_ = std::make_unique<TPendingText>();
    TPendingText& pending = *canvas.pending_text_;
    if (pending.Lines.size() == kMaxPendingLines) canvas.SettleText();
    pending.Box = Union(pending.Box, line.Clip);
    pending.Lines.push_back(std::move(line));
  }
};

void TCanvas::SettleText() {
  if (!pending_text_ || pending_text_->Lines.empty()) return;
  const std::vector<TPendingLine> lines = std::move(pending_text_->Lines);
  *pending_text_ = {};
  for (const TPendingLine& pending : lines) {
    TLaidOutLine& line = *pending.Line;
    LayOut(line, pending.Font, pending.Use);
    const QPointF origin(static_cast<qreal>(pending.Left), static_cast<qreal>(pending.Top) + line.BaselineShift);
    QPainter& painter =
        TextPainter(ClipFor(line, origin, ToQRect(pending.Clip), true), pending.Font, pending.Color);
    DrawLaidOutLine(painter, line, origin, line.DrawnFromRuns);
  }
}

void TCanvas::SettleTextIn(const raster::Area& Area, bool Covers) {
  if (!pending_text_ || !Meet(pending_text_->Box, Area)) return;
  std::vector<TPendingLine>& lines = pending_text_->Lines;
  if (Covers) {
    // Whatever such a line would draw is painted over.
    std::erase_if(lines, [&](const TPendingLine& line) { return Inside(line.Clip, Area); });
    pending_text_->Box = {};
    for (const TPendingLine& line : lines) pending_text_->Box = Union(pending_text_->Box, line.Clip);
  }
  // Lines may overlap one another: all are settled, in the order they were drawn.
  if (std::any_of(lines.begin(), lines.end(), [&](const TPendingLine& line) { return Meet(line.Clip, Area); }))
    SettleText();
}

void TCanvas::SettleTextForDevice() {
  if (pending_text_ && device_) SettleTextIn(device_->Unsynced(bitmap_.image_));
}

QPainter& TCanvas::TextPainter(const QRect& Clip, const TTextFont& Font, QRgb Color) {
  QImage& image = Surface();
  if (!text_painter_) {
    text_painter_ = std::make_unique<QPainter>(&image);
    // A new painter clips nothing; no text is drawn in font 0 or in a transparent colour.
    text_settings_ = {};
  }
  QPainter& painter = *text_painter_;
  if (Clip != text_settings_.Clip) {
    if (Clip.isNull()) painter.setClipping(false);
    else painter.setClipRect(Clip);
  }
  if (Font.Serial != text_settings_.FontSerial) painter.setFont(Font.Font);
  if (Color != text_settings_.Color) painter.setPen(QColor::fromRgb(Color));
  text_settings_ = {Clip, Font.Serial, Color};
  return painter;
}

TSize TCanvas::TextExtent(std::string_view Text) const {
  const TTextFont& font = font_->TextFont();
  return {PlainLineWidth(font, ToQString(Text)), font.LineHeight};
}

int TCanvas::TextHeight(std::string_view) const { return font_->TextFont().LineHeight; }

void TCanvas::TextOut(int X, int Y, std::string_view Text) {
  const QString text = ToQString(Text);
  const TTextPen pen = TextPenOf(*this);
  TCanvasText::DrawLines(*this, pen, {text}, Y,
                         raster::Clip(Surface(), INT64_MIN / 2, INT64_MIN / 2, INT64_MAX / 2, INT64_MAX / 2), luPlain,
                         [X](const auto&) { return int64_t{X}; });
  const int width = PlainLineWidth(pen.Font, text);
  pen_pos_ = {static_cast<int>(static_cast<uint32_t>(X) + static_cast<uint32_t>(width)), Y};
}

int DrawText(HDC DC, std::string_view Text, const TRect& Rect, unsigned Format) {
  if (!DC) return 0;
  const QStringList lines = SplitLines(ToQString(Text));
  const TTextPen pen = TextPenOf(*DC);
  QImage& image = DC->Surface();
  const auto leftOf = [&](const auto& widthOf) -> int64_t {
    return (Format & DT_RIGHT) ? int64_t{Rect.Right} - widthOf() : int64_t{Rect.Left};
  };
  const unsigned use = luAccessKeys | ((Format & DT_RTLREADING) ? luRightToLeft : luPlain);
  TCanvasText::DrawLines(*DC, pen, lines, Rect.Top, raster::Clip(image, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom),
                         use, leftOf);
  const int64_t height = static_cast<int64_t>(lines.size()) * pen.Font.LineHeight;
  return static_cast<int>(std::min<int64_t>(height, std::numeric_limits<int>::max()));
}
