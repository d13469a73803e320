#pragma once
// Where the window layer meets Qt: handlers that Qt raises, and the fonts and
// colours that pass between Qt and the library. The forms and the menu host
// both stand on this unit, so neither needs the other for it.

#include <exception>
#include <functional>

#include "vcl/Graphics.h"

class QColor;
class QFont;

// Runs a handler on behalf of Qt, whose event loop cannot carry an exception:
// one that escapes goes to the handler error sink (the application object's
// HandleException), or to Qt's warning log while none is set.
void RunHandler(const std::function<void()>& Handler);

// Where RunHandler reports the exceptions that escape handlers.
using THandlerErrorSink = std::function<void(const std::exception&)>;
void SetHandlerErrorSink(THandlerErrorSink Sink);

// Copies a font that comes back from Qt (a dialog's choice, a widget's font)
// into Font: family, pixel height, bold, italic, underline and strike-out.
// Colour, character set and pitch stay as they were.
void AssignQFont(TFont& Font, const QFont& Source);
// The Qt colour of a TColor, system colours turned into RGB.
QColor ToQColor(TColor Color);
