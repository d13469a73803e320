#include "vcl/Raster.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace raster {

namespace {

constexpr QRgb kOpaque = 0xFF000000u;
constexpr int kBgrBytes = 3;
constexpr int kMaxAlpha = 255;

template <QImage::Format F>
constexpr int BytesPerPixel() {
  return F == QImage::Format_BGR888 ? kBgrBytes : static_cast<int>(sizeof(QRgb));
}

template <QImage::Format F>
QRgb Load(const uchar* row, int x) {
  if constexpr (F == QImage::Format_BGR888) {
    const uchar* p = row + x * kBgrBytes;
    return qRgb(p[2], p[1], p[0]);
  } else if constexpr (F == QImage::Format_RGB32) {
    return reinterpret_cast<const QRgb*>(row)[x] | kOpaque;
  } else {
    return reinterpret_cast<const QRgb*>(row)[x];
  }
}

template <QImage::Format F>
void Store(uchar* row, int x, QRgb pixel) {
  if constexpr (F == QImage::Format_BGR888) {
    uchar* p = row + x * kBgrBytes;
    p[0] = static_cast<uchar>(qBlue(pixel));
    p[1] = static_cast<uchar>(qGreen(pixel));
    p[2] = static_cast<uchar>(qRed(pixel));
  } else if constexpr (F == QImage::Format_RGB32) {
    reinterpret_cast<QRgb*>(row)[x] = pixel | kOpaque;
  } else {
    reinterpret_cast<QRgb*>(row)[x] = pixel;
  }
}

// Each of the two 8-bit lanes of pair (bits 0-7 and 16-23) of source over
// target by alpha, rounded to nearest: lanewise (s * a + t * (255 - a)) / 255.
inline uint32_t BlendLanes(uint32_t source, uint32_t target, uint32_t alpha) {
  constexpr uint32_t kLanes = 0x00FF00FFu, kHalf = 0x00800080u;
  uint32_t sum = (source & kLanes) * alpha + (target & kLanes) * (kMaxAlpha - alpha) + kHalf;
  sum += (sum >> 8) & kLanes;
  return (sum >> 8) & kLanes;
}

// Source over target: the colour blends by the source alpha; the target's alpha
// grows toward opaque. Alpha 0 keeps the target and 255 takes the source exactly.
inline QRgb Blend(QRgb source, QRgb target) {
  const uint32_t alpha = qAlpha(source);
  // What the rounding below gives for the two alphas that most pixels of a
  // picture have, without the arithmetic.
  if (alpha == 0) return target;
  if (alpha == kMaxAlpha) return source | kOpaque;
  const uint32_t redBlue = BlendLanes(source, target, alpha);
  // Green takes the low lane; the high lane turns the target's alpha toward 255.
  const uint32_t greenAlpha = BlendLanes(((source >> 8) & 0xFFu) | 0x00FF0000u, target >> 8, alpha);
  return redBlue | (greenAlpha << 8);
}

#if defined(__SSE2__)
constexpr int kAlphaLane = _MM_SHUFFLE(3, 3, 3, 3);
constexpr short kWord = static_cast<short>(kMaxAlpha);  // a 16-bit lane of 255

// The same rounding as Blend on the four channels of two pixels widened to
// 16-bit lanes; every intermediate stays below 65536. A source alpha lane
// forced to 255 turns the target's alpha toward opaque.
__attribute__((always_inline)) inline __m128i BlendWidened(__m128i source, __m128i target) {
  const __m128i maxLane = _mm_set1_epi16(kMaxAlpha);
  const __m128i alphaLanes = _mm_set_epi16(kWord, 0, 0, 0, kWord, 0, 0, 0);
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, kAlphaLane), kAlphaLane);
  __m128i sum = _mm_add_epi16(_mm_mullo_epi16(_mm_or_si128(source, alphaLanes), alpha),
                              _mm_mullo_epi16(target, _mm_sub_epi16(maxLane, alpha)));
  sum = _mm_add_epi16(sum, _mm_set1_epi16(0x80));
  sum = _mm_add_epi16(sum, _mm_srli_epi16(sum, 8));
  return _mm_srli_epi16(sum, 8);
}

// Blends four source pixels over four target pixels at a time; returns how
// many pixels it blended, the rest (fewer than four) are left to the caller.
// Inlined into the AVX2 loop it is VEX-encoded like the rest of that loop.
template <bool OpaqueTarget>
__attribute__((always_inline)) inline int BlendQuads(QRgb* target, const QRgb* source, int count) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    __m128i to = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i));
    if constexpr (OpaqueTarget) to = _mm_or_si128(to, opaque);
    const __m128i low = BlendWidened(_mm_unpacklo_epi8(from, zero), _mm_unpacklo_epi8(to, zero));
    const __m128i high = BlendWidened(_mm_unpackhi_epi8(from, zero), _mm_unpackhi_epi8(to, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_packus_epi16(low, high));
  }
  return i;
}

template <bool OpaqueTarget>
int BlendQuadsSse2(QRgb* target, const QRgb* source, int count) {
  return BlendQuads<OpaqueTarget>(target, source, count);
}

// BlendWidened on eight pixels. (y + 128) * 257 >> 16 equals the two shifts
// and adds above for every y + 128 below 65536, so one high multiply rounds.
__attribute__((target("avx2"))) inline __m256i BlendWidenedAvx2(__m256i source, __m256i target) {
  constexpr short kRound = 257;
  const __m256i maxLane = _mm256_set1_epi16(kMaxAlpha);
  const __m256i alphaLanes = _mm256_set_epi16(kWord, 0, 0, 0, kWord, 0, 0, 0, kWord, 0, 0, 0, kWord, 0, 0, 0);
  const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(source, kAlphaLane), kAlphaLane);
  const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_or_si256(source, alphaLanes), alpha),
                                       _mm256_mullo_epi16(target, _mm256_sub_epi16(maxLane, alpha)));
  return _mm256_mulhi_epu16(_mm256_add_epi16(sum, _mm256_set1_epi16(0x80)), _mm256_set1_epi16(kRound));
}

// Eight pixels at a time, then four; returns how many pixels it blended.
// VEX-encoded throughout, so it keeps its speed after code that leaves the
// upper halves of the vector registers in use (Qt's own AVX2 fills do).
template <bool OpaqueTarget>
__attribute__((target("avx2"))) int BlendOctetsAvx2(QRgb* target, const QRgb* source, int count) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(kOpaque));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i from = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    __m256i to = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + i));
    if constexpr (OpaqueTarget) to = _mm256_or_si256(to, opaque);
    const __m256i low = BlendWidenedAvx2(_mm256_unpacklo_epi8(from, zero), _mm256_unpacklo_epi8(to, zero));
    const __m256i high = BlendWidenedAvx2(_mm256_unpackhi_epi8(from, zero), _mm256_unpackhi_epi8(to, zero));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), _mm256_packus_epi16(low, high));
  }
  return i + BlendQuads<OpaqueTarget>(target + i, source + i, count - i);
}

// Sets every pixel of height rows of count pixels, stride bytes apart, eight at a time.
__attribute__((target("avx2"))) void FillRowsAvx2(uchar* first, ptrdiff_t stride, int count, int height,
                                                  QRgb value) {
  const __m256i eight = _mm256_set1_epi32(static_cast<int>(value));
  for (int y = 0; y < height; ++y, first += stride) {
    auto* pixels = reinterpret_cast<QRgb*>(first);
    int i = 0;
    for (; i + 8 <= count; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + i), eight);
    for (; i < count; ++i) pixels[i] = value;
  }
}

// Sets the alpha byte of eight pixels at a time; returns how many it set: none
// of a row shorter than one step. A row that is not a whole number of steps
// ends with its last eight pixels, read before the others are written (a read
// overlapping a fresh write would wait for it).
__attribute__((target("avx2"))) int MakeOpaqueAvx2(QRgb* pixels, int count) {
  constexpr int kStep = 8;
  if (count < kStep) return 0;
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(kOpaque));
  auto* last = reinterpret_cast<__m256i*>(pixels + count - kStep);
  const __m256i lastEight = _mm256_or_si256(_mm256_loadu_si256(last), opaque);
  for (int i = 0; i + kStep <= count; i += kStep) {
    auto* eight = reinterpret_cast<__m256i*>(pixels + i);
    _mm256_storeu_si256(eight, _mm256_or_si256(_mm256_loadu_si256(eight), opaque));
  }
  _mm256_storeu_si256(last, lastEight);
  return count;
}
#endif

void MakeOpaque(QRgb* pixels, int count) {
  int i = 0;
#if defined(__SSE2__)
  if (FastestVectorPath() == TVectorPath::Avx2) i = MakeOpaqueAvx2(pixels, count);
#endif
  for (; i < count; ++i) pixels[i] |= kOpaque;
}

// Blends the leading pixels of a row of 32-bit pixels in the path's vectors;
// returns how many it blended.
template <bool OpaqueTarget>
int BlendVectors(QRgb* target, const QRgb* source, int count, TVectorPath path) {
#if defined(__SSE2__)
  if (path == TVectorPath::Avx2) return BlendOctetsAvx2<OpaqueTarget>(target, source, count);
  if (path == TVectorPath::Sse2) return BlendQuadsSse2<OpaqueTarget>(target, source, count);
#endif
  return 0;
}

// Blends a row of pixels with alpha over the target row.
template <QImage::Format T, QImage::Format S>
void BlendRow(uchar* target, const uchar* source, int count, TVectorPath path) {
  int i = 0;
  if constexpr (T != QImage::Format_BGR888 && S == QImage::Format_ARGB32)
    i = BlendVectors<T == QImage::Format_RGB32>(reinterpret_cast<QRgb*>(target), reinterpret_cast<const QRgb*>(source),
                                                count, path);
  for (; i < count; ++i) Store<T>(target, i, Blend(Load<S>(source, i), Load<T>(target, i)));
}

bool SameColor(QRgb a, QRgb b) { return ((a ^ b) & RGB_MASK) == 0; }

template <QImage::Format T, QImage::Format S>
void CopyRow(uchar* target, const uchar* source, int count, CopyMode mode, QRgb key, TVectorPath path) {
  // Same layout (or opaque 32-bit into 32-bit with alpha): the bytes are the pixels.
  constexpr bool kSameBytes =
      T == S || (T == QImage::Format_ARGB32 && S == QImage::Format_RGB32);
  if (mode == CopyMode::Opaque || (mode == CopyMode::Alpha && S != QImage::Format_ARGB32)) {
    if constexpr (kSameBytes) {
      std::memcpy(target, source, static_cast<size_t>(count) * BytesPerPixel<T>());
    } else {
      for (int i = 0; i < count; ++i) Store<T>(target, i, Load<S>(source, i));
    }
  } else if (mode == CopyMode::ColorKey) {
    for (int i = 0; i < count; ++i) {
      const QRgb pixel = Load<S>(source, i);
      Store<T>(target, i, SameColor(pixel, key) ? Load<T>(target, i) : pixel);
    }
  } else {
    BlendRow<T, S>(target, source, count, path);
  }
}

template <QImage::Format T, QImage::Format S>
void CopyRows(QImage& target, int x, int y, const QImage& source, const Area& area, CopyMode mode, QRgb key,
              TVectorPath path) {
  // The rows are found once: every scanLine call would ask whether the image must detach.
  uchar* to = target.scanLine(y) + static_cast<size_t>(x) * BytesPerPixel<T>();
  const uchar* from = source.constScanLine(area.top) + static_cast<size_t>(area.left) * BytesPerPixel<S>();
  const auto toStride = static_cast<ptrdiff_t>(target.bytesPerLine());
  const auto fromStride = static_cast<ptrdiff_t>(source.bytesPerLine());
  for (int row = 0; row < area.Height(); ++row, to += toStride, from += fromStride)
    CopyRow<T, S>(to, from, area.Width(), mode, key, path);
}

template <QImage::Format T>
void CopyFrom(QImage& target, int x, int y, const QImage& source, const Area& area, CopyMode mode, QRgb key,
              TVectorPath path) {
  switch (source.format()) {
    case QImage::Format_RGB32: return CopyRows<T, QImage::Format_RGB32>(target, x, y, source, area, mode, key, path);
    case QImage::Format_ARGB32: return CopyRows<T, QImage::Format_ARGB32>(target, x, y, source, area, mode, key, path);
    default: return CopyRows<T, QImage::Format_BGR888>(target, x, y, source, area, mode, key, path);
  }
}

template <QImage::Format F>
void ChangeRowsOf(QImage& image, const Area& area, const RowChange& change) {
  std::vector<QRgb> converted;
  if constexpr (F == QImage::Format_BGR888) converted.resize(static_cast<size_t>(area.Width()));
  uchar* row = image.scanLine(area.top) + static_cast<size_t>(area.left) * BytesPerPixel<F>();
  const auto stride = static_cast<ptrdiff_t>(image.bytesPerLine());
  for (int y = area.top; y < area.bottom; ++y, row += stride) {
    if constexpr (F == QImage::Format_BGR888) {
      for (int i = 0; i < area.Width(); ++i) converted[static_cast<size_t>(i)] = Load<F>(row, i);
      change(y, converted.data());
      for (int i = 0; i < area.Width(); ++i) Store<F>(row, i, converted[static_cast<size_t>(i)]);
    } else {
      change(y, reinterpret_cast<QRgb*>(row));
      // A row is made opaque once the next has been changed: read at once, the
      // pixels just written (by writes that may overlap) would wait for them.
      if (y > area.top) MakeOpaque(reinterpret_cast<QRgb*>(row - stride), area.Width());
    }
  }
  if constexpr (F != QImage::Format_BGR888) MakeOpaque(reinterpret_cast<QRgb*>(row - stride), area.Width());
}

template <QImage::Format F>
void FillRow(uchar* row, int left, int right, QRgb color) {
  if constexpr (F == QImage::Format_BGR888) {
    // One pixel, then doubling copies of what is already painted.
    uchar* start = row + static_cast<size_t>(left) * kBgrBytes;
    const size_t total = static_cast<size_t>(right - left) * kBgrBytes;
    Store<F>(start, 0, color);
    for (size_t done = kBgrBytes; done < total;) {
      const size_t chunk = std::min(done, total - done);
      std::memcpy(start + done, start, chunk);
      done += chunk;
    }
  } else {
    std::fill(reinterpret_cast<QRgb*>(row) + left, reinterpret_cast<QRgb*>(row) + right,
              F == QImage::Format_RGB32 ? color | kOpaque : color);
  }
}

}  // namespace

Area Clip(const QImage& image, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  Area area;
  area.left = static_cast<int>(std::clamp<int64_t>(left, 0, image.width()));
  area.top = static_cast<int>(std::clamp<int64_t>(top, 0, image.height()));
  area.right = static_cast<int>(std::clamp<int64_t>(right, area.left, image.width()));
  area.bottom = static_cast<int>(std::clamp<int64_t>(bottom, area.top, image.height()));
  return area;
}

QRgb OpaquePixel(TColor rgb) {
  const auto value = static_cast<uint32_t>(rgb);
  return qRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

TColor PixelColor(QRgb pixel) { return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)); }

bool IsPaintable(QImage::Format format) {
  return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 || format == QImage::Format_BGR888;
}

void FillSpan(QImage& image, int y, int left, int right, QRgb color) {
  if (left < right) FillSpan(image.scanLine(y), image.format(), left, right, color);
}

void FillSpan(uchar* row, QImage::Format format, int left, int right, QRgb color) {
  if (left >= right) return;
  switch (format) {
    case QImage::Format_RGB32: return FillRow<QImage::Format_RGB32>(row, left, right, color);
    case QImage::Format_ARGB32: return FillRow<QImage::Format_ARGB32>(row, left, right, color);
    default: return FillRow<QImage::Format_BGR888>(row, left, right, color);
  }
}

void Fill(QImage& image, const Area& area, QRgb color) {
  if (area.Empty()) return;
  // The rows are found once: every scanLine call would ask whether the image must detach.
  const auto stride = static_cast<ptrdiff_t>(image.bytesPerLine());
  const size_t depth = static_cast<size_t>(image.depth() / 8);
  uchar* first = image.scanLine(area.top) + static_cast<size_t>(area.left) * depth;
  if (image.format() != QImage::Format_BGR888) {
    const QRgb value = image.format() == QImage::Format_RGB32 ? color | kOpaque : color;
#if defined(__SSE2__)
    if (FastestVectorPath() == TVectorPath::Avx2) return FillRowsAvx2(first, stride, area.Width(), area.Height(), value);
#endif
    for (int y = 0; y < area.Height(); ++y, first += stride)
      std::fill_n(reinterpret_cast<QRgb*>(first), area.Width(), value);
    return;
  }
  // The first row is painted, the others copied from it.
  FillRow<QImage::Format_BGR888>(first, 0, area.Width(), color);
  const size_t bytes = static_cast<size_t>(area.Width()) * depth;
  for (uchar* row = first + stride; row < first + stride * area.Height(); row += stride) std::memcpy(row, first, bytes);
}

void Copy(QImage& target, int x, int y, const QImage& source, const Area& sourceArea, CopyMode mode, QRgb key,
          TVectorPath path) {
  if (sourceArea.Empty()) return;
  Area area = sourceArea;
  QImage own;  // what is read when source itself cannot be
  if (!IsPaintable(source.format())) {
    const QRect rect(area.left, area.top, area.Width(), area.Height());
    own = source.copy(rect).convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    area = {0, 0, rect.width(), rect.height()};
  } else if (&source == &target) {
    own = source;  // a shared copy keeps the pixels read intact: writing detaches target
  }
  const QImage& from = own.isNull() ? source : own;
  switch (target.format()) {
    case QImage::Format_RGB32: return CopyFrom<QImage::Format_RGB32>(target, x, y, from, area, mode, key, path);
    case QImage::Format_ARGB32: return CopyFrom<QImage::Format_ARGB32>(target, x, y, from, area, mode, key, path);
    default: return CopyFrom<QImage::Format_BGR888>(target, x, y, from, area, mode, key, path);
  }
}

void ChangeRows(QImage& image, const Area& area, const RowChange& change) {
  if (area.Empty()) return;
  switch (image.format()) {
    case QImage::Format_RGB32: return ChangeRowsOf<QImage::Format_RGB32>(image, area, change);
    case QImage::Format_ARGB32: return ChangeRowsOf<QImage::Format_ARGB32>(image, area, change);
    default: return ChangeRowsOf<QImage::Format_BGR888>(image, area, change);
  }
}

}  // namespace raster
