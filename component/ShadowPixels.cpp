#include "component/ShadowPixels.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr int kBlurCells = 9;
constexpr int kColourBytes = 3;  // blue, green, red; the fourth byte is alpha

void MarkDifferingPortable(const QRgb* pixels, int from, int to, QRgb key, QRgb bits, uint8_t alpha,
                           uint8_t* cells) {
  for (int i = from; i < to; ++i) cells[i] = ((pixels[i] ^ key) & bits) != 0 ? alpha : 0;
}

void BlurRowPortable(const uint8_t* above, const uint8_t* at, const uint8_t* below, uint8_t* out, int from,
                     int to) {
  for (int x = from; x <= to; ++x) {
    unsigned sum = 0;
    for (int dx = -1; dx <= 1; ++dx) sum += above[x + dx] + at[x + dx] + below[x + dx];
    out[x] = static_cast<uint8_t>(sum / kBlurCells);
  }
}

// p + ((s - p) * a) div 255 with the quotient truncated toward zero: the
// distance from p to s, scaled down, taken toward s.
uint8_t BlendByte(uint8_t p, uint8_t s, uint8_t a) {
  // n div 255 for 0 <= n <= 255 * 255, without a division.
  const auto divideBy255 = [](uint32_t n) { return (n + 1 + (n >> 8)) >> 8; };
  const uint32_t step = divideBy255(static_cast<uint32_t>(std::max(p, s) - std::min(p, s)) * a);
  return static_cast<uint8_t>(s >= p ? p + step : p - step);
}

// The colour bytes of pixel blended toward those of shade; its alpha stays.
// Worked in a register: bytes stored one by one and read back as a whole
// pixel would wait for the stores.
QRgb BlendPixel(QRgb pixel, QRgb shade, uint8_t a) {
  constexpr QRgb kAlphaByte = 0xFF000000u;
  constexpr int kByteBits = 8;
  QRgb blended = pixel & kAlphaByte;
  for (int k = 0; k < kColourBytes; ++k) {
    const int shift = k * kByteBits;
    const auto byteOf = [shift](QRgb p) { return static_cast<uint8_t>(p >> shift); };
    blended |= QRgb{BlendByte(byteOf(pixel), byteOf(shade), a)} << shift;
  }
  return blended;
}

// A menu's background is mostly one flat colour, so a pixel that repeats the
// last one blended, with the same opacity, takes the same result without
// being blended again.
void BlendPortable(QRgb* pixels, const uint8_t* opacity, int from, int to, QRgb shade) {
  uint8_t lastOpacity = 0;
  QRgb lastPixel = 0, lastBlended = 0;
  for (int c = from; c < to; ++c) {
    const uint8_t a = opacity[c];
    if (a == 0) continue;  // the blend leaves the pixel as it is
    if (a != lastOpacity || pixels[c] != lastPixel) {
      lastOpacity = a;
      lastPixel = pixels[c];
      lastBlended = BlendPixel(pixels[c], shade, a);
    }
    pixels[c] = lastBlended;
  }
}

#if defined(__x86_64__)
// Cells i .. i + 7: alpha where the pixel differs from key in the tested bits.
__attribute__((target("avx2"))) inline void MarkEight(const QRgb* pixels, __m256i keys, __m256i tested,
                                                      __m128i alphas, uint8_t* cells, int i) {
  const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + i));
  const __m256i same =
      _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_xor_si256(eight, keys), tested), _mm256_setzero_si256());
  const __m128i words = _mm_packs_epi32(_mm256_castsi256_si128(same), _mm256_extracti128_si256(same, 1));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(cells + i), _mm_andnot_si128(_mm_packs_epi16(words, words), alphas));
}

// Eight pixels at a time, the last step overlapping the one before when the
// row is not a whole number of steps (the pixels read are not the cells
// written); returns how many it read: none of a row shorter than one step.
__attribute__((target("avx2"))) int MarkDifferingAvx2(const QRgb* pixels, int count, QRgb key, QRgb bits,
                                                      uint8_t alpha, uint8_t* cells) {
  constexpr int kStep = 8;
  if (count < kStep) return 0;
  const __m256i keys = _mm256_set1_epi32(static_cast<int>(key));
  const __m256i tested = _mm256_set1_epi32(static_cast<int>(bits));
  const __m128i alphas = _mm_set1_epi8(static_cast<char>(alpha));
  for (int i = 0; i + kStep <= count; i += kStep) MarkEight(pixels, keys, tested, alphas, cells, i);
  MarkEight(pixels, keys, tested, alphas, cells, count - kStep);
  return count;
}

// Sixteen cells of a row widened to 16 bits.
__attribute__((target("avx2"))) inline __m256i SixteenCells(const uint8_t* row) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)));
}

// Cells x .. x + 15 of the blurred row. (n * 7282) >> 16 is n div 9 for
// every sum of nine bytes (n <= 2295).
__attribute__((target("avx2"))) inline void BlurSixteen(const uint8_t* above, const uint8_t* at,
                                                        const uint8_t* below, uint8_t* out, int x) {
  constexpr short kNinth = 7282;
  __m256i sum = _mm256_setzero_si256();
  for (const uint8_t* row : {above, at, below})
    sum = _mm256_add_epi16(sum, _mm256_add_epi16(_mm256_add_epi16(SixteenCells(row + x - 1), SixteenCells(row + x)),
                                                 SixteenCells(row + x + 1)));
  const __m256i ninth = _mm256_mulhi_epu16(sum, _mm256_set1_epi16(kNinth));
  const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(ninth), _mm256_extracti128_si256(ninth, 1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), bytes);
}

// The sums of the three cells above, at and below, for sixteen columns from x.
__attribute__((target("avx2"))) inline __m256i ColumnSums(const uint8_t* above, const uint8_t* at,
                                                          const uint8_t* below, int x) {
  return _mm256_add_epi16(_mm256_add_epi16(SixteenCells(above + x), SixteenCells(at + x)), SixteenCells(below + x));
}

// Cells x .. x + 15 of the blurred row from the column sums of x - 1 .. x + 14
// (these) and x + 15 .. x + 30 (next): the sums one and two columns on are
// these shifted across the two vectors.
__attribute__((target("avx2"))) inline void BlurSixteenFromSums(__m256i these, __m256i next, uint8_t* out, int x) {
  constexpr short kNinth = 7282;
  constexpr int kWordBytes = 2;
  const __m256i straddle = _mm256_permute2x128_si256(these, next, 0x21);
  const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(these, _mm256_alignr_epi8(straddle, these, kWordBytes)),
                                       _mm256_alignr_epi8(straddle, these, 2 * kWordBytes));
  const __m256i ninth = _mm256_mulhi_epu16(sum, _mm256_set1_epi16(kNinth));
  const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(ninth), _mm256_extracti128_si256(ninth, 1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), bytes);
}

// Sixteen cells at a time. While the next sixteen columns lie in the row, each
// column's three cells are summed once and the sums reused by the cells
// beside it; the last steps read the nine cells themselves, reaching one cell
// beyond the last, into the ring, and a row that is not a whole number of
// steps ends with a step that overlaps the one before (the rows read are not
// the row written). Returns the first cell left to the caller: all of a row
// shorter than one step.
__attribute__((target("avx2"))) int BlurRowAvx2(const uint8_t* above, const uint8_t* at, const uint8_t* below,
                                                uint8_t* out, int count) {
  constexpr int kStep = 16;
  if (count < kStep) return 1;
  int x = 1;
  __m256i these = ColumnSums(above, at, below, x - 1);
  for (; x + 2 * kStep - 2 <= count + 1; x += kStep) {
    const __m256i next = ColumnSums(above, at, below, x + kStep - 1);
    BlurSixteenFromSums(these, next, out, x);
    these = next;
  }
  for (; x + kStep - 1 <= count; x += kStep) BlurSixteen(above, at, below, out, x);
  if (x <= count) BlurSixteen(above, at, below, out, count - kStep + 1);
  return count + 1;
}

// Four pixels, widened to 16-bit lanes, blended toward the shade (its bytes
// widened the same way) by their opacities, spread over their colour lanes.
// Each byte's distance to the shade, times its opacity, div 255 as
// (n * 0x8081) >> 23, which is exact for every n below 65536, is added with
// the distance's sign.
__attribute__((target("avx2"))) inline __m256i BlendFour(__m256i p, __m256i a, __m256i shadeWords) {
  constexpr short kReciprocal = static_cast<short>(0x8081);
  constexpr int kShift = 7;
  const __m256i toShade = _mm256_sub_epi16(shadeWords, p);
  const __m256i scaled = _mm256_mullo_epi16(_mm256_abs_epi16(toShade), a);
  const __m256i step = _mm256_srli_epi16(_mm256_mulhi_epu16(scaled, _mm256_set1_epi16(kReciprocal)), kShift);
  return _mm256_add_epi16(p, _mm256_sign_epi16(step, toShade));
}

// The pixel bytes and opacities a blend step works with: each pixel's opacity
// for its three colour lanes, none for its alpha lane. Widening a 128-bit
// half's bytes with unpack takes pixels 0, 1 and 4, 5 into one vector and
// 2, 3 and 6, 7 into the other; the opacities are spread in the same order,
// so that packing the two puts the pixels back in place.
struct TBlendSteps {
  __m256i spreadLow, spreadHigh, shadeWords;
};

__attribute__((target("avx2"))) TBlendSteps BlendStepsToward(QRgb shade) {
  constexpr char kNone = -1;
  return {_mm256_setr_epi8(0, kNone, 0, kNone, 0, kNone, kNone, kNone, 1, kNone, 1, kNone, 1, kNone, kNone, kNone, 4,
                           kNone, 4, kNone, 4, kNone, kNone, kNone, 5, kNone, 5, kNone, 5, kNone, kNone, kNone),
          _mm256_setr_epi8(2, kNone, 2, kNone, 2, kNone, kNone, kNone, 3, kNone, 3, kNone, 3, kNone, kNone, kNone, 6,
                           kNone, 6, kNone, 6, kNone, kNone, kNone, 7, kNone, 7, kNone, 7, kNone, kNone, kNone),
          _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(shade)))};
}

// Eight pixels blended by their eight opacities (none 0).
__attribute__((target("avx2"))) inline __m256i BlendEight(const QRgb* pixels, uint64_t opacities,
                                                          const TBlendSteps& steps) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i spread = _mm256_set1_epi64x(static_cast<long long>(opacities));
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
  const __m256i low = BlendFour(_mm256_unpacklo_epi8(bytes, zero), _mm256_shuffle_epi8(spread, steps.spreadLow),
                                steps.shadeWords);
  const __m256i high = BlendFour(_mm256_unpackhi_epi8(bytes, zero), _mm256_shuffle_epi8(spread, steps.spreadHigh),
                                 steps.shadeWords);
  return _mm256_packus_epi16(low, high);
}

uint64_t EightOpacities(const uint8_t* opacity) {
  uint64_t eight;
  std::memcpy(&eight, opacity, sizeof eight);
  return eight;
}

// Eight pixels at a time; returns how many it blended: none of a row shorter
// than one step. Pixels whose eight opacities are all 0 are left as they are.
// A row that is not a whole number of steps ends with its last eight pixels
// blended from their values before the row was: stored after the others,
// those it shares with the step before get the same bytes.
__attribute__((target("avx2"))) int BlendAvx2(QRgb* pixels, const uint8_t* opacity, int count, QRgb shade) {
  constexpr int kStep = 8;
  if (count < kStep) return 0;
  const TBlendSteps steps = BlendStepsToward(shade);
  const int lastStep = count - kStep;
  const uint64_t lastOpacities = count % kStep ? EightOpacities(opacity + lastStep) : 0;
  const __m256i last = lastOpacities ? BlendEight(pixels + lastStep, lastOpacities, steps) : _mm256_setzero_si256();
  for (int c = 0; c + kStep <= count; c += kStep) {
    const uint64_t eight = EightOpacities(opacity + c);
    if (eight != 0)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + c), BlendEight(pixels + c, eight, steps));
  }
  if (lastOpacities) _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + lastStep), last);
  return count;
}
#endif

}  // namespace

void MarkDiffering(const QRgb* Pixels, int Count, QRgb Key, QRgb Bits, uint8_t Alpha, uint8_t* Cells,
                   TVectorPath Path) {
  int i = 0;
#if defined(__x86_64__)
  if (Path == TVectorPath::Avx2) i = MarkDifferingAvx2(Pixels, Count, Key, Bits, Alpha, Cells);
#endif
  MarkDifferingPortable(Pixels, i, Count, Key, Bits, Alpha, Cells);
}

void BlurRow(const uint8_t* Above, const uint8_t* At, const uint8_t* Below, uint8_t* Out, int Count,
             TVectorPath Path) {
  int x = 1;
#if defined(__x86_64__)
  if (Path == TVectorPath::Avx2) x = BlurRowAvx2(Above, At, Below, Out, Count);
#endif
  BlurRowPortable(Above, At, Below, Out, x, Count);
}

void BlendTowardShade(QRgb* Pixels, const uint8_t* Opacity, int Count, QRgb Shade, TVectorPath Path) {
  int c = 0;
#if defined(__x86_64__)
  if (Path == TVectorPath::Avx2) c = BlendAvx2(Pixels, Opacity, Count, Shade);
#endif
  BlendPortable(Pixels, Opacity, c, Count, Shade);
}
