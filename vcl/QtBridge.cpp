/*
 * Keeps one program-wide error sink that receives what event handlers throw, and converts colours
 * and fonts between the library and Qt. Setting a sink replaces the earlier one for all later
 * errors, and an empty one brings back the log.
 */
#include "vcl/QtBridge.h"

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QtGlobal>

#include "vcl/SysUtils.h"

namespace {

THandlerErrorSink& ErrorSink() {
  static THandlerErrorSink sink;
  return sink;
}

void ReportHandlerError(const std::exception& E) {
  if (const THandlerErrorSink& sink = ErrorSink())
    sink(E);
  else
    qWarning("%s", E.what());
}

}  // namespace

void RunHandler(const std::function<void()>& Handler) {
  try {
    Handler();
  } catch (const std::exception& e) {
    ReportHandlerError(e);
  } catch (...) {
    ReportHandlerError(Exception("Unknown exception in an event handler"));
  }
}

void SetHandlerErrorSink(THandlerErrorSink Sink) { ErrorSink() = std::move(Sink); }

QColor ToQColor(TColor Color) {
  const TColor rgb = ColorToRGB(Color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

void AssignQFont(TFont& Font, const QFont& Source) {
  Font.SetName(Source.family().toStdString());
  // A Qt font holds its size in pixels or in points and reports -1 for the other, so the first
  // positive one counts. At 96 pixels per inch, 12 points give 16, stored as -16.
  const int pixels = Source.pixelSize() > 0 ? Source.pixelSize()
                     : Source.pointSizeF() > 0
                         ? qRound(Source.pointSizeF() * kScreenPixelsPerInch / kPointsPerInch)
                         : QFontInfo(Source).pixelSize();
  Font.SetHeight(-pixels);
  TFontStyles style;
  if (Source.bold()) style = style + fsBold;
  if (Source.italic()) style = style + fsItalic;
  if (Source.underline()) style = style + fsUnderline;
  if (Source.strikeOut()) style = style + fsStrikeOut;
  Font.SetStyle(style);
}
