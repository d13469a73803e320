#pragma once
// An icon's pixmap of one pixel per logical pixel, whatever the screen. Qt 6
// takes the ratio as an argument; Qt 5 picks it from the application, so a
// pixmap it makes at another ratio is brought to that size.

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace qtcompat {

inline QPixmap IconPixmapAtRatio1(const QIcon& Icon, QSize Size, QIcon::Mode Mode) {
#if QT_VERSION_MAJOR >= 6
  return Icon.pixmap(Size, 1.0, Mode);
#else
  QPixmap pixmap = Icon.pixmap(Size, Mode);
  if (pixmap.devicePixelRatio() == 1.0) return pixmap;
  const QSize logical = (QSizeF(pixmap.size()) / pixmap.devicePixelRatio()).toSize();
  pixmap = pixmap.scaled(logical, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  pixmap.setDevicePixelRatio(1.0);
  return pixmap;
#endif
}

}  // namespace qtcompat
