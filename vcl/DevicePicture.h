#pragma once
// What a canvas shows on a screen whose device pixel ratio is above 1.
//
// The canvas keeps painting its bitmap in logical pixels, exactly as at ratio
// 1. This picture, at the device's resolution, shows every logical pixel that
// a shape, fill or copy set as one solid block of device pixels, while text is
// drawn into it by Qt at the device's resolution, so that captions are as
// sharp as Qt's own, and so are pictures that come in the device's resolution.
// Whatever was painted last over a logical pixel shows.
//
// Logical pixel x covers device columns round((o + x) * r) - round(o * r) up
// to the same for x + 1, where o is the bitmap's place on the screen's logical
// grid: the rounding Qt uses for its own widgets, so neighbouring pictures
// meet without a gap or an overlap.

#include <QFont>
#include <QImage>
#include <QPen>
#include <QRect>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "vcl/Geometry.h"
#include "vcl/Raster.h"
#include "vcl/TextPatches.h"

class QPainter;

// The font and colour a line of text is drawn in. Setting a font on a painter
// costs Qt 5 about as much as drawing a short line: a picture's painter keeps
// them from line to line while they stay the same.
struct TTextStyle {
  const QFont& Font;
  uint64_t FontSerial;  // tells fonts apart; no font has serial 0
  QRgb Color;
};

// Where Logical, a coordinate on the screen's logical grid, lies on the device
// at Ratio: rounded to the nearest device pixel, as Qt places its widgets.
inline int64_t DeviceCoordinate(int64_t Logical, double Ratio) {
  return std::llround(static_cast<double>(Logical) * Ratio);
}

// Columns Left .. Right - 1 of a row; empty where Left >= Right.
struct TSpan {
  int Left = 0, Right = 0;
  bool Empty() const { return Left >= Right; }
};

class TDevicePicture {
 public:
  // Ratio lies within kMinDevicePixelRatio .. kMaxDevicePixelRatio.
  TDevicePicture(double Ratio, TPoint Origin);
  ~TDevicePicture();

  double Ratio() const { return ratio_; }
  TPoint Origin() const { return origin_; }
  // The bitmap now lies at Origin: every pixel is shown again, in the same picture when its size stays.
  void MoveTo(TPoint Origin);

  // Logical pixels of Logical that a shape, fill or copy has just set.
  void MarkSpan(const QImage& Logical, int Y, int Left, int Right);
  void MarkArea(const QImage& Logical, const raster::Area& Area);
  // The pixels raster::Copy writes when it copies From of Source to (X, Y) in this mode.
  void MarkCopy(const QImage& Logical, int X, int Y, const QImage& Source, const raster::Area& From,
                raster::CopyMode Mode, QRgb Key);
  // Every pixel of the bitmap may have changed (it was replaced, or handed out row by row).
  void MarkAll() { whole_ = true; }

  // The pixels of Logical that the next sync reads: every marked one, or all
  // of them when the picture is to show every pixel anew.
  raster::Area Unsynced(const QImage& Logical) const;
  // Shows every marked pixel of Logical as its block: before text is drawn
  // into Logical, so that the blocks hold what lies under the text.
  void Sync(const QImage& Logical);
  // The picture, in step with Logical; its devicePixelRatio is the ratio.
  const QImage& Picture(const QImage& Logical);
  // Paint draws text in logical coordinates of the bitmap, at the device's
  // resolution over the blocks as last synced, clipped to the device pixels of
  // the logical pixels Clip, with a painter set to Style. It sets none of the
  // pixels of Clip outside those of Reach (by default, all of Clip).
  void PaintText(const raster::Area& Clip, const TTextStyle& Style, const std::function<void(QPainter&)>& Paint,
                 std::optional<raster::Area> Reach = {});
  // As PaintText, for the text Drawing: drawn again over the very pixels it
  // was last drawn over, what it left then is copied.
  void PaintText(const raster::Area& Clip, const TTextStyle& Style, const TTextDrawing& Drawing,
                 const std::function<void(QPainter&)>& Paint);
  // Blends Fine, a picture at the device's resolution, over the blocks as last
  // synced, its top-left corner where logical pixel At starts, within the
  // device pixels of the logical pixels Clip.
  void PaintPicture(const raster::Area& Clip, TPoint At, const QImage& Fine);

 private:
  // The device column (row) where logical column (row) Logical starts, Origin being the bitmap's corner.
  int Edge(int Logical, int Origin) const;
  // Edge of every logical column (row) from 0 to the bitmap's width (height), found when it is sized.
  std::vector<int> Edges(int Count, int Origin) const;
  QRect DeviceRect(const raster::Area& Area) const;
  // Whether the mask and the picture are sized for Logical.
  bool Fits(const QImage& Logical) const;
  // Sizes the mask and the picture for Logical; a new size leaves every pixel to be shown again.
  void Fit(const QImage& Logical);
  void Mark(int Y, int Left, int Right);
  // Shows every pixel of Logical anew.
  void SyncWhole(const QImage& Logical);
  // Whether the picture shown holds the blocks it was last shown with at the edges found now.
  bool ShowsBlocksAtEdges() const;
  // Shows every pixel of Logical anew; where the picture ShowsBlocks, only where they differ or were drawn over.
  void SyncRows(const QImage& Logical, bool ShowsBlocks);
  // Logical pixels of Reach in the picture shown now show what was drawn over their blocks.
  void Overdraw(const raster::Area& Reach);
  // The picture shown now.
  QImage& Shown() { return pictures_[shown_].Picture; }
  const QImage& Shown() const { return pictures_[shown_].Picture; }
  // Shows a picture of Size and Format: the one shown, the one kept, or a new one.
  void SizePicture(const QSize& Size, QImage::Format Format);
  // The painter that draws text into the picture shown, kept from line to line, set to Style.
  QPainter& TextPainter(const TTextStyle& Style);

  // A picture and the painter of its text. Beginning a painter costs more
  // than drawing a short line: one stays on its picture until the picture is
  // replaced. (A copy of a picture being painted is a copy of its pixels, so
  // readers keep what they took.) Declared after the picture, so that it ends
  // first.
  struct TPicture {
    QImage Picture;
    std::unique_ptr<QPainter> TextPainter;
    // What the painter was set to (serial 0 before it was), as the painter holds them.
    uint64_t FontSerial = 0;
    QFont FontSet;
    QPen PenSet;
    // The colour of each logical pixel's block as last shown, row by row, and
    // the edges it was shown at: a bitmap shown anew in the same picture (the
    // next item of a menu) writes only the pixels that change.
    std::vector<QRgb> Blocks;
    std::vector<int> Columns, Rows;
    // For each logical row, the columns text or a picture was drawn over since, in at most two spans.
    std::vector<std::array<TSpan, 2>> Drawn;
  };

  double ratio_;
  TPoint origin_;
  // At a fractional ratio a bitmap moved from item to item down a menu takes
  // one of two device sizes in turn: the picture of the other size is kept.
  TPicture pictures_[2];
  int shown_ = 0;
  QSize logical_size_;
  std::vector<int> column_edges_;
  std::vector<int> row_edges_;
  TPoint edges_origin_;  // the origin the edges were found for
  std::vector<uint8_t> marked_;  // one byte per logical pixel, row by row
  raster::Area marked_box_;      // holds every marked pixel
  bool whole_ = true;
};
