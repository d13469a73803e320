#include "qtstyle/IconImageList.h"

#include "vcl/qtcompat/IconPixmap.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace {

// Icon in Mode for a device pixel ratio Ratio: Size logical pixels square, as
// many device pixels, a smaller pixmap centred on it; null at a ratio above 1
// when the icon has nothing finer than its picture at ratio 1.
QImage IconPicture(const QIcon& Icon, QIcon::Mode Mode, int Size, double Ratio) {
  const QPixmap pixmap = qtcompat::IconPixmapAtRatio(Icon, QSize(Size, Size), Ratio, Mode);
  if (Ratio > 1 && pixmap.devicePixelRatio() <= 1) return {};
  const int side = static_cast<int>(std::lround(Size * Ratio));
  QImage square(side, side, QImage::Format_ARGB32);
  square.setDevicePixelRatio(Ratio);
  square.fill(Qt::transparent);
  const QSizeF shown = qtcompat::LogicalSize(pixmap);
  QPainter painter(&square);
  painter.drawPixmap(QPointF(std::floor((Size - shown.width()) / 2), std::floor((Size - shown.height()) / 2)), pixmap);
  painter.end();
  return square;
}

}  // namespace

TIconImageList::TIconImageList(TComponent* AOwner, int IconSize, QIcon::Mode Mode) : TImageList(AOwner), mode_(Mode) {
  SetWidth(IconSize);
  SetHeight(IconSize);
}

int TIconImageList::AddIcon(const QIcon& Icon) {
  TBitmap bitmap;
  bitmap.SetImage(IconPicture(Icon, mode_, Width(), 1));
  const int index = Add(&bitmap, nullptr);
  // A list emptied since (Clear) starts its icons afresh.
  icons_.resize(static_cast<size_t>(index));
  icons_.push_back({Icon, 0, {}});
  return index;
}

QImage TIconImageList::FinePicture(int Index, double Ratio) const {
  if (static_cast<size_t>(Index) >= icons_.size()) return {};
  TKeptIcon& kept = icons_[static_cast<size_t>(Index)];
  if (kept.FineRatio != Ratio) {
    kept.Fine = IconPicture(kept.Icon, mode_, Width(), Ratio);
    kept.FineRatio = Ratio;
  }
  return kept.Fine;
}
