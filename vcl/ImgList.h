#pragma once
// Image lists: numbered pictures of one size, drawn onto a canvas in a drawing style.

#include <QImage>

#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

// dsFocus and dsSelected blend the picture 25 % and 50 % with clHighlight;
// dsNormal draws over BkColor (transparently when BkColor is clNone);
// dsTransparent always draws transparently.
enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
extern const TEnumInfo DrawingStyleInfo;

// itImage draws the picture; itMask draws its mask: black where the picture is, white elsewhere.
enum TImageType { itImage, itMask };
extern const TEnumInfo ImageTypeInfo;

// The pictures are kept as 32-bit pixels with alpha. A list whose Width or
// Height is not positive counts as empty: Count 0, nothing drawn, nothing added.
class TCustomImageList : public TComponent {
  VCL_DECLARE_CLASS(TCustomImageList)
 public:
  static constexpr int kDefaultSize = 16;

  explicit TCustomImageList(TComponent* AOwner);

  // A new size empties the list.
  int Width() const { return width_; }
  void SetWidth(int Value);
  int Height() const { return height_; }
  void SetHeight(int Value);
  int Count() const { return static_cast<int>(images_.size()); }

  TColor BkColor() const { return bk_color_; }
  void SetBkColor(TColor Value) { bk_color_ = Value; }
  TDrawingStyle DrawingStyle() const { return drawing_style_; }
  void SetDrawingStyle(TDrawingStyle Value) { drawing_style_ = Value; }
  TImageType ImageType() const { return image_type_; }
  void SetImageType(TImageType Value) { image_type_ = Value; }
  // With Masked False the pictures keep only their own alpha: Add ignores Mask and AddMasked the colour.
  bool Masked() const { return masked_; }
  void SetMasked(bool Value) { masked_ = Value; }

  // Adds the pictures of Image, cut side by side into Width x Height pieces
  // (Image.Width div Width of them), and returns the index of the first. A
  // pf32bit Image brings its alpha (unless every alpha byte is 0: then it is
  // opaque); the white pixels of Mask, when given, are transparent. Raises
  // EInvalidOperation "Unable to insert an image" when no whole picture fits.
  int Add(TBitmap* Image, TBitmap* Mask);
  // As Add, with the pixels of MaskColor transparent (clDefault: the colour of Image's lower-left pixel).
  int AddMasked(TBitmap* Image, TColor MaskColor);
  void Clear() { images_.clear(); }

  // Draws picture Index with its top-left corner at (X, Y) in the list's own
  // DrawingStyle and ImageType; Enabled False draws the list's greyed
  // rendering (the picture in shades of grey, its alpha kept). An index
  // outside the list draws nothing. On a canvas painting for a device pixel
  // ratio above 1, a picture that FinePicture gives finer shows in the
  // device's resolution, in the same style (TCanvas::DrawImage).
  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true) const;
  void Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle, TImageType AImageType,
            bool Enabled = true) const;

  // Picture Index as the list keeps it: Width x Height pixels in
  // QImage::Format_ARGB32, which Draw blends over the canvas by their alpha in
  // dsTransparent. Index must lie in the list.
  const QImage& Picture(int Index) const { return images_.at(static_cast<size_t>(Index)); }

  // The pictures side by side in index order as PNG file data (32-bit with
  // alpha): the published Bitmap property, saved as Bitmap = { ... }.
  std::vector<uint8_t> Bitmap() const;
  // Replaces the pictures with those of a PNG strip Height high and a whole
  // number of Width wide; empty data empties the list. Raises EInvalidGraphic
  // for data that is not such a strip.
  void SetBitmap(const std::vector<uint8_t>& Value);

 protected:
  // Picture Index (inside the list) at the device's resolution for a device
  // pixel ratio Ratio above 1: Width x Height logical pixels as that many device
  // pixels in QImage::Format_ARGB32, or null when the list has nothing finer
  // than Picture (the default: a list holds one size).
  virtual QImage FinePicture(int Index, double Ratio) const;
  // Makes Picture picture Index of the list (one it holds, or Count to add
  // one) exactly as it is, its alpha kept whatever it holds, so that a
  // picture transparent throughout stays transparent: Width x Height pixels,
  // taken in QImage::Format_ARGB32.
  void SetPicture(int Index, const QImage& Picture);

 private:
  bool HasSize() const { return width_ > 0 && height_ > 0; }
  bool HasImages() const { return !images_.empty(); }
  int AddPictures(const QImage& Strip);
  // Picture, one of the list's or a finer one, as it is drawn in a style: 32-bit with alpha.
  QImage Rendering(const QImage& Picture, TDrawingStyle ADrawingStyle, TImageType AImageType, bool Enabled) const;

  int width_ = kDefaultSize;
  int height_ = kDefaultSize;
  TColor bk_color_ = clNone;
  TDrawingStyle drawing_style_ = dsNormal;
  TImageType image_type_ = itImage;
  bool masked_ = true;
  std::vector<QImage> images_;  // Format_ARGB32, width_ x height_ each
};

class TImageList : public TCustomImageList {
  VCL_DECLARE_CLASS(TImageList)
 public:
  explicit TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
};
