#pragma once
// The most memory, in megabytes, an image reader may take for one picture.
// Qt 6 keeps that limit itself (128 unless the program changes it); Qt 5 has
// none, so a picture is held to Qt 6's default there: the same picture is
// refused with the same error under both.

#include <QImageReader>

namespace qtcompat {

inline int ImageReaderAllocationLimit() {
#if QT_VERSION_MAJOR >= 6
  return QImageReader::allocationLimit();
#else
  constexpr int kQt6DefaultMegabytes = 128;
  return kQt6DefaultMegabytes;
#endif
}

}  // namespace qtcompat
