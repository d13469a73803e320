/*
 * Keeps pairs of pixel patches, before and after a text drawing, in one least-recently-used cache.
 * ReplayTextPatch copies the After pixels only if the picture now holds exactly the Before pixels.
 * When it returns false the text has to be drawn, and RememberTextPatch then takes the pixels
 * saved before that drawing and copies the result from the picture. Both apply KeepsTextPatch
 * first, on which the byte arithmetic of the helpers relies.
 */
#include "vcl/TextPatches.h"

#include <cstring>
#include <utility>

#include "vcl/LruCache.h"
#include "vcl/qtcompat/HashMulti.h"

namespace {

// Enough for the captions of a few menus, each plain and selected: at most
// 2 x 64 x 16384 pixels of 4 bytes, 8 MB, and far less for menus as they are.
constexpr size_t kMaxTextPatches = 64;

bool SameArea(const raster::Area& a, const raster::Area& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

struct TTextPatchKeyHash {
  // Covers the same fields as the equality of the keys. A field added to the key belongs in both,
  // or drawings that differ would share a patch.
  size_t operator()(const TTextPatchKey& key) const {
    const TTextDrawing& d = key.Drawing;
    return qtcompat::HashMulti(d.Font, d.Text, d.Use, d.Color, qint64{d.Left}, qint64{d.Top}, key.Clip.left,
                               key.Clip.top, key.Clip.right, key.Clip.bottom, key.Ratio, key.Origin.X, key.Origin.Y,
                               static_cast<int>(key.Format));
  }
};

struct TTextPatch {
  QImage Before, After;  // the pixels of the patch before and after the drawing
};

TLruCache<TTextPatchKey, TTextPatch, TTextPatchKeyHash>& Patches() {
  static TLruCache<TTextPatchKey, TTextPatch, TTextPatchKeyHash> patches(kMaxTextPatches);
  return patches;
}

// The bytes of a row of the patch in Picture.
size_t RowBytes(const QImage& Picture, const QRect& Patch) {
  // Dividing the depth by 8 needs pixels of whole bytes: a patch 10 pixels wide at depth 32 has
  // rows of 40 bytes.
  return static_cast<size_t>(Patch.width()) * static_cast<size_t>(Picture.depth() / 8);
}

const uchar* PatchRow(const QImage& Picture, const QRect& Patch, int Row) {
  return Picture.constScanLine(Patch.top() + Row) + static_cast<size_t>(Patch.left()) * (Picture.depth() / 8);
}

bool HoldsPatch(const QImage& Picture, const QRect& Patch, const QImage& Pixels) {
  const size_t bytes = RowBytes(Picture, Patch);
  // Rows are compared one at a time since those of the patch lie apart within the wider picture,
  // and the padding that may end a scan line must not count.
  for (int row = 0; row < Patch.height(); ++row)
    if (std::memcmp(PatchRow(Picture, Patch, row), Pixels.constScanLine(row), bytes) != 0) return false;
  return true;
}

}  // namespace

bool operator==(const TTextPatchKey& a, const TTextPatchKey& b) {
  return a.Drawing == b.Drawing && SameArea(a.Clip, b.Clip) && a.Ratio == b.Ratio && a.Origin == b.Origin &&
         a.Format == b.Format;
}

bool KeepsTextPatch(const QImage& Picture, const QRect& Patch) {
  return Picture.depth() % 8 == 0 && Picture.rect().contains(Patch) && !Patch.isEmpty() &&
         int64_t{Patch.width()} * Patch.height() <= kMaxTextPatchPixels;
}

bool ReplayTextPatch(const TTextPatchKey& Key, QImage& Picture, const QRect& Patch) {
  if (!KeepsTextPatch(Picture, Patch)) return false;
  TTextPatch& patch = Patches().Find(Key, [] { return TTextPatch{}; });
  // A key without pixels yet has a null Before, whose size can't match a patch that isn't empty.
  // Size and format must agree before HoldsPatch reads the rows as raw bytes.
  if (patch.Before.size() != Patch.size() || patch.Before.format() != Picture.format() ||
      !HoldsPatch(Picture, Patch, patch.Before))
    return false;
  const size_t bytes = RowBytes(Picture, Patch);
  const int left = Patch.left() * (Picture.depth() / 8);
  for (int row = 0; row < Patch.height(); ++row)
    std::memcpy(Picture.scanLine(Patch.top() + row) + left, patch.After.constScanLine(row), bytes);
  return true;
}

void RememberTextPatch(const TTextPatchKey& Key, QImage Before, const QImage& Picture, const QRect& Patch) {
  if (!KeepsTextPatch(Picture, Patch) || Before.size() != Patch.size()) return;
  QImage after = Picture.copy(Patch);
  // A copy that could not be allocated is null and isn't kept.
  if (after.size() != Patch.size()) return;
  TTextPatch& patch = Patches().Find(Key, [] { return TTextPatch{}; });
  // Each key holds one pair, so a drawing over another background replaces the earlier one.
  patch = {std::move(Before), std::move(after)};
}
