#pragma once
// Item geometry is computed in signed 32-bit integers, as the platform's are.
// Sums are formed in 64 bits and wrapped back to 32, so that extreme settings
// give the platform's two's-complement result and never undefined behaviour.

#include <cstdint>

inline int Wrap32(int64_t Value) { return static_cast<int>(static_cast<uint32_t>(Value)); }

// Raises Value to at least Least (signed comparison).
inline void RaiseTo(int& Value, int Least) {
  if (Least > Value) Value = Least;
}
