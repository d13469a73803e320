#pragma once
// Where a mouse event happened, in the widget's coordinates: Qt 6's position()
// is Qt 5's localPos().

#include <QMouseEvent>
#include <QPointF>

namespace qtcompat {

inline QPointF MouseEventPosition(const QMouseEvent& Event) {
#if QT_VERSION_MAJOR >= 6
  return Event.position();
#else
  return Event.localPos();
#endif
}

}  // namespace qtcompat
