#include "vcl/BmpFile.h"

#include <cstdlib>

namespace bmpfile {

namespace {

// Byte offsets in the file: its header, then the old 12-byte or the 40-byte (or longer) picture header.
constexpr size_t kPixelsAt = 10, kInfoAt = 14, kWidthAt = 18;
constexpr size_t kCoreHeightAt = 20, kCoreBitsAt = 24;
constexpr size_t kHeightAt = 22, kBitsAt = 28, kCompressionAt = 30;
constexpr uint32_t kCoreInfo = 12, kInfo = 40;
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

// The escapes that follow a zero count in a run-length stream; any larger
// value is the length of a run of pixels written out one by one.
constexpr uint8_t kEndOfLine = 0, kEndOfPicture = 1, kJump = 2;

// Little-endian fields of the file; zero beyond its end.
class THeaderFields {
 public:
  explicit THeaderFields(const std::vector<uint8_t>& Bmp) : bmp_(Bmp) {}
  uint32_t U16(size_t at) const { return at + 2 <= bmp_.size() ? bmp_[at] | bmp_[at + 1] << 8 : 0; }
  uint32_t U32(size_t at) const { return U16(at) | U16(at + 2) << 16; }
  int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }
  bool HasInfoHeader() const { return U32(kInfoAt) >= kInfo; }

 private:
  const std::vector<uint8_t>& bmp_;
};

// Reads a run-length stream pixel by pixel into an 8-bit picture, counting
// rows from the bottom as the file stores them.
class TRunDecoder {
 public:
  TRunDecoder(const std::vector<uint8_t>& Bmp, size_t From, bool Nibbles, QImage& Picture)
      : bmp_(Bmp), at_(From), nibbles_(Nibbles), picture_(Picture) {}

  // False when the stream is not whole.
  bool Run() {
    for (;;) {
      const std::optional<uint8_t> count = Next();
      const std::optional<uint8_t> value = Next();
      if (!count || !value) return false;
      if (*count > 0) {
        if (!PutRepeated(*count, *value)) return false;
        continue;
      }
      switch (*value) {
        case kEndOfPicture: return true;
        case kEndOfLine:
          if (!MoveBy(-x_, 1)) return false;
          break;
        case kJump:
          if (!Jump()) return false;
          break;
        default:
          if (!PutLiteral(*value)) return false;
      }
    }
  }

 private:
  std::optional<uint8_t> Next() {
    if (at_ >= bmp_.size()) return std::nullopt;
    return bmp_[at_++];
  }

  // Row Height, just past the last, may be reached by an end of line or a
  // jump, but holds no pixel.
  bool MoveBy(int64_t dx, int64_t dy) {
    const int64_t x = x_ + dx, y = y_ + dy;
    if (x > picture_.width() || y > picture_.height()) return false;
    x_ = static_cast<int>(x);
    y_ = static_cast<int>(y);
    return true;
  }

  bool Jump() {
    const std::optional<uint8_t> dx = Next();
    const std::optional<uint8_t> dy = Next();
    return dx && dy && MoveBy(*dx, *dy);
  }

  // Count pixels at the current position, the index of the i-th given by indexOf(i).
  template <class IndexOf>
  bool Put(int count, IndexOf indexOf) {
    if (y_ >= picture_.height() || count > picture_.width() - x_) return false;
    uchar* row = picture_.scanLine(picture_.height() - 1 - y_);
    for (int i = 0; i < count; ++i) row[x_ + i] = indexOf(i);
    x_ += count;
    return true;
  }

  // In RLE4 a byte holds two pixels, the first in its high half; a run
  // alternates between the two.
  uint8_t Pixel(uint8_t byte, int i) const { return !nibbles_ ? byte : (i % 2 == 0 ? byte >> 4 : byte & 0xF); }

  bool PutRepeated(int count, uint8_t value) {
    return Put(count, [&](int i) { return Pixel(value, i); });
  }

  // The pixels follow the escape, padded to an even number of bytes.
  bool PutLiteral(int count) {
    const size_t bytes = nibbles_ ? (static_cast<size_t>(count) + 1) / 2 : static_cast<size_t>(count);
    if (bytes > bmp_.size() - at_) return false;
    const size_t from = at_;
    if (!Put(count, [&](int i) { return Pixel(bmp_[from + static_cast<size_t>(nibbles_ ? i / 2 : i)], i); }))
      return false;
    at_ += bytes + bytes % 2;
    return true;
  }

  const std::vector<uint8_t>& bmp_;
  size_t at_;
  const bool nibbles_;
  QImage& picture_;
  int x_ = 0;
  int y_ = 0;
};

}  // namespace

bool HoldsEveryRow(const std::vector<uint8_t>& Bmp) {
  const THeaderFields fields(Bmp);
  const uint32_t info = fields.U32(kInfoAt);
  int64_t width = 0, height = 0, bits = 0;
  if (info == kCoreInfo) {
    width = fields.U16(kWidthAt), height = fields.U16(kCoreHeightAt), bits = fields.U16(kCoreBitsAt);
  } else if (info >= kInfo) {
    const uint32_t compression = fields.U32(kCompressionAt);
    if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields) return true;
    width = fields.I32(kWidthAt), height = fields.I32(kHeightAt), bits = fields.U16(kBitsAt);
  } else {
    return true;  // Qt refuses it
  }
  const int64_t stride = (std::abs(width) * bits + 31) / 32 * 4;
  const int64_t rowBytes = static_cast<int64_t>(Bmp.size()) - fields.U32(kPixelsAt);
  return rowBytes >= 0 && (stride == 0 || std::abs(height) <= rowBytes / stride);
}

bool IsRunLengthEncoded(const std::vector<uint8_t>& Bmp) {
  const THeaderFields fields(Bmp);
  const uint32_t compression = fields.U32(kCompressionAt);
  return fields.HasInfoHeader() && (compression == kRle8 || compression == kRle4);
}

std::optional<QImage> DecodeRuns(const std::vector<uint8_t>& Bmp, int Width, int Height, const QVector<QRgb>& Colors) {
  const THeaderFields fields(Bmp);
  const bool nibbles = fields.U32(kCompressionAt) == kRle4;
  const uint32_t bits = nibbles ? 4 : 8;
  // Runs are stored from the bottom row up: a picture stored top row first
  // (a negative height) cannot be run-length encoded.
  if (!IsRunLengthEncoded(Bmp) || fields.U16(kBitsAt) != bits || fields.I32(kWidthAt) != Width ||
      fields.I32(kHeightAt) != Height)
    return std::nullopt;
  QImage picture(Width, Height, QImage::Format_Indexed8);
  if (picture.isNull()) return std::nullopt;
  picture.setColorTable(Colors);
  picture.fill(0);
  if (!TRunDecoder(Bmp, fields.U32(kPixelsAt), nibbles, picture).Run()) return std::nullopt;
  return picture;
}

}  // namespace bmpfile
