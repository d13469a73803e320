#pragma once
// An icon's pixmap for a device pixel ratio, and a pixmap's size in logical
// pixels. Qt 6 takes the ratio as an argument; Qt 5 picks it from the
// application, so its pixmap is brought to the ratio asked for and marked
// with the ratio Qt 6 would give it: the one its pixels have to the size
// asked for, at least 1, so that an icon with nothing finer keeps ratio 1.

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QSizeF>

#include <algorithm>

namespace qtcompat {

inline QPixmap IconPixmapAtRatio(const QIcon& Icon, QSize Size, qreal Ratio, QIcon::Mode Mode) {
#if QT_VERSION_MAJOR >= 6
  return Icon.pixmap(Size, Ratio, Mode);
#else
  const QSize device = (QSizeF(Size) * std::max<qreal>(Ratio, 1)).toSize();
  QPixmap pixmap = Icon.pixmap(device, Mode);
  if (pixmap.width() > device.width() || pixmap.height() > device.height())
    pixmap = pixmap.scaled(device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  const bool fitsTheDevice = (pixmap.width() == device.width() && pixmap.height() <= device.height()) ||
                             (pixmap.width() <= device.width() && pixmap.height() == device.height());
  const qreal scale = 0.5 * (qreal(pixmap.width()) / device.width() + qreal(pixmap.height()) / device.height());
  pixmap.setDevicePixelRatio(Ratio > 1 ? (fitsTheDevice ? Ratio : std::max<qreal>(1, Ratio * scale)) : 1);
  return pixmap;
#endif
}

inline QSizeF LogicalSize(const QPixmap& Pixmap) {
#if QT_VERSION_MAJOR >= 6
  return Pixmap.deviceIndependentSize();
#else
  return QSizeF(Pixmap.size()) / Pixmap.devicePixelRatio();
#endif
}

}  // namespace qtcompat
