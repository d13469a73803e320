#pragma once
// One hash of several values, for the keys of the text caches. Qt 6 has
// qHashMulti; Qt 5.15 combines the values as its own qHashRange does.

#include <QHashFunctions>

#include <cstddef>

namespace qtcompat {

template <typename... T>
size_t HashMulti(const T&... Values) {
#if QT_VERSION_MAJOR >= 6
  return qHashMulti(0, Values...);
#else
  QtPrivate::QHashCombine combine;
  uint seed = 0;
  ((seed = combine(seed, Values)), ...);
  return seed;
#endif
}

}  // namespace qtcompat
