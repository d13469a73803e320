#include "qtstyle/IconImageList.h"

#include "qtstyle/MonochromeIcon.h"
#include "vcl/qtcompat/IconPixmap.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// Picture in straight 32-bit with alpha, as Qt converts it. An opaque picture
// is that already but for its alpha, which Qt sets to 255 (its own opaque
// pictures hold it already): its pixels are taken as they are, without Qt's
// general conversion, which costs as much as asking the icon for it.
QImage Straight(QImage Picture) {
  constexpr QRgb kOpaque = 0xff000000u;
  if (Picture.format() != QImage::Format_RGB32 || !Picture.reinterpretAsFormat(QImage::Format_ARGB32))
    return Picture.convertToFormat(QImage::Format_ARGB32);
  const int width = Picture.width(), height = Picture.height();
  const qsizetype stride = Picture.bytesPerLine();
  uchar* const rows = Picture.bits();
  for (int y = 0; y < height; ++y) {
    auto* const row = reinterpret_cast<QRgb*>(rows + y * stride);
    for (int x = 0; x < width; ++x) row[x] |= kOpaque;
  }
  return Picture;
}

// Icon in Mode for a device pixel ratio Ratio: Size logical pixels
// square, as many device pixels, a smaller pixmap centred on it; null at a
// ratio above 1 when the icon has nothing finer than its picture at ratio 1.
// The square is straight (not premultiplied) 32-bit with alpha, as an image
// list keeps its pictures; Qt converts the pixmap's pixels into it.
QImage IconPicture(const QIcon& Icon, QIcon::Mode Mode, int Size, double Ratio) {
  const QPixmap pixmap = qtcompat::IconPixmapAtRatio(Icon, QSize(Size, Size), Ratio, Mode);
  if (Ratio > 1 && pixmap.devicePixelRatio() <= 1) return {};
  const int side = static_cast<int>(std::lround(Size * Ratio));
  if (pixmap.width() == side && pixmap.height() == side) return Straight(pixmap.toImage());
  QImage square(side, side, QImage::Format_ARGB32);
  square.setDevicePixelRatio(Ratio);
  square.fill(Qt::transparent);
  const QSizeF shown = qtcompat::LogicalSize(pixmap);
  QPainter painter(&square);
  painter.drawPixmap(QPointF(std::floor((Size - shown.width()) / 2), std::floor((Size - shown.height()) / 2)), pixmap);
  painter.end();
  return square;
}

// The device pixels [Edge(i), Edge(i + 1)) of logical pixel i at Ratio.
int Edge(int Logical, double Ratio) { return static_cast<int>(std::lround(Logical * Ratio)); }

// Whether any device pixel of Fine in Block is not transparent; its mean colour in Mean.
bool Covered(const QImage& Fine, const QRect& Block, QRgb& Mean) {
  int sum[4] = {0, 0, 0, 0};
  int count = 0;
  bool covered = false;
  for (int y = Block.top(); y <= Block.bottom(); ++y)
    for (int x = Block.left(); x <= Block.right(); ++x) {
      const QRgb p = Fine.pixel(x, y);
      covered = covered || qAlpha(p) != 0;
      sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p), sum[3] += qAlpha(p);
      ++count;
    }
  if (count != 0) Mean = qRgba(sum[0] / count, sum[1] / count, sum[2] / count, std::max(1, sum[3] / count));
  return covered;
}

// On a dense screen the fine picture is what shows; the picture at ratio 1
// stands for it where the painter asks which pixels the image covers (its
// shadow falls beside them). Each of its pixels is made transparent where the
// fine picture leaves that pixel's device pixels transparent, and where the
// fine picture covers what it leaves transparent it takes their mean.
QImage CoveringAsFine(QImage Picture, const QImage& Fine, double Ratio) {
  for (int y = 0; y < Picture.height(); ++y)
    for (int x = 0; x < Picture.width(); ++x) {
      const QRect block(QPoint(Edge(x, Ratio), Edge(y, Ratio)), QPoint(Edge(x + 1, Ratio) - 1, Edge(y + 1, Ratio) - 1));
      QRgb mean = 0;
      const bool covered = Covered(Fine, block.intersected(Fine.rect()), mean);
      const QRgb own = Picture.pixel(x, y);
      if (!covered) Picture.setPixel(x, y, own & RGB_MASK);
      else if (qAlpha(own) == 0) Picture.setPixel(x, y, mean);
    }
  return Picture;
}

QImage TransparentSquare(int Size) {
  QImage square(Size, Size, QImage::Format_ARGB32);
  square.fill(Qt::transparent);
  return square;
}

}  // namespace

TIconImageList::TIconImageList(TComponent* AOwner, int IconSize, QIcon::Mode Mode) : TImageList(AOwner), mode_(Mode) {
  SetWidth(IconSize);
  SetHeight(IconSize);
  SetPicture(kShownIndex, TransparentSquare(IconSize));
}

void TIconImageList::ShowIcon(const QIcon& Icon, double Ratio) {
  const QImage picture = IconPicture(Icon, mode_, Width(), 1);
  fine_ = Ratio > 1 ? IconPicture(Icon, mode_, Width(), Ratio) : QImage();
  fine_ratio_ = fine_.isNull() ? 0 : Ratio;
  SetPicture(kShownIndex, fine_.isNull() ? picture : CoveringAsFine(picture, fine_, Ratio));
  monochrome_ = IsMonochrome(fine_.isNull() ? Picture(kShownIndex) : fine_);
}

QImage TIconImageList::FinePicture(int Index, double Ratio) const {
  return Index == kShownIndex && Ratio == fine_ratio_ ? fine_ : QImage();
}
