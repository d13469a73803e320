#pragma once
// The device pixels of text drawn into a device picture, kept to be shown
// again. At a fractional ratio a caption with access keys is drawn through its
// layout, which costs far more than comparing and copying the pixels it
// covers, and menus draw the same captions at the same places over and over.
// What such a drawing leaves depends only on what is drawn where and on the
// pixels it is drawn over, so a drawing over the very pixels it was last drawn
// over is copied from that time.

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>

#include "vcl/Geometry.h"
#include "vcl/Raster.h"

// A line of text as a canvas draws it: font, characters, how they are shown, colour, top-left corner.
struct TTextDrawing {
  uint64_t Font;  // TTextFont::Serial
  QString Text;
  unsigned Use;  // TLineUse
  QRgb Color;
  int64_t Left, Top;
  friend bool operator==(const TTextDrawing&, const TTextDrawing&) = default;
};

// A drawing of that text into a device picture: clipped to the logical pixels
// Clip, at Ratio, the picture's corner at Origin on the screen's grid.
struct TTextPatchKey {
  TTextDrawing Drawing;
  raster::Area Clip;
  double Ratio;
  TPoint Origin;
  QImage::Format Format;
  friend bool operator==(const TTextPatchKey&, const TTextPatchKey&);
};

// Patches larger than this many device pixels are not kept.
constexpr int kMaxTextPatchPixels = 16384;

// Whether a patch of Picture is small enough to keep, and can be compared byte by byte.
bool KeepsTextPatch(const QImage& Picture, const QRect& Patch);

// Where Picture holds within Patch the pixels that Key was drawn over last,
// copies what that drawing left there, and says whether it did.
bool ReplayTextPatch(const TTextPatchKey& Key, QImage& Picture, const QRect& Patch);
// Keeps what Key left within Patch of Picture, drawn over Before.
void RememberTextPatch(const TTextPatchKey& Key, QImage Before, const QImage& Picture, const QRect& Patch);
