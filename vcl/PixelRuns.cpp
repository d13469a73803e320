/*
 * Each scan skips blocks of four matching pixels while a whole block fits in the range, then
 * single steps find the exact boundary or finish the tail.
 */
#include "vcl/PixelRuns.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
constexpr int kLanes = 4;
// One mask bit per byte of the 16 compared, so a single unequal pixel clears four bits.
constexpr int kAllEqual = 0xFFFF;

// Whether the four pixels at A and B are all equal.
bool SameFour(const QRgb* A, const QRgb* B) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(A));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(B));
  return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == kAllEqual;
}

bool FourOf(const QRgb* Pixels, __m128i Color) {
  const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Pixels));
  return _mm_movemask_epi8(_mm_cmpeq_epi32(p, Color)) == kAllEqual;
}
#endif

}  // namespace

int FirstDifference(const QRgb* A, const QRgb* B, int From, int To) {
  int i = From;
#if defined(__SSE2__)
  while (i + kLanes <= To && SameFour(A + i, B + i)) i += kLanes;
#endif
  while (i < To && A[i] == B[i]) ++i;
  return i;
}

int EndOfDifferences(const QRgb* A, const QRgb* B, int From, int To) {
  // With From 0, To 10 and a difference only at 3, pixels 6 to 9 are skipped, block 2 to 5 fails,
  // and single steps stop at 4.
  int i = To;
#if defined(__SSE2__)
  while (i - kLanes >= From && SameFour(A + i - kLanes, B + i - kLanes)) i -= kLanes;
#endif
  while (i > From && A[i - 1] == B[i - 1]) --i;
  return i;
}

// Alpha counts too: all 32 bits must equal Color.
int EndOfRun(const QRgb* Pixels, int From, int To, QRgb Color) {
  int i = From;
#if defined(__SSE2__)
  const __m128i color = _mm_set1_epi32(static_cast<int>(Color));
  while (i + kLanes <= To && FourOf(Pixels + i, color)) i += kLanes;
#endif
  while (i < To && Pixels[i] == Color) ++i;
  return i;
}
