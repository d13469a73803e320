// Pictures read from file data: PNG and BMP decoded within the memory allowed
// for them, and bitmaps loaded from such data.

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "vcl/BmpFile.h"
#include "vcl/Graphics.h"
#include "vcl/qtcompat/ImageReaderLimit.h"
#include "vcl/qtcompat/ImageReaderMessages.h"

namespace {

bool StartsWith(const std::vector<uint8_t>& data, std::string_view signature) {
  return data.size() >= signature.size() && std::equal(signature.begin(), signature.end(), data.begin(),
                                                       [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr std::string_view kBmpSignature{"BM"};

// A loaded picture in the format its pixels ask for: alpha 32-bit, palettes kept, other colour 24-bit.
QImage LoadedImage(QImage image) {
  switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_Indexed8:
    case QImage::Format_ARGB32:
    case QImage::Format_BGR888: return image;
    case QImage::Format_MonoLSB: return image.convertToFormat(QImage::Format_Mono);
    default:
      return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_BGR888);
  }
}

std::optional<int64_t>& DecodeBudget() {
  static std::optional<int64_t> budget;
  return budget;
}

// Refuses a picture larger than Qt decodes at all, or than the budget left
// for pictures, saying so; what the budget allows is taken from it.
void CheckDecodable(QImageReader& reader) {
  const QSize size = reader.size();
  const int64_t width = std::max(size.width(), 0), height = std::max(size.height(), 0);
  const int64_t bitsPerPixel = std::max<int64_t>(QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel(), 1);
  const int64_t qtBytes = (width * bitsPerPixel + 31) / 32 * 4 * height;
  constexpr int64_t kMegabyte = 1024 * 1024;
  if (qtBytes > int64_t{qtcompat::ImageReaderAllocationLimit()} * kMegabyte)
    throw EInvalidGraphic("Bitmap image is not valid: " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels is too large a picture");
  if (std::optional<int64_t>& budget = DecodeBudget()) {
    constexpr int64_t kBytesPerPixel = 4;
    const int64_t needed = width * height * kBytesPerPixel;
    if (needed > *budget) throw EInvalidGraphic("The pictures need more memory than this program allows for them");
    *budget -= needed;
  }
}

// Qt's image readers report what they find odd in a file (a pixel beyond the
// palette) as warnings or notes on standard error. A picture read here is
// judged by what it decodes to, so those remarks are held back while it is
// read; any other message goes where it went before. Qt's message handler is
// one for the whole program, and readings may overlap (on several threads): the
// first to start puts the holding back in and the last to end takes it out, so
// that the program's own handler is always the one left.
class TQuietImageReading {
 public:
  TQuietImageReading() {
    const std::lock_guard lock(State().Mutex);
    if (State().Readings++ == 0) State().Previous = qInstallMessageHandler(&HoldBack);
  }
  ~TQuietImageReading() {
    const std::lock_guard lock(State().Mutex);
    if (--State().Readings == 0) qInstallMessageHandler(State().Previous);
  }
  TQuietImageReading(const TQuietImageReading&) = delete;
  TQuietImageReading& operator=(const TQuietImageReading&) = delete;

 private:
  struct TState {
    std::mutex Mutex;
    int Readings = 0;
    std::atomic<QtMessageHandler> Previous = nullptr;
  };
  static TState& State() {
    static TState state;
    return state;
  }
  static void HoldBack(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool remark = type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg;
    if (remark && qtcompat::FromImageReader(context, message)) return;
    State().Previous.load()(type, context, message);
  }
};

// The image with its palette filled up with black to Count colours.
QImage WithPaletteFilledTo(QImage image, int count) {
  QVector<QRgb> colors = image.colorTable();
  colors.insert(colors.end(), count - colors.size(), qRgb(0, 0, 0));
  image.setColorTable(colors);
  return image;
}

// A BMP's pixels that name a colour beyond its palette show black, as the
// platform's decoders draw them (Qt would warn of each one it converts); Qt's
// PNG reader has already turned such pixels into the palette's first colour.
QImage WithEveryPixelInThePalette(QImage image) {
  constexpr int kMonoColors = 2;
  if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
    return image.colorCount() >= kMonoColors ? image : WithPaletteFilledTo(image, kMonoColors);
  }
  if (image.format() != QImage::Format_Indexed8) return image;
  int highest = 0;
  for (int y = 0; y < image.height(); ++y) {
    const uchar* row = image.constScanLine(y);
    highest = std::max<int>(highest, *std::max_element(row, row + image.width()));
  }
  return highest < image.colorCount() ? image : WithPaletteFilledTo(image, highest + 1);
}

}  // namespace

void LimitDecodedPictures(std::optional<int64_t> Bytes) { DecodeBudget() = Bytes; }

QImage DecodePicture(const std::vector<uint8_t>& Data, const char* Format) {
  const bool bmp = std::string_view(Format) == "BMP";
  if (bmp && !bmpfile::HoldsEveryRow(Data)) return {};
  // From the reader's first look at the header to its end: the PNG reader
  // remarks on the palette only as it finishes the file.
  const TQuietImageReading quiet;
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Data.data()),
                                             static_cast<qsizetype>(Data.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, Format);
  // The header tells the size before any pixel is decoded.
  CheckDecodable(reader);
  QImage image = reader.read();
  // Qt leaves the pixels that runs skip, or never reach, as the memory was.
  if (bmp && !image.isNull() && bmpfile::IsRunLengthEncoded(Data))
    image = bmpfile::DecodeRuns(Data, image.width(), image.height(), image.colorTable()).value_or(QImage());
  return WithEveryPixelInThePalette(image);
}

void TBitmap::SetData(const std::vector<uint8_t>& Value) {
  if (Value.empty()) {
    SetImage(QImage());
    return;
  }
  const char* format = StartsWith(Value, kPngSignature) ? "PNG" : StartsWith(Value, kBmpSignature) ? "BMP" : nullptr;
  const QImage image = format ? DecodePicture(Value, format) : QImage();
  if (image.isNull()) throw EInvalidGraphic("Bitmap image is not valid");
  SetImage(LoadedImage(image));
}

