#pragma once
// Item geometry is computed in signed 32-bit integers, as the platform's are.
// Sums are formed in 64 bits and saturate at the 32-bit range: extreme settings
// give the nearest size or position that exists, never one wrapped round to the
// opposite sign, and never undefined behaviour.

#include "vcl/SysUtils.h"

// Raises Value to at least Least (signed comparison).
inline void RaiseTo(int& Value, int Least) {
  if (Least > Value) Value = Least;
}
