#pragma once
// Fonts, pens and brushes, bitmaps and the canvas that paints on them with the
// platform's exact pixel rules, and text drawing; with the colours, rectangles
// and errors they use (vcl/Colors.h, vcl/Geometry.h, vcl/GraphicsErrors.h).
//
// Shapes, fills and copies go through this library's own rasteriser, which
// clips every operation to the bitmap and does work only for the pixels it can
// touch, whatever 32-bit coordinates it is given. Text goes through Qt's text
// engine on the bitmap's QImage.

#include <QFont>
#include <QImage>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Colors.h"
#include "vcl/Geometry.h"
#include "vcl/GraphicsErrors.h"

class QPainter;
class TCanvas;
class TDevicePicture;
namespace raster {
struct Area;
enum class CopyMode;
}

// ---------------------------------------------------------------------------
// Pictures in file data.

// From now on, pictures decoded from file data (bitmaps and image lists read
// from a description) may take at most Bytes of memory, all of them together;
// a picture beyond that is refused with EInvalidGraphic. For a program that
// reads descriptions it does not trust; std::nullopt, the start, sets no limit.
void LimitDecodedPictures(std::optional<int64_t> Bytes);
// The picture in PNG or BMP file data of the given format, within that limit;
// a null image when the data holds no such picture.
QImage DecodePicture(const std::vector<uint8_t>& Data, const char* Format);

// ---------------------------------------------------------------------------
// Fonts.

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
extern const TEnumInfo FontStyleInfo;

// A set of font styles: TFontStyles{fsBold, fsItalic}, Style() + fsBold, Style().Contains(fsBold).
class TFontStyles {
 public:
  constexpr TFontStyles() = default;
  constexpr TFontStyles(TFontStyle Style) : bits_(Bit(Style)) {}
  constexpr TFontStyles(std::initializer_list<TFontStyle> Styles) {
    for (TFontStyle s : Styles) bits_ |= Bit(s);
  }
  static constexpr TFontStyles FromBits(unsigned Bits) { return TFontStyles(Bits & kAll, 0); }

  constexpr bool Contains(TFontStyle Style) const { return (bits_ & Bit(Style)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr unsigned Bits() const { return bits_; }  // bit n is the style of ordinal n
  friend constexpr TFontStyles operator+(TFontStyles a, TFontStyles b) { return TFontStyles(a.bits_ | b.bits_, 0); }
  friend constexpr TFontStyles operator-(TFontStyles a, TFontStyles b) { return TFontStyles(a.bits_ & ~b.bits_, 0); }
  friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

 private:
  static constexpr unsigned kAll = 0xF;
  constexpr TFontStyles(unsigned bits, int) : bits_(bits) {}
  static constexpr unsigned Bit(TFontStyle Style) { return 1u << Style; }
  unsigned bits_ = 0;
};

enum TFontPitch { fpDefault, fpVariable, fpFixed };
extern const TEnumInfo FontPitchInfo;

// The character set a font was chosen for. Text is Unicode here, so it only
// travels with the font (saved, assigned); it does not change how text looks.
using TFontCharset = uint8_t;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;
inline constexpr TFontCharset MAC_CHARSET = 77;
inline constexpr TFontCharset SHIFTJIS_CHARSET = 128;
inline constexpr TFontCharset HANGEUL_CHARSET = 129;
inline constexpr TFontCharset JOHAB_CHARSET = 130;
inline constexpr TFontCharset GB2312_CHARSET = 134;
inline constexpr TFontCharset CHINESEBIG5_CHARSET = 136;
inline constexpr TFontCharset GREEK_CHARSET = 161;
inline constexpr TFontCharset TURKISH_CHARSET = 162;
inline constexpr TFontCharset VIETNAMESE_CHARSET = 163;
inline constexpr TFontCharset HEBREW_CHARSET = 177;
inline constexpr TFontCharset ARABIC_CHARSET = 178;
inline constexpr TFontCharset BALTIC_CHARSET = 186;
inline constexpr TFontCharset RUSSIAN_CHARSET = 204;
inline constexpr TFontCharset THAI_CHARSET = 222;
inline constexpr TFontCharset EASTEUROPE_CHARSET = 238;
inline constexpr TFontCharset OEM_CHARSET = 255;

// The charset names a form description uses ("ARABIC_CHARSET"), both ways.
std::optional<std::string> CharsetToIdent(int Charset);
std::optional<int> IdentToCharset(std::string_view Ident);  // case-insensitive

// Fonts are laid out for a screen of this density: Size is in points of it.
inline constexpr int kScreenPixelsPerInch = 96;
inline constexpr int kPointsPerInch = 72;

// A font as Qt draws it, with its metrics; fonts that look alike share one.
// Defined in vcl/GraphicsPrivate.h, for the files of this unit.
struct TTextFont;
// The text a canvas has yet to draw into its bitmap (vcl/GraphicsPrivate.h).
struct TPendingText;

// A face of fixed sizes (fonts-wine's MS Sans Serif) stands in for a font of
// its size only while the program shows no text scaled: neither on a screen of
// a device pixel ratio above 1 nor once a canvas paints for one. From the
// first such canvas on, every font is found again without those faces, so that
// text keeps one face at every ratio. A program that cannot know whether it
// will paint scaled (the Qt style, inside another program) calls this before
// its first text, so that its fonts never change on the way. Program-wide,
// like the fonts Qt knows; called from the GUI thread.
void UseScalableFacesOnly();

// A font description. Height < 0 is the character height in pixels (the em
// size); Height > 0 is the cell height (characters plus internal leading).
// Size is derived from Height in points at kScreenPixelsPerInch. A font that is
// not installed falls back through fontconfig, and to DejaVu Sans last.
//
// Writers compare before they store; a write that changes the font raises
// OnChange (Assign raises it once).
class TFont : public TPersistent {
  VCL_DECLARE_CLASS(TFont)
 public:
  TFont() = default;

  // Copies every attribute of a TFont Source; raises EConvertError for other sources.
  void Assign(TPersistent* Source) override;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& Value);
  int Height() const { return height_; }
  void SetHeight(int Value);
  int Size() const;
  void SetSize(int Value);
  TFontCharset Charset() const { return charset_; }
  void SetCharset(TFontCharset Value);
  TColor Color() const { return color_; }
  void SetColor(TColor Value);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles Value);
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch Value);

  // Raised with this font as Sender after an attribute changed.
  const TNotifyEvent& OnChange() const { return on_change_; }
  void SetOnChange(TNotifyEvent Value) { on_change_ = std::move(Value); }

  // The Qt font that draws and measures this font's text.
  QFont QtFont() const;
  // The Qt font with its metrics, for this library's text drawing and measuring.
  const TTextFont& TextFont() const;

 private:
  unsigned StyleBits() const { return style_.Bits(); }
  void SetStyleBits(unsigned Bits) { SetStyle(TFontStyles::FromBits(Bits)); }
  // The look changed: the Qt font is found again when next needed.
  void LookChanged();
  void Changed();

  std::string name_ = "MS Sans Serif";
  int height_ = -11;
  TFontCharset charset_ = DEFAULT_CHARSET;
  TColor color_ = clWindowText;
  TFontStyles style_;
  TFontPitch pitch_ = fpDefault;
  TNotifyEvent on_change_;
  // Found from the look on first use after a change.
  mutable std::shared_ptr<const TTextFont> text_font_;
};

// ---------------------------------------------------------------------------
// Pens and brushes.

// Lines and outlines are one pixel wide and solid; psClear draws none. Other
// styles and widths are kept (and assigned) but drawn as a one-pixel solid line.
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
extern const TEnumInfo PenStyleInfo;

class TPen : public TPersistent {
  VCL_DECLARE_CLASS(TPen)
 public:
  TPen() = default;
  void Assign(TPersistent* Source) override;

  TColor Color() const { return color_; }
  void SetColor(TColor Value) { color_ = Value; }
  int Width() const { return width_; }
  void SetWidth(int Value) { width_ = Value; }
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle Value) { style_ = Value; }

 private:
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
};

enum TBrushStyle { bsSolid, bsClear };
extern const TEnumInfo BrushStyleInfo;

class TBrush : public TPersistent {
  VCL_DECLARE_CLASS(TBrush)
 public:
  TBrush() = default;
  void Assign(TPersistent* Source) override;

  TColor Color() const { return color_; }
  void SetColor(TColor Value) { color_ = Value; }
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle Value) { style_ = Value; }

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

// ---------------------------------------------------------------------------
// Graphics and bitmaps.

// A picture that a canvas can draw.
class TGraphic : public TPersistent {
  VCL_DECLARE_CLASS(TGraphic)
 public:
  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // With Transparent True, drawing leaves the picture's transparent pixels unpainted.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Value) { transparent_ = Value; }

 protected:
  friend class TCanvas;
  // Paints the picture unscaled with its top-left corner at (X, Y) of Canvas.
  virtual void Draw(TCanvas& Canvas, int X, int Y) const = 0;

 private:
  bool transparent_ = false;
};

// How a bitmap keeps its pixels, and what ScanLine rows hold:
//   pfDevice  32 bits, opaque (QImage::Format_RGB32), what a new bitmap is;
//   pf1bit    1 bit with a two-colour palette (QImage::Format_Mono);
//   pf8bit    8 bits with a palette (QImage::Format_Indexed8);
//   pf15bit, pf16bit  RGB 5-5-5 and 5-6-5;
//   pf24bit   3 bytes a pixel, blue, green, red (QImage::Format_BGR888);
//   pf32bit   4 bytes a pixel, blue, green, red, alpha (QImage::Format_ARGB32).
// Drawing on a canvas turns a pf1bit, pf8bit, pf15bit or pf16bit bitmap into pfDevice first.
enum TPixelFormat { pfDevice, pf1bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

enum TTransparentMode { tmAuto, tmFixed };

// Whether Draw uses the alpha bytes of a pf32bit bitmap: afIgnored copies the
// colour, afDefined blends the pixels over the canvas by their alpha.
enum TAlphaFormat { afIgnored, afDefined };

class TBitmap : public TGraphic {
  VCL_DECLARE_CLASS(TBitmap)
 public:
  TBitmap();
  ~TBitmap() override;

  // Copies the picture, pixel format and transparency settings of a TBitmap
  // Source; nullptr empties this bitmap; other sources raise EConvertError.
  void Assign(TPersistent* Source) override;

  bool Empty() const override { return image_.isNull(); }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // A new size keeps the pixels that still fit; new pixels are black (alpha 0 in pf32bit).
  // A negative size counts as 0. Raises EInvalidGraphicOperation for a bitmap too large to create.
  void SetWidth(int Value);
  void SetHeight(int Value);
  void SetSize(int AWidth, int AHeight);

  TPixelFormat PixelFormat() const { return pixel_format_; }
  // Converts the pixels, keeping the picture (to pf1bit and pf8bit as closely as their palettes allow).
  void SetPixelFormat(TPixelFormat Value);
  TAlphaFormat AlphaFormat() const { return alpha_format_; }
  void SetAlphaFormat(TAlphaFormat Value) { alpha_format_ = Value; }

  // The colour drawn as transparent: the lower-left pixel in tmAuto, the set colour in tmFixed.
  TColor TransparentColor() const;
  // Fixes the transparent colour (TransparentMode becomes tmFixed).
  void SetTransparentColor(TColor Value);
  TTransparentMode TransparentMode() const { return transparent_mode_; }
  void SetTransparentMode(TTransparentMode Value) { transparent_mode_ = Value; }

  // The first byte of pixel row Row (0 at the top), laid out as PixelFormat says.
  // Raises EInvalidGraphicOperation for a row outside the bitmap.
  uint8_t* ScanLine(int Row);

  // The canvas that paints on this bitmap; it lives as long as the bitmap.
  TCanvas* Canvas();

  // The file data of the picture (PNG), empty for an empty bitmap: the
  // published Data property, which a form saves as Bitmap.Data = { ... }.
  std::vector<uint8_t> Data() const;
  // Loads PNG or BMP file data within the limit of LimitDecodedPictures
  // (palettised BMP included; palette colours are
  // kept exactly); empty data empties the bitmap. Raises EInvalidGraphic for
  // data that is not a readable picture. A picture with alpha loads as pf32bit,
  // other true-colour pictures as pf24bit, palettised ones as pf8bit (pf1bit).
  void SetData(const std::vector<uint8_t>& Value);

  // The pixels as Qt holds them (null for an empty bitmap), every text drawn on the canvas included.
  const QImage& Image() const;
  // Takes over a picture; its QImage format decides PixelFormat (a format
  // without a TPixelFormat becomes pf32bit with alpha, else pfDevice).
  void SetImage(const QImage& Value);

 protected:
  void Draw(TCanvas& Canvas, int X, int Y) const override;

 private:
  friend class TCanvas;
  bool HasData() const { return !Empty(); }
  void Resize(int AWidth, int AHeight);
  // The pixels in a format the canvas paints on directly (pfDevice, pf24bit or pf32bit).
  QImage& PaintableImage();
  // The canvas shows the whole picture anew.
  void PixelsReplaced();
  // Replaces the pixels: whatever the canvas was about to draw on the old ones is forgotten.
  void SetPixels(QImage Pixels);
  // Draws what the canvas keeps pending into the pixels, before they are read or kept.
  void SettleText() const;

  QImage image_;
  int width_ = 0;
  int height_ = 0;
  TPixelFormat pixel_format_ = pfDevice;
  TAlphaFormat alpha_format_ = afIgnored;
  TTransparentMode transparent_mode_ = tmAuto;
  TColor transparent_color_ = clDefault;
  std::unique_ptr<TCanvas> canvas_;
};

// ---------------------------------------------------------------------------
// The canvas of a bitmap.

// The device context a canvas hands out for text drawing: the canvas itself.
using HDC = TCanvas*;

// The device pixel ratios a canvas can paint for.
inline constexpr double kMinDevicePixelRatio = 1;
inline constexpr double kMaxDevicePixelRatio = 8;

class TCanvas : public TPersistent {
  VCL_DECLARE_CLASS(TCanvas)
 public:
  ~TCanvas() override;

  TFont* Font() const { return font_.get(); }
  TPen* Pen() const { return pen_.get(); }
  TBrush* Brush() const { return brush_.get(); }
  // The writers copy into the canvas's own objects.
  void SetFont(TFont* Value) { font_->Assign(Value); }
  void SetPen(TPen* Value) { pen_->Assign(Value); }
  void SetBrush(TBrush* Value) { brush_->Assign(Value); }

  TPoint PenPos() const { return pen_pos_; }
  void SetPenPos(TPoint Value) { pen_pos_ = Value; }

  // The whole bitmap.
  TRect ClipRect() const;

  // Fills Left .. Right - 1 by Top .. Bottom - 1 with the brush colour (a
  // rectangle given with swapped edges is taken in order); a bsClear brush fills nothing.
  void FillRect(const TRect& Rect);
  // Outlines the pixels from the first corner up to, not including, the
  // second with a one-pixel pen and fills the inside with the brush unless it
  // is bsClear. Swapped corners are taken in order.
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
  // As Rectangle, with corners rounded by an ellipse X3 wide and Y3 high,
  // clamped to the rectangle's size; the picture is symmetric left to right and top to bottom.
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
  void MoveTo(int X, int Y) { pen_pos_ = {X, Y}; }
  // Strokes from the pen position up to, not including, (X, Y), which becomes the pen position.
  void LineTo(int X, int Y);

  // Paints Graphic unscaled with its top-left corner at (X, Y); nothing for nullptr or an empty graphic.
  void Draw(int X, int Y, TGraphic* Graphic);
  // Copies the pixels of Source on Canvas into Dest, scaled to Dest's size
  // (nearest pixel) when the sizes differ. Parts of Dest whose source lies
  // outside Canvas's bitmap keep their pixels; an empty Dest or Source copies nothing.
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);

  // The RGB colour of a pixel; CLR_INVALID outside the bitmap.
  TColor Pixels(int X, int Y) const;
  // Sets a pixel (nothing outside the bitmap).
  void SetPixels(int X, int Y, TColor Color);

  // Measures Text as one line in the canvas font: no access-key processing;
  // carriage returns and line feeds take no width. The height is the font's
  // line height whatever the text.
  TSize TextExtent(std::string_view Text) const;
  int TextWidth(std::string_view Text) const { return TextExtent(Text).cx; }
  // The text plays no part in its height, so it is not measured.
  int TextHeight(std::string_view Text) const;
  // Draws Text as one line with its top-left corner at (X, Y) in the font and
  // its colour, over the brush colour unless the brush is bsClear; the pen
  // position moves to the end of the text.
  void TextOut(int X, int Y, std::string_view Text);

  HDC Handle() { return this; }

  // Blends Picture over the canvas by its alpha (copies it, for a picture
  // without alpha), unscaled, with its top-left corner at (X, Y).
  void DrawImage(int X, int Y, const QImage& Picture);
  // As DrawImage, with Fine, the same picture at the resolution of the device
  // the canvas paints for (Picture's size times the ratio, or about), shown in
  // the device picture instead of Picture's blocks: blended over what lay
  // under Picture, as sharp as text, until something is painted over it. At
  // ratio 1, or with a null Fine, the same as DrawImage.
  void DrawImage(int X, int Y, const QImage& Picture, const QImage& Fine);

  // Changes the colours of Rect, clipped to the bitmap, where they lie:
  // Change gets each row Y, from column X on, as Count pixels in 32 bits
  // (blue, green, red and a fourth byte that means nothing to it), and what it
  // leaves there is stored, opaque. The same pixels as copying Rect to a new
  // pfDevice bitmap with CopyRect, changing their colours there and drawing
  // that bitmap back, without the bitmap and the two copies.
  using TPixelChange = std::function<void(int X, int Y, QRgb* Pixels, int Count)>;
  void ChangePixels(const TRect& Rect, const TPixelChange& Change);

  // High-density screens. The canvas paints for a screen of device pixel ratio
  // Ratio (1 at first), its bitmap's top-left corner lying at Origin of the
  // screen's logical pixels. Everything keeps working on the bitmap's logical
  // pixels as at ratio 1; DevicePicture shows them at the device's resolution.
  // Raises EInvalidGraphicOperation for a ratio outside kMinDevicePixelRatio ..
  // kMaxDevicePixelRatio.
  void SetDevicePixelRatio(double Ratio, TPoint Origin = {});
  double DevicePixelRatio() const;
  // What the screen shows. At ratio 1 the bitmap's own pixels. Above it a
  // picture of the device's resolution (its devicePixelRatio the ratio) in
  // which every logical pixel that a shape, fill or copy set last is a solid
  // block of device pixels, and text drawn last is drawn by Qt at the device's
  // resolution, as sharp as Qt's own (so is a picture drawn with its Fine one).
  const QImage& DevicePicture();

 private:
  friend class TBitmap;
  friend struct TCanvasText;  // draws text on the canvas (GraphicsText.cpp)
  friend int DrawText(HDC DC, std::string_view Text, const TRect& Rect, unsigned Format);
  explicit TCanvas(TBitmap& Bitmap);

  // The bitmap hands out row Row for writing.
  void RowHandedOut(int Row);
  // Every pixel of the bitmap may have changed.
  void PixelsReplaced();

  // The pixels the canvas paints on, in a format it paints directly (32-bit or 24-bit).
  QImage& Surface();
  // The painter that draws text on the surface. Beginning a painter costs more
  // than drawing most lines, so it stays begun until the bitmap's pixels are
  // replaced; the canvas's own pixel writes go to the same pixels meanwhile.
  // It draws within Clip (anywhere for a null Clip) in Font and Color; only
  // what differs from the last text is set again.
  QPainter& TextPainter(const QRect& Clip, const TTextFont& Font, QRgb Color);
  // The pixels are replaced: the text painter ends, and pending text is forgotten.
  void ForgetText();

  // Above ratio 1, text goes sharp into the device picture at once, while its
  // logical pixels wait, pending, until something reads the bitmap or paints
  // where the text lies: most text is only ever shown, and is then drawn once.
  // Every reader gets the pixels that drawing the text at once would give.
  // SettleText draws all pending text into the bitmap, oldest first.
  void SettleText();
  // Before the pixels of Area are read or painted: pending text that Area
  // meets is settled. Covers tells that Area is painted over opaquely, whole:
  // pending text wholly inside it is then dropped instead (GraphicsText.cpp).
  void SettleTextIn(const raster::Area& Area, bool Covers = false);
  // The device picture reads the bitmap's pixels it has yet to show: the text there is settled first.
  void SettleTextForDevice();
  // Fills Area, inside the bitmap, with Color.
  void FillArea(const raster::Area& Area, QRgb Color);
  // Copies From of Source into the bitmap with its top-left corner at (X, Y); the copy lies inside the bitmap.
  void CopyArea(int X, int Y, const QImage& Source, const raster::Area& From, raster::CopyMode Mode, QRgb Key = 0);
  // Copies Source clipped to the bitmap, its top-left corner at (X, Y).
  void CopyClipped(int X, int Y, const QImage& Source, raster::CopyMode Mode, QRgb Key = 0);

  TBitmap& bitmap_;
  std::unique_ptr<TDevicePicture> device_;  // only above ratio 1
  std::unique_ptr<QPainter> text_painter_;
  struct TTextSettings {
    QRect Clip;
    uint64_t FontSerial = 0;  // the fonts of text are numbered from 1
    QRgb Color = 0;
  };
  TTextSettings text_settings_;  // what text_painter_ draws with
  std::unique_ptr<TPendingText> pending_text_;  // made for the first text drawn above ratio 1
  std::unique_ptr<TFont> font_;
  std::unique_ptr<TPen> pen_;
  std::unique_ptr<TBrush> brush_;
  TPoint pen_pos_;
};

// ---------------------------------------------------------------------------
// Text drawing.

inline constexpr unsigned DT_LEFT = 0;
inline constexpr unsigned DT_RIGHT = 2;
inline constexpr unsigned DT_RTLREADING = 0x20000;

// Draws Text into Rect on DC in its font and font colour, over the brush colour
// unless the brush is bsClear. Lines break at carriage returns, line feeds and
// the pair of them, never elsewhere; each line is top-aligned below the one
// before, left-aligned (DT_LEFT) or right-aligned (DT_RIGHT); DT_RTLREADING
// lays each line out in right-to-left reading order. "&" underlines the next
// character and is not shown; "&&" shows one "&". Output is clipped to Rect.
// Returns the height of the text drawn (lines times the line height).
int DrawText(HDC DC, std::string_view Text, const TRect& Rect, unsigned Format);
