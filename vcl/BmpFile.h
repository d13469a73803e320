#pragma once
// What this library checks and decodes itself in BMP file data, where Qt's
// reader would leave pixels it never wrote: the rows an uncompressed file
// promises, and the run-length encoded (RLE8, RLE4) pixel streams. Used by the
// picture decoding of Graphics.

#include <QImage>

#include <cstdint>
#include <optional>
#include <vector>

namespace bmpfile {

// Whether the file holds every row its header promises. Qt reads the rows of
// an uncompressed BMP without looking at the file's length: the rows a short
// file lacks would keep whatever memory the picture was given. A compressed or
// unreadable file passes: Qt refuses what it cannot read, and the runs of a
// compressed one are checked by DecodeRuns.
bool HoldsEveryRow(const std::vector<uint8_t>& Bmp);

// Whether the file's pixels are run-length encoded (RLE8 or RLE4).
bool IsRunLengthEncoded(const std::vector<uint8_t>& Bmp);

// The run-length encoded pixels of the file as an 8-bit palette picture of
// Width x Height with the given colours. A pixel the runs skip (by a jump, an
// early end of line or an early end of the picture) takes the first colour.
// Empty when the stream is not whole: it ends before its end-of-picture
// marker or in the middle of a run, or a run or jump goes past the end of its
// row or of the picture.
std::optional<QImage> DecodeRuns(const std::vector<uint8_t>& Bmp, int Width, int Height,
                                 const QVector<QRgb>& Colors);

}  // namespace bmpfile
