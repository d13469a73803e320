#include "vcl/Graphics.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPalette>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <list>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "vcl/BmpFile.h"
#include "vcl/DevicePicture.h"
#include "vcl/FontFaces.h"
#include "vcl/FormText.h"
#include "vcl/Raster.h"
#include "vcl/qtcompat/FontDatabase.h"
#include "vcl/qtcompat/FontFamilies.h"
#include "vcl/qtcompat/HashMulti.h"
#include "vcl/qtcompat/ImageReaderLimit.h"
#include "vcl/qtcompat/ImageReaderMessages.h"

// ---------------------------------------------------------------------------
// Colours.

namespace {

constexpr uint32_t kSystemColorFlag = 0xFF000000u;
constexpr uint32_t kSystemIndexMask = 0xFFu;

std::optional<TSystemColorTable>& PinnedSystemColors() {
  static std::optional<TSystemColorTable> table;
  return table;
}

struct TPaletteColor {
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
};

// The palette entry that plays each system colour's part; none where the
// palette has no counterpart (the classic colour is used then).
std::optional<TPaletteColor> PaletteColorOf(int index) {
  constexpr QPalette::ColorGroup active = QPalette::Active;
  switch (index) {
    case 0: return TPaletteColor{active, QPalette::Button};                // scroll bar
    case 2: return TPaletteColor{active, QPalette::Highlight};             // active caption
    case 4: return TPaletteColor{active, QPalette::Window};                // menu
    case 5: return TPaletteColor{active, QPalette::Base};                  // window
    case 7: return TPaletteColor{active, QPalette::WindowText};            // menu text
    case 8: return TPaletteColor{active, QPalette::Text};                  // window text
    case 9: return TPaletteColor{active, QPalette::HighlightedText};       // caption text
    case 10:
    case 11: return TPaletteColor{active, QPalette::Button};               // borders
    case 12: return TPaletteColor{active, QPalette::Dark};                 // application workspace
    case 13: return TPaletteColor{active, QPalette::Highlight};
    case 14: return TPaletteColor{active, QPalette::HighlightedText};
    case 15: return TPaletteColor{active, QPalette::Button};               // button face
    case 16: return TPaletteColor{active, QPalette::Dark};                 // button shadow
    case 17: return TPaletteColor{QPalette::Disabled, QPalette::Text};     // grey text
    case 18: return TPaletteColor{active, QPalette::ButtonText};
    case 20: return TPaletteColor{active, QPalette::Light};                // button highlight
    case 21: return TPaletteColor{active, QPalette::Shadow};               // dark 3-D shadow
    case 22: return TPaletteColor{active, QPalette::Midlight};             // 3-D light
    case 23: return TPaletteColor{active, QPalette::ToolTipText};
    case 24: return TPaletteColor{active, QPalette::ToolTipBase};
    case 26: return TPaletteColor{active, QPalette::Link};                 // hot light
    case 29: return TPaletteColor{active, QPalette::Highlight};            // menu highlight
    case 30: return TPaletteColor{active, QPalette::Window};               // menu bar
    default: return std::nullopt;
  }
}

TColor FromQColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

TColor SystemColorRGB(int index) {
  if (index >= kSystemColorCount) return clBlack;
  if (const auto& pinned = PinnedSystemColors()) return (*pinned)[index];
  const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  const std::optional<TPaletteColor> entry = PaletteColorOf(index);
  if (app && entry) return FromQColor(QGuiApplication::palette().color(entry->Group, entry->Role));
  return ClassicSystemColors()[index];
}

struct TNamedValue {
  const char* Name;
  int Value;
};

constexpr TNamedValue kColorNames[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clHotLight", clHotLight},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption},
    {"clMenuHighlight", clMenuHighlight},
    {"clMenuBar", clMenuBar},
    {"clNone", clNone},
    {"clDefault", clDefault},
};

constexpr TNamedValue kCharsetNames[] = {
    {"ANSI_CHARSET", ANSI_CHARSET},
    {"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {"SYMBOL_CHARSET", SYMBOL_CHARSET},
    {"MAC_CHARSET", MAC_CHARSET},
    {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
    {"HANGEUL_CHARSET", HANGEUL_CHARSET},
    {"JOHAB_CHARSET", JOHAB_CHARSET},
    {"GB2312_CHARSET", GB2312_CHARSET},
    {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET},
    {"GREEK_CHARSET", GREEK_CHARSET},
    {"TURKISH_CHARSET", TURKISH_CHARSET},
    {"VIETNAMESE_CHARSET", VIETNAMESE_CHARSET},
    {"HEBREW_CHARSET", HEBREW_CHARSET},
    {"ARABIC_CHARSET", ARABIC_CHARSET},
    {"BALTIC_CHARSET", BALTIC_CHARSET},
    {"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
    {"THAI_CHARSET", THAI_CHARSET},
    {"EASTEUROPE_CHARSET", EASTEUROPE_CHARSET},
    {"OEM_CHARSET", OEM_CHARSET},
};

template <size_t N>
std::optional<std::string> NameOf(const TNamedValue (&table)[N], int value) {
  for (const TNamedValue& entry : table)
    if (entry.Value == value) return entry.Name;
  return std::nullopt;
}

template <size_t N>
std::optional<int> ValueOf(const TNamedValue (&table)[N], std::string_view name) {
  for (const TNamedValue& entry : table)
    if (SameText(entry.Name, name)) return entry.Value;
  return std::nullopt;
}

// The names a kind's values are written with in form descriptions.
template <size_t N>
void RegisterNames(TPropKind kind, const TNamedValue (&table)[N]) {
  RegisterIdentToInt(
      kind,
      [&table](std::string_view ident, int64_t& value) {
        const std::optional<int> named = ValueOf(table, ident);
        if (named) value = *named;
        return named.has_value();
      },
      [&table](int64_t value, std::string& ident) {
        if (value < INT32_MIN || value > INT32_MAX) return false;
        const std::optional<std::string> name = NameOf(table, static_cast<int>(value));
        if (name) ident = *name;
        return name.has_value();
      });
}

// Color = clBtnFace, Font.Charset = ARABIC_CHARSET.
const bool kNamesRegistered = [] {
  RegisterNames(pkColor, kColorNames);
  RegisterNames(pkCharset, kCharsetNames);
  return true;
}();

}  // namespace

const TSystemColorTable& ClassicSystemColors() {
  static const TSystemColorTable table{
      RGB(212, 208, 200),  // scroll bar
      RGB(58, 110, 165),   // desktop
      RGB(10, 36, 106),    // active caption
      RGB(128, 128, 128),  // inactive caption
      RGB(212, 208, 200),  // menu
      RGB(255, 255, 255),  // window
      RGB(0, 0, 0),        // window frame
      RGB(0, 0, 0),        // menu text
      RGB(0, 0, 0),        // window text
      RGB(255, 255, 255),  // caption text
      RGB(212, 208, 200),  // active border
      RGB(212, 208, 200),  // inactive border
      RGB(128, 128, 128),  // application workspace
      RGB(10, 36, 106),    // highlight
      RGB(255, 255, 255),  // highlight text
      RGB(212, 208, 200),  // button face
      RGB(128, 128, 128),  // button shadow
      RGB(128, 128, 128),  // grey text
      RGB(0, 0, 0),        // button text
      RGB(212, 208, 200),  // inactive caption text
      RGB(255, 255, 255),  // button highlight
      RGB(64, 64, 64),     // dark 3-D shadow
      RGB(212, 208, 200),  // 3-D light
      RGB(0, 0, 0),        // tooltip text
      RGB(255, 255, 225),  // tooltip background
      RGB(181, 181, 181),  // (unused index)
      RGB(0, 0, 128),      // hot light
      RGB(166, 202, 240),  // active caption gradient
      RGB(192, 192, 192),  // inactive caption gradient
      RGB(10, 36, 106),    // menu highlight
      RGB(212, 208, 200),  // menu bar
  };
  return table;
}

void SetSystemColors(std::optional<TSystemColorTable> Table) { PinnedSystemColors() = std::move(Table); }

TColor ColorToRGB(TColor Color) {
  const auto bits = static_cast<uint32_t>(Color);
  if ((bits & kSystemColorFlag) != kSystemColorFlag) return Color;
  return SystemColorRGB(static_cast<int>(bits & kSystemIndexMask));
}

std::optional<std::string> ColorToIdent(TColor Color) { return NameOf(kColorNames, Color); }

std::optional<TColor> IdentToColor(std::string_view Ident) { return ValueOf(kColorNames, Ident); }

std::optional<std::string> CharsetToIdent(int Charset) { return NameOf(kCharsetNames, Charset); }

std::optional<int> IdentToCharset(std::string_view Ident) { return ValueOf(kCharsetNames, Ident); }

// ---------------------------------------------------------------------------
// Fonts, pens and brushes.

const TEnumInfo FontStyleInfo{"TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
const TEnumInfo FontPitchInfo{"TFontPitch", {"fpDefault", "fpVariable", "fpFixed"}};
const TEnumInfo PenStyleInfo{"TPenStyle",
                             {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"}};
const TEnumInfo BrushStyleInfo{"TBrushStyle", {"bsSolid", "bsClear"}};

namespace {

// Qt's font family of last resort, present wherever the project runs.
constexpr const char* kFallbackFamily = "DejaVu Sans";
// The pixel size of a font whose Height is 0 ("the default size").
constexpr int kDefaultPixelSize = 11;
// Glyphs beyond this size are not rendered; larger heights draw at this size.
constexpr int kMaxPixelSize = 4096;
// The size at which a family's cell height is measured to turn a cell height into a pixel size.
constexpr int kProbePixelSize = 256;

// a * b / c rounded half away from zero, saturated to the 32-bit range.
int MulDiv(int a, int b, int c) {
  const int64_t product = int64_t{a} * b;
  const int64_t half = c / 2;
  const int64_t quotient = product >= 0 ? (product + half) / c : (product - half) / c;
  return Saturate32(quotient);
}

// Set once a canvas paints for a screen of a device pixel ratio above 1.
bool canvas_shown_scaled = false;

// Whether this program shows text at a device pixel ratio above 1: on its
// screen, or on a canvas given such a ratio.
bool TextShownScaled() { return canvas_shown_scaled || (qGuiApp && qGuiApp->devicePixelRatio() > 1); }
// Sets canvas_shown_scaled (below, with the text caches).
void NoteTextShownScaled();

// A face with fixed sizes only (fonts-wine's MS Sans Serif has one, the
// platform's 8 points) draws every request at that size, so it stands in only
// for requests of its own size: an em of its ascent, or a cell of its height;
// and only while text is shown unscaled, since scaled its small glyphs would
// stand apart on the scaled advances. Faces Qt does not know stay, for
// fontconfig to substitute.
bool DrawsAtSize(const QString& family, int height) {
  if (!qtcompat::HasFontFamily(family) || qtcompat::IsScalableFamily(family)) return true;
  if (TextShownScaled()) return false;
  const QFontMetrics metrics{QFont(family)};
  if (height > 0) return metrics.height() == height;
  return metrics.ascent() == (height < 0 ? -int64_t{height} : kDefaultPixelSize);
}

// Windows' dialog faces, where they are not installed (vcl/FontFaces) or not at
// that size, come before the last resort with the installed face nearest in
// width: forms lay out their captions for these narrow faces, and the wider
// fallback would cut them off.
QStringList FamiliesFor(const std::string& name, int height) {
  QStringList families;
  const QString family = QString::fromStdString(name);
  if (DrawsAtSize(family, height)) families << family;
  for (const char* narrow : {"MS Sans Serif", "Microsoft Sans Serif"})
    if (SameText(name, narrow)) families << QStringLiteral("DejaVu Sans Condensed");
  families << QString::fromLatin1(kFallbackFamily);
  return families;
}

// The Qt font of a font description.
QFont BuildQtFont(const std::string& name, int height, TFontStyles style, TFontPitch pitch) {
  RegisterFormFaces();
  QFont font;
  qtcompat::SetFontFamilies(font, FamiliesFor(name, height));
  font.setBold(style.Contains(fsBold));
  font.setItalic(style.Contains(fsItalic));
  font.setUnderline(style.Contains(fsUnderline));
  font.setStrikeOut(style.Contains(fsStrikeOut));
  if (pitch == fpFixed) {
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
  }
  int pixels = kDefaultPixelSize;
  if (height < 0) {
    pixels = static_cast<int>(std::min<int64_t>(-int64_t{height}, kMaxPixelSize));
  } else if (height > 0) {
    // A cell height: scale the family's em size so that ascent plus descent make the height.
    font.setPixelSize(kProbePixelSize);
    const qreal cell = QFontMetricsF(font).height();
    const qreal em = cell > 0 ? std::min<qreal>(kMaxPixelSize, height) * kProbePixelSize / cell : height;
    pixels = std::clamp(static_cast<int>(std::lround(em)), 1, kMaxPixelSize);
  }
  font.setPixelSize(pixels);
  return font;
}

// Stores Value in Field; true when that changed it.
template <class T>
bool Replace(T& Field, const T& Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

// Size is derived from Height and is never saved itself.
TClassInfo WithSizeNotStored(TClassInfo info) {
  for (TPropInfo& prop : info.Props)
    if (prop.Name == "Size") prop.Stored = [](const TObject&) { return false; };
  return info;
}

}  // namespace

VCL_IMPLEMENT_CLASS(TFont, WithSizeNotStored(TClassBuilder<TFont, TPersistent>("TFont")
                                                 .Charset("Charset", &TFont::Charset, &TFont::SetCharset)
                                                 .Color("Color", &TFont::Color, &TFont::SetColor)
                                                 .Integer("Height", &TFont::Height, &TFont::SetHeight)
                                                 .String("Name", &TFont::Name, &TFont::SetName)
                                                 .Enum("Pitch", &TFont::Pitch, &TFont::SetPitch, FontPitchInfo,
                                                       fpDefault)
                                                 .Integer("Size", &TFont::Size, &TFont::SetSize)
                                                 .Set("Style", &TFont::StyleBits, &TFont::SetStyleBits,
                                                      FontStyleInfo)
                                                 .Build()))

void TFont::Assign(TPersistent* Source) {
  const auto* source = dynamic_cast<TFont*>(Source);
  if (!source) return TPersistent::Assign(Source);
  const bool sameLook = name_ == source->name_ && height_ == source->height_ && style_ == source->style_ &&
                        pitch_ == source->pitch_;
  if (sameLook && charset_ == source->charset_ && color_ == source->color_) return;
  name_ = source->name_;
  height_ = source->height_;
  charset_ = source->charset_;
  color_ = source->color_;
  style_ = source->style_;
  pitch_ = source->pitch_;
  if (!sameLook) text_font_ = source->text_font_;
  Changed();
}

void TFont::SetName(const std::string& Value) {
  if (Replace(name_, Value)) LookChanged();
}

void TFont::SetHeight(int Value) {
  if (Replace(height_, Value)) LookChanged();
}

// The sign goes into the factor: negating a saturated result could overflow.
int TFont::Size() const { return MulDiv(height_, -kPointsPerInch, kScreenPixelsPerInch); }

void TFont::SetSize(int Value) { SetHeight(MulDiv(Value, -kScreenPixelsPerInch, kPointsPerInch)); }

void TFont::SetCharset(TFontCharset Value) {
  if (Replace(charset_, Value)) Changed();
}

void TFont::SetColor(TColor Value) {
  if (Replace(color_, Value)) Changed();
}

void TFont::SetStyle(TFontStyles Value) {
  if (Replace(style_, Value)) LookChanged();
}

void TFont::SetPitch(TFontPitch Value) {
  if (Replace(pitch_, Value)) LookChanged();
}

void TFont::LookChanged() {
  text_font_.reset();
  Changed();
}

void TFont::Changed() { on_change_(this); }

VCL_IMPLEMENT_CLASS(TPen, (TClassBuilder<TPen, TPersistent>("TPen")
                               .Color("Color", &TPen::Color, &TPen::SetColor, nullptr, clBlack)
                               .Enum("Style", &TPen::Style, &TPen::SetStyle, PenStyleInfo, psSolid)
                               .Integer("Width", &TPen::Width, &TPen::SetWidth, 1)
                               .Build()))

void TPen::Assign(TPersistent* Source) {
  const auto* source = dynamic_cast<TPen*>(Source);
  if (!source) return TPersistent::Assign(Source);
  color_ = source->color_;
  width_ = source->width_;
  style_ = source->style_;
}

VCL_IMPLEMENT_CLASS(TBrush, (TClassBuilder<TBrush, TPersistent>("TBrush")
                                 .Color("Color", &TBrush::Color, &TBrush::SetColor, nullptr, clWhite)
                                 .Enum("Style", &TBrush::Style, &TBrush::SetStyle, BrushStyleInfo, bsSolid)
                                 .Build()))

void TBrush::Assign(TPersistent* Source) {
  const auto* source = dynamic_cast<TBrush*>(Source);
  if (!source) return TPersistent::Assign(Source);
  color_ = source->color_;
  style_ = source->style_;
}

// ---------------------------------------------------------------------------
// Bitmaps.

VCL_IMPLEMENT_CLASS(TGraphic, (TClassBuilder<TGraphic, TPersistent>("TGraphic").Build()))

VCL_IMPLEMENT_CLASS(TBitmap, (TClassBuilder<TBitmap, TGraphic>("TBitmap")
                                  .Binary("Data", &TBitmap::Data, &TBitmap::SetData, &TBitmap::HasData)
                                  .Build()))

namespace {

// The largest pixel buffer a bitmap may have: beyond it, creating one is refused.
constexpr int64_t kMaxBitmapBytes = int64_t{1} << 30;
constexpr int kMaxPaletteSize = 256;

QImage::Format QtFormat(TPixelFormat format) {
  switch (format) {
    case pf1bit: return QImage::Format_Mono;
    case pf8bit: return QImage::Format_Indexed8;
    case pf15bit: return QImage::Format_RGB555;
    case pf16bit: return QImage::Format_RGB16;
    case pf24bit: return QImage::Format_BGR888;
    case pf32bit: return QImage::Format_ARGB32;
    case pfDevice: break;
  }
  return QImage::Format_RGB32;
}

std::optional<TPixelFormat> PixelFormatOf(QImage::Format format) {
  switch (format) {
    case QImage::Format_Mono: return pf1bit;
    case QImage::Format_Indexed8: return pf8bit;
    case QImage::Format_RGB555: return pf15bit;
    case QImage::Format_RGB16: return pf16bit;
    case QImage::Format_BGR888: return pf24bit;
    case QImage::Format_ARGB32: return pf32bit;
    case QImage::Format_RGB32: return pfDevice;
    default: return std::nullopt;
  }
}

EInvalidGraphicOperation TooLarge(int width, int height) {
  return EInvalidGraphicOperation(
      Format("Cannot create a bitmap of %d x %d pixels", {std::to_string(width), std::to_string(height)}));
}

// A palette for an indexed bitmap that has none yet: black and white, or 256 greys.
QVector<QRgb> DefaultPalette(QImage::Format format) {
  if (format == QImage::Format_Mono) return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
  QVector<QRgb> greys;
  for (int i = 0; i < kMaxPaletteSize; ++i) greys.append(qRgb(i, i, i));
  return greys;
}

// A new image of the size, black (alpha 0 in pf32bit), with the palette of like.
QImage BlankImage(int width, int height, QImage::Format format, const QImage& like) {
  QImage image(width, height, format);
  if (image.isNull()) throw TooLarge(width, height);
  if (format == QImage::Format_Mono || format == QImage::Format_Indexed8)
    image.setColorTable(like.format() == format ? like.colorTable() : DefaultPalette(format));
  if (format == QImage::Format_RGB32)
    image.fill(QColor(Qt::black));
  else
    image.fill(0);
  return image;
}

// Copies the top-left pixels that both images have.
void CopyOverlap(QImage& to, const QImage& from) {
  const int width = std::min(to.width(), from.width());
  const int height = std::min(to.height(), from.height());
  if (to.format() == QImage::Format_Mono) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) to.setPixel(x, y, from.pixelIndex(x, y));
    return;
  }
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(to.depth() / 8);
  for (int y = 0; y < height; ++y) std::memcpy(to.scanLine(y), from.constScanLine(y), bytes);
}

// The image in a palettised format, with an exact palette when its colours fit one.
QImage Palettised(const QImage& image, QImage::Format format) {
  const qsizetype capacity = format == QImage::Format_Mono ? 2 : kMaxPaletteSize;
  QSet<QRgb> colors;
  const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < pixels.height() && colors.size() <= capacity; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width() && colors.size() <= capacity; ++x) colors.insert(row[x]);
  }
  if (colors.size() > capacity) return pixels.convertToFormat(format);
  return pixels.convertToFormat(format, QVector<QRgb>(colors.begin(), colors.end()));
}

// The image in a new format, keeping the picture as far as the format can hold it.
QImage Converted(const QImage& image, QImage::Format format) {
  if (image.format() == format) return image;
  if (format == QImage::Format_Mono || format == QImage::Format_Indexed8) return Palettised(image, format);
  return image.convertToFormat(format);
}

bool StartsWith(const std::vector<uint8_t>& data, std::string_view signature) {
  return data.size() >= signature.size() && std::equal(signature.begin(), signature.end(), data.begin(),
                                                       [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

constexpr int kScreenDotsPerMeter = 3780;  // kScreenPixelsPerInch in dots per meter, as Qt rounds it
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

}  // namespace

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

void TBitmap::Assign(TPersistent* Source) {
  if (!Source) {
    SetImage(QImage());
    return;
  }
  const auto* source = dynamic_cast<TBitmap*>(Source);
  if (!source) return TPersistent::Assign(Source);
  SetPixels(source->image_);
  width_ = source->width_;
  height_ = source->height_;
  pixel_format_ = source->pixel_format_;
  alpha_format_ = source->alpha_format_;
  transparent_mode_ = source->transparent_mode_;
  transparent_color_ = source->transparent_color_;
  SetTransparent(source->Transparent());
  PixelsReplaced();
}

void TBitmap::SetWidth(int Value) { Resize(Value, height_); }
void TBitmap::SetHeight(int Value) { Resize(width_, Value); }
void TBitmap::SetSize(int AWidth, int AHeight) { Resize(AWidth, AHeight); }

void TBitmap::Resize(int AWidth, int AHeight) {
  const int width = std::max(AWidth, 0);
  const int height = std::max(AHeight, 0);
  if (width == width_ && height == height_) return;
  QImage resized;
  if (width > 0 && height > 0) {
    if (int64_t{width} * height > kMaxBitmapBytes / static_cast<int64_t>(sizeof(QRgb))) throw TooLarge(width, height);
    resized = BlankImage(width, height, QtFormat(pixel_format_), image_);
    if (!image_.isNull()) CopyOverlap(resized, image_);
  }
  SetPixels(resized);
  width_ = width;
  height_ = height;
  PixelsReplaced();
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == pixel_format_) return;
  pixel_format_ = Value;
  if (!image_.isNull()) SetPixels(Converted(image_, QtFormat(Value)));
  PixelsReplaced();
}

TColor TBitmap::TransparentColor() const {
  if (transparent_mode_ == tmFixed) return transparent_color_;
  if (image_.isNull()) return clDefault;
  return raster::PixelColor(image_.pixel(0, image_.height() - 1));
}

void TBitmap::SetTransparentColor(TColor Value) {
  transparent_color_ = Value;
  transparent_mode_ = tmFixed;
}

uint8_t* TBitmap::ScanLine(int Row) {
  if (image_.isNull() || Row < 0 || Row >= image_.height())
    throw EInvalidGraphicOperation("Scan line index out of range");
  // The row is handed out for writing: what it will hold shows as blocks.
  if (canvas_ && canvas_->device_) canvas_->device_->MarkSpan(image_, Row, 0, image_.width());
  return image_.scanLine(Row);
}

// The canvas's text painter paints on the old pixels: it ends first.
void TBitmap::SetPixels(QImage Pixels) {
  if (canvas_) canvas_->EndText();
  image_ = std::move(Pixels);
}

void TBitmap::PixelsReplaced() {
  if (canvas_ && canvas_->device_) canvas_->device_->MarkAll();
}

TCanvas* TBitmap::Canvas() {
  if (!canvas_) canvas_.reset(new TCanvas(*this));
  return canvas_.get();
}

std::vector<uint8_t> TBitmap::Data() const {
  if (image_.isNull()) return {};
  // The picture is saved at the screen's density, whatever density the file it
  // came from gave: the saved data then depend on the pixels alone, and a form
  // saved, loaded and saved again gives the same text.
  QImage picture = image_;
  picture.setDotsPerMeterX(kScreenDotsPerMeter);
  picture.setDotsPerMeterY(kScreenDotsPerMeter);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return {bytes.begin(), bytes.end()};
}

namespace {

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

void TBitmap::SetImage(const QImage& Value) {
  const std::optional<TPixelFormat> format = PixelFormatOf(Value.format());
  SetPixels(format || Value.isNull() ? Value
                                     : Value.convertToFormat(Value.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                                     : QImage::Format_RGB32));
  if (!Value.isNull()) pixel_format_ = format.value_or(Value.hasAlphaChannel() ? pf32bit : pfDevice);
  width_ = image_.width();
  height_ = image_.height();
  PixelsReplaced();
}

QImage& TBitmap::PaintableImage() {
  if (!image_.isNull() && !raster::IsPaintable(image_.format())) {
    SetPixels(image_.convertToFormat(QImage::Format_RGB32));
    pixel_format_ = pfDevice;
  }
  return image_;
}

void TBitmap::Draw(TCanvas& Canvas, int X, int Y) const {
  if (image_.isNull()) return;
  raster::CopyMode mode = raster::CopyMode::Opaque;
  QRgb key = 0;
  if (Transparent()) {
    mode = raster::CopyMode::ColorKey;
    key = raster::OpaquePixel(ColorToRGB(TransparentColor()));
  } else if (pixel_format_ == pf32bit && alpha_format_ == afDefined) {
    mode = raster::CopyMode::Alpha;
  }
  Canvas.CopyClipped(X, Y, image_, mode, key);
}

// ---------------------------------------------------------------------------
// The canvas: shapes.

VCL_IMPLEMENT_CLASS(TCanvas, (TClassBuilder<TCanvas, TPersistent>("TCanvas").Build()))

namespace {

// Rows and columns of a shape, in 64-bit coordinates: [left, right) x [top, bottom).
struct TBox {
  int64_t left, top, right, bottom;
  int64_t Width() const { return right - left; }
  int64_t Height() const { return bottom - top; }
};

// The bitmap a shape is painted on, and the device picture that shows the pixels it sets.
struct TPaintTarget {
  QImage& Image;
  TDevicePicture* Device;

  void Span(int y, int left, int right, QRgb color) const {
    raster::FillSpan(Image, y, left, right, color);
    if (Device) Device->MarkSpan(Image, y, left, right);
  }
};

TBox Normalized(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// A rectangle whose corners are rounded by an ellipse of w x h pixels (0 for
// square corners). A pixel belongs to the shape when its centre lies inside the
// ellipse inscribed in the w x h pixels of its corner. Each row is one run of
// pixels, the same distance in from the left and right edges, and rows the
// same distance from the top and bottom are alike, so the shape is symmetric.
class TRoundedBox {
 public:
  TRoundedBox(const TBox& box, int64_t w, int64_t h)
      : box_(box),
        radius_x_(static_cast<double>(std::min(w, box.Width())) / 2),
        radius_y_(static_cast<double>(std::min(h, box.Height())) / 2),
        max_inset_((box.Width() - 1) / 2) {}

  // How far row y's run lies in from the left and right edges; no row for y outside the box.
  std::optional<int64_t> Inset(int64_t y) const {
    if (y < box_.top || y >= box_.bottom) return std::nullopt;
    if (radius_x_ < 1 || radius_y_ < 1) return 0;
    const int64_t fromEdge = std::min(y - box_.top, box_.bottom - 1 - y);
    // Distance of the row's centre from the ellipse's centre, both in pixel centres.
    const double dy = radius_y_ - 0.5 - static_cast<double>(fromEdge);
    if (dy <= 0) return 0;
    const double halfWidth = radius_x_ * std::sqrt((radius_y_ - dy) * (radius_y_ + dy)) / radius_y_;
    const double inset = std::ceil(radius_x_ - 0.5 - halfWidth - kTolerance);
    // Every row keeps at least its middle pixels, so the outline reaches all four edges.
    return std::clamp<int64_t>(static_cast<int64_t>(inset), 0, max_inset_);
  }

  const TBox& Box() const { return box_; }

 private:
  static constexpr double kTolerance = 1e-9;
  TBox box_;
  double radius_x_, radius_y_;
  int64_t max_inset_;
};

// Paints the outline (the shape's pixels next to a pixel outside it) with pen
// and the rest of the shape with brush; either may be absent.
void PaintShape(const TPaintTarget& target, const TRoundedBox& shape, std::optional<QRgb> pen,
                std::optional<QRgb> brush) {
  const TBox& box = shape.Box();
  const raster::Area visible = raster::Clip(target.Image, box.left, box.top, box.right, box.bottom);
  if (visible.Empty()) return;
  const int64_t noRow = box.Width();  // an inset that puts every pixel of a row outside
  for (int y = visible.top; y < visible.bottom; ++y) {
    const int64_t inset = *shape.Inset(y);
    const int64_t neighbours = std::max(shape.Inset(int64_t{y} - 1).value_or(noRow),
                                        shape.Inset(int64_t{y} + 1).value_or(noRow));
    const int64_t runStart = box.left + inset;
    const int64_t runEnd = box.right - 1 - inset;  // inclusive
    // The left part of the outline runs to just before the first pixel of the narrower neighbour row.
    const int64_t outlineEnd = std::min(std::max(runStart, box.left + neighbours - 1), runEnd);
    const int64_t mirroredStart = runEnd - (outlineEnd - runStart);
    const auto span = [&](int64_t from, int64_t to, QRgb color) {  // inclusive ends
      const int left = static_cast<int>(std::clamp<int64_t>(from, visible.left, visible.right));
      const int right = static_cast<int>(std::clamp<int64_t>(to + 1, visible.left, visible.right));
      target.Span(y, left, right, color);
    };
    if (brush) span(outlineEnd + 1, mirroredStart - 1, *brush);
    if (pen) {
      span(runStart, outlineEnd, *pen);
      span(std::max(mirroredStart, outlineEnd + 1), runEnd, *pen);
    }
  }
}

// The pixel at step i of a line that advances one pixel a step along its major
// axis: the minor offset is the nearest whole number to i * minor / major
// (halves round away from the start).
int64_t MinorOffset(int64_t i, int64_t major, int64_t minor) {
  // Lines shorter than 2^30 pixels, every line a screen shows, need no 128-bit division.
  constexpr int64_t kShortLine = int64_t{1} << 30;
  if (major <= kShortLine) return (2 * i * minor + major) / (2 * major);
  return static_cast<int64_t>((static_cast<__int128>(2) * i * minor + major) / (static_cast<__int128>(2) * major));
}

void StrokeLine(const TPaintTarget& target, int64_t x0, int64_t y0, int64_t x1, int64_t y1, QRgb color) {
  const int64_t dx = x1 - x0, dy = y1 - y0;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const int64_t major = xMajor ? std::abs(dx) : std::abs(dy);
  const int64_t minor = xMajor ? std::abs(dy) : std::abs(dx);
  if (major == 0) return;
  const int64_t majorStart = xMajor ? x0 : y0, minorStart = xMajor ? y0 : x0;
  const int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1, minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int64_t majorExtent = xMajor ? target.Image.width() : target.Image.height();
  const int64_t minorExtent = xMajor ? target.Image.height() : target.Image.width();
  // Steps 0 .. major - 1 (the end point is not painted), only those inside the image along the major axis.
  int64_t first = 0, last = major - 1;
  if (majorStep > 0) {
    first = std::max(first, -majorStart);
    last = std::min(last, majorExtent - 1 - majorStart);
  } else {
    first = std::max(first, majorStart - (majorExtent - 1));
    last = std::min(last, majorStart);
  }
  if (first > last) return;
  if (minor == 0 && xMajor) {  // a line across is one span
    if (minorStart < 0 || minorStart >= minorExtent) return;
    const int64_t from = majorStart + majorStep * first, to = majorStart + majorStep * last;
    target.Span(static_cast<int>(minorStart), static_cast<int>(std::min(from, to)), static_cast<int>(std::max(from, to)) + 1,
                color);
    return;
  }
  for (int64_t i = first; i <= last; ++i) {
    const int64_t m = majorStart + majorStep * i;
    const int64_t n = minorStart + minorStep * MinorOffset(i, major, minor);
    if (n < 0 || n >= minorExtent) continue;
    const int x = static_cast<int>(xMajor ? m : n), y = static_cast<int>(xMajor ? n : m);
    target.Span(y, x, x + 1, color);
  }
}

// The source pixel that target pixel takes when [sourceStart, sourceStart +
// sourceLength) is scaled onto [targetStart, targetStart + targetLength): the
// one under the target pixel's centre.
int64_t ScaledSource(int64_t target, int64_t targetStart, int64_t targetLength, int64_t sourceStart,
                     int64_t sourceLength) {
  const __int128 offset = (static_cast<__int128>(2) * (target - targetStart) + 1) * sourceLength /
                          (static_cast<__int128>(2) * targetLength);
  return sourceStart + static_cast<int64_t>(offset);
}

}  // namespace

TCanvas::TCanvas(TBitmap& Bitmap)
    : bitmap_(Bitmap), font_(std::make_unique<TFont>()), pen_(std::make_unique<TPen>()),
      brush_(std::make_unique<TBrush>()) {}

TCanvas::~TCanvas() = default;

QImage& TCanvas::Surface() { return bitmap_.PaintableImage(); }

void TCanvas::EndText() { text_painter_.reset(); }

void TCanvas::SetDevicePixelRatio(double Ratio, TPoint Origin) {
  if (!(Ratio >= kMinDevicePixelRatio && Ratio <= kMaxDevicePixelRatio))
    throw EInvalidGraphicOperation(Format("Device pixel ratio %s is outside %s to %s",
                                          {std::to_string(Ratio), std::to_string(kMinDevicePixelRatio),
                                           std::to_string(kMaxDevicePixelRatio)}));
  if (Ratio == DevicePixelRatio() && (!device_ || device_->Origin() == Origin)) return;
  if (Ratio != kMinDevicePixelRatio) NoteTextShownScaled();
  if (device_ && Ratio == DevicePixelRatio()) return device_->MoveTo(Origin);
  device_.reset(Ratio == kMinDevicePixelRatio ? nullptr : new TDevicePicture(Ratio, Origin));
}

double TCanvas::DevicePixelRatio() const { return device_ ? device_->Ratio() : kMinDevicePixelRatio; }

const QImage& TCanvas::DevicePicture() { return device_ ? device_->Picture(bitmap_.Image()) : bitmap_.Image(); }

void TCanvas::CopyArea(int X, int Y, const QImage& Source, const raster::Area& From, raster::CopyMode Mode, QRgb Key) {
  QImage& target = Surface();
  raster::Copy(target, X, Y, Source, From, Mode, Key);
  if (device_) device_->MarkCopy(target, X, Y, Source, From, Mode, Key);
}

void TCanvas::CopyClipped(int X, int Y, const QImage& Source, raster::CopyMode Mode, QRgb Key) {
  const raster::Area to = raster::Clip(Surface(), X, Y, int64_t{X} + Source.width(), int64_t{Y} + Source.height());
  if (to.Empty()) return;
  const raster::Area from{static_cast<int>(to.left - int64_t{X}), static_cast<int>(to.top - int64_t{Y}),
                          static_cast<int>(to.right - int64_t{X}), static_cast<int>(to.bottom - int64_t{Y})};
  CopyArea(to.left, to.top, Source, from, Mode, Key);
}

void TCanvas::DrawImage(int X, int Y, const QImage& Picture) {
  if (!Picture.isNull()) CopyClipped(X, Y, Picture, raster::CopyMode::Alpha);
}

void TCanvas::ChangePixels(const TRect& Rect, const TPixelChange& Change) {
  const QImage& pixels = bitmap_.Image();
  const raster::Area area = raster::Clip(pixels, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  if (area.Empty()) return;
  const int count = area.Width();
  if (!raster::IsPaintable(pixels.format())) {
    // Read as CopyRect reads a bitmap in a palette format, before drawing converts it.
    QImage copy(count, area.Height(), QImage::Format_RGB32);
    const raster::Area all{0, 0, count, area.Height()};
    raster::Copy(copy, 0, 0, pixels, area, raster::CopyMode::Opaque);
    raster::ChangeRows(copy, all, [&](int y, QRgb* row) { Change(area.left, area.top + y, row, count); });
    CopyArea(area.left, area.top, copy, all, raster::CopyMode::Opaque);
    return;
  }
  QImage& surface = Surface();
  raster::ChangeRows(surface, area, [&](int y, QRgb* row) { Change(area.left, y, row, count); });
  if (device_) device_->MarkArea(surface, area);
}

TRect TCanvas::ClipRect() const { return Rect(0, 0, bitmap_.Width(), bitmap_.Height()); }

void TCanvas::FillRect(const TRect& Rect) {
  if (brush_->Style() == bsClear) return;
  const TBox box = Normalized(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  QImage& image = Surface();
  const raster::Area area = raster::Clip(image, box.left, box.top, box.right, box.bottom);
  raster::Fill(image, area, raster::OpaquePixel(ColorToRGB(brush_->Color())));
  if (device_) device_->MarkArea(image, area);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) { RoundRect(X1, Y1, X2, Y2, 0, 0); }

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  const TRoundedBox shape(Normalized(X1, Y1, X2, Y2), std::abs(int64_t{X3}), std::abs(int64_t{Y3}));
  std::optional<QRgb> pen, brush;
  if (pen_->Style() != psClear) pen = raster::OpaquePixel(ColorToRGB(pen_->Color()));
  if (brush_->Style() != bsClear) brush = raster::OpaquePixel(ColorToRGB(brush_->Color()));
  PaintShape({Surface(), device_.get()}, shape, pen, brush);
}

void TCanvas::LineTo(int X, int Y) {
  if (pen_->Style() != psClear)
    StrokeLine({Surface(), device_.get()}, pen_pos_.X, pen_pos_.Y, X, Y,
               raster::OpaquePixel(ColorToRGB(pen_->Color())));
  pen_pos_ = {X, Y};
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (Graphic && !Graphic->Empty()) Graphic->Draw(*this, X, Y);
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  if (!Canvas || Dest.IsEmpty() || Source.IsEmpty()) return;
  QImage before;  // a copy within the bitmap reads its pixels as they were
  if (Canvas == this) before = bitmap_.Image();
  const QImage& source = Canvas == this ? before : Canvas->bitmap_.Image();
  QImage& target = Surface();
  const raster::Area to = raster::Clip(target, Dest.Left, Dest.Top, Dest.Right, Dest.Bottom);
  if (to.Empty() || source.isNull()) return;
  if (Dest.Width() == Source.Width() && Dest.Height() == Source.Height()) {
    const int64_t shiftX = int64_t{Source.Left} - Dest.Left, shiftY = int64_t{Source.Top} - Dest.Top;
    const raster::Area from = raster::Clip(source, to.left + shiftX, to.top + shiftY, to.right + shiftX,
                                           to.bottom + shiftY);
    CopyArea(static_cast<int>(from.left - shiftX), static_cast<int>(from.top - shiftY), source, from,
             raster::CopyMode::Opaque);
    return;
  }
  // Scaled: each visible target pixel takes its nearest source pixel, when that lies in the source bitmap.
  for (int y = to.top; y < to.bottom; ++y) {
    const int64_t sy = ScaledSource(y, Dest.Top, Dest.Height(), Source.Top, Source.Height());
    if (sy < 0 || sy >= source.height()) continue;
    for (int x = to.left; x < to.right; ++x) {
      const int64_t sx = ScaledSource(x, Dest.Left, Dest.Width(), Source.Left, Source.Width());
      if (sx < 0 || sx >= source.width()) continue;
      const raster::Area pixel{static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(sx) + 1,
                               static_cast<int>(sy) + 1};
      CopyArea(x, y, source, pixel, raster::CopyMode::Opaque);
    }
  }
}

TColor TCanvas::Pixels(int X, int Y) const {
  const QImage& image = bitmap_.Image();
  if (!image.valid(X, Y)) return CLR_INVALID;
  return raster::PixelColor(image.pixel(X, Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Color) {
  const TPaintTarget target{Surface(), device_.get()};
  if (target.Image.valid(X, Y)) target.Span(Y, X, X + 1, raster::OpaquePixel(ColorToRGB(Color)));
}

// ---------------------------------------------------------------------------
// The canvas and DrawText: text.
//
// Menus draw and measure the same captions in the same few fonts over and over,
// and Qt finds a font's engine and shapes a line anew whenever it is asked. So
// fonts that look alike share one Qt font with its metrics, and the lines used
// last keep their width and their shaped glyphs. Both caches are bounded, and
// both are emptied when the installed fonts change.

struct TTextFont {
  QFont Font;
  QFontMetrics Metrics;
  int LineHeight;
  qreal Ascent;          // how far below a line's top its baseline lies, exactly
  uint64_t Serial;       // tells this font's lines from others' in the line cache
  uint64_t Generation;   // the installed fonts it was found among
};

namespace {

// Fonts and lines kept: enough for the menus of a few windows in a few fonts.
constexpr size_t kMaxCachedFonts = 32;
constexpr size_t kMaxCachedLines = 256;
// Longer lines are laid out every time, so that the cache stays small whatever the text.
constexpr qsizetype kMaxCachedLineLength = 128;
// What one line of text may cost: characters beyond this many (UTF-16 code
// units) are neither measured nor drawn. No menu caption comes near it.
constexpr qsizetype kMaxShownLineLength = 32768;

// A map of bounded size: the least recently used entry goes when a new one
// would exceed the capacity.
template <class Key, class Value, class Hash>
class TLruCache {
 public:
  explicit TLruCache(size_t Capacity) : capacity_(Capacity) {}

  // The value of Key, made by Make() when it is not kept. The reference holds until the next Find.
  template <class Make>
  Value& Find(const Key& key, Make make) {
    if (const auto found = index_.find(key); found != index_.end()) {
      entries_.splice(entries_.begin(), entries_, found->second);
      return found->second->second;
    }
    entries_.emplace_front(key, make());
    try {
      index_.emplace(key, entries_.begin());
    } catch (...) {
      entries_.pop_front();
      throw;
    }
    if (entries_.size() > capacity_) {
      index_.erase(entries_.back().first);
      entries_.pop_back();
    }
    return entries_.front().second;
  }

  void Clear() {
    index_.clear();
    entries_.clear();
  }

 private:
  using TEntries = std::list<std::pair<Key, Value>>;
  size_t capacity_;
  TEntries entries_;  // the most recently used first
  std::unordered_map<Key, typename TEntries::iterator, Hash> index_;
};

// What decides how a font looks (not its colour or charset).
struct TFontLook {
  std::string Name;
  int Height;
  unsigned Style;
  TFontPitch Pitch;
  friend bool operator==(const TFontLook&, const TFontLook&) = default;
};

struct TFontLookHash {
  size_t operator()(const TFontLook& look) const {
    return qtcompat::HashMulti(QByteArray::fromRawData(look.Name.data(), static_cast<qsizetype>(look.Name.size())),
                               look.Height, look.Style, static_cast<int>(look.Pitch));
  }
};

// How a line is shown: with "&" marking access keys, and in right-to-left reading order.
enum TLineUse : unsigned { luPlain = 0, luAccessKeys = 1, luRightToLeft = 2 };

struct TLineKey {
  uint64_t Font;  // TTextFont::Serial
  QString Text;
  unsigned Use;
  friend bool operator==(const TLineKey&, const TLineKey&) = default;
};

struct TLineKeyHash {
  size_t operator()(const TLineKey& key) const { return qtcompat::HashMulti(key.Font, key.Text, key.Use); }
};

// One line of text as it is shown: the characters, and those that are underlined as access keys.
struct TShownLine {
  QString Text;
  QVector<QTextLayout::FormatRange> Underlines;
};

// The underline of an access key as a laid-out line draws it: a solid line of
// the text's colour.
struct TUnderline {
  QLineF Line;
  qreal Width = 0;
};

// A line in one font: its width, and once it is first drawn, what draws it.
// A plain line is drawn from its glyph runs, which gives the pixels of the
// laid-out line for far less work. Qt places the underlines and strike-outs
// of glyph runs by a rule of their own, which can differ by a pixel from a
// laid-out line's, so a line with decorations keeps its layout; when its only
// decorations are access-key underlines that the runs and our own lines
// reproduce pixel for pixel (checked once, when it is laid out), it is drawn
// that way too, except on a device picture.
struct TLaidOutLine {
  TShownLine Shown;
  int Width = 0;
  bool LaidOut = false;
  QList<QGlyphRun> Runs;
  std::vector<TUnderline> Underlines;
  bool DrawnFromRuns = false;
  // Whether a decorated line's runs also give its layout's pixels on a device picture of the ratio checked last.
  double CheckedDeviceRatio = 0;
  bool DrawnFromRunsOnDevice = false;
  std::unique_ptr<QTextLayout> Decorated;  // the laid-out line, for a line with decorations
  qreal BaselineShift = 0;  // from where the layout puts the baseline to where the font's ascent does
};

struct TTextCaches {
  TLruCache<TFontLook, std::shared_ptr<const TTextFont>, TFontLookHash> Fonts{kMaxCachedFonts};
  TLruCache<TLineKey, TLaidOutLine, TLineKeyHash> Lines{kMaxCachedLines};
  uint64_t Generation = 0;
  uint64_t LastSerial = 0;
  const QObject* Watched = nullptr;  // the application whose font changes empty the caches

  void Forget() {
    ++Generation;
    Fonts.Clear();
    Lines.Clear();
  }
};

// The caches, watching the running application: when its installed fonts
// change, what was found among the old ones is forgotten, and when it ends,
// the Qt fonts go with it.
TTextCaches& TextCaches() {
  static TTextCaches caches;
  QGuiApplication* app = qGuiApp;
  if (app && caches.Watched != app) {
    caches.Forget();
    caches.Watched = app;
    QObject::connect(app, &QGuiApplication::fontDatabaseChanged, [] { caches.Forget(); });
    QObject::connect(app, &QObject::destroyed, [] {
      caches.Forget();
      caches.Watched = nullptr;
    });
  }
  return caches;
}

// Fonts found before text was first shown scaled may hold a face of fixed sizes: they are found again.
void NoteTextShownScaled() {
  if (canvas_shown_scaled) return;
  canvas_shown_scaled = true;
  TextCaches().Forget();
}

std::shared_ptr<const TTextFont> MakeTextFont(const TFontLook& look, TTextCaches& caches) {
  const QFont font = BuildQtFont(look.Name, look.Height, TFontStyles::FromBits(look.Style), look.Pitch);
  const QFontMetrics metrics(font);
  return std::make_shared<const TTextFont>(TTextFont{font, metrics, metrics.height(), QFontMetricsF(font).ascent(),
                                                     ++caches.LastSerial, caches.Generation});
}

}  // namespace

void UseScalableFacesOnly() { NoteTextShownScaled(); }

const TTextFont& TFont::TextFont() const {
  TTextCaches& caches = TextCaches();
  if (!text_font_ || text_font_->Generation != caches.Generation) {
    const TFontLook look{name_, height_, style_.Bits(), pitch_};
    text_font_ = caches.Fonts.Find(look, [&] { return MakeTextFont(look, caches); });
  }
  return *text_font_;
}

QFont TFont::QtFont() const { return TextFont().Font; }

namespace {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "&&" shows one "&"; "&" before another character underlines it; a lone "&" at the end shows nothing.
TShownLine WithAccessKeys(const QString& line) {
  TShownLine shown;
  for (qsizetype i = 0; i < line.size(); ++i) {
    if (line.at(i) != u'&') {
      shown.Text.append(line.at(i));
      continue;
    }
    if (++i == line.size()) break;
    if (line.at(i) != u'&') {
      const bool pair = line.at(i).isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate();
      QTextLayout::FormatRange underline;
      underline.start = static_cast<int>(shown.Text.size());
      underline.length = pair ? 2 : 1;
      underline.format.setFontUnderline(true);
      shown.Underlines.append(underline);
      if (pair) shown.Text.append(line.at(i++));
    }
    shown.Text.append(line.at(i));
  }
  return shown;
}

// Lines end at a carriage return, a line feed, or the pair of them.
QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) != u'\r' && text.at(i) != u'\n') continue;
    lines.append(text.mid(start, i - start));
    if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
    start = i + 1;
  }
  lines.append(text.mid(start));
  return lines;
}

// Where text is cut at End inside a character (a grapheme cluster) too long
// to keep whole: between two code points, never inside a surrogate pair.
qsizetype CutInsideCharacter(const QString& text, qsizetype end) {
  return text.at(end).isLowSurrogate() && text.at(end - 1).isHighSurrogate() ? end - 1 : end;
}

// Qt keeps an advance in 26.6 fixed point, which wraps beyond about 33 million
// pixels: a long line is measured in pieces that cannot reach that even in the
// largest font, cut between characters as the reader sees them, and the sum
// saturates. The character boundaries are walked once, forwards, so that the
// cost grows with the line's length even when one character is longer than a
// piece (a letter with thousands of accents); such a character is cut.
int Advance(const QFontMetrics& metrics, const QString& text) {
  constexpr qsizetype kPiece = 256;
  if (text.size() <= kPiece) return metrics.horizontalAdvance(text);
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
  qsizetype boundary = characters.toNextBoundary();
  qsizetype fits = 0;  // the furthest boundary within a piece of start
  int64_t width = 0;
  for (qsizetype start = 0; start < text.size();) {
    for (; boundary != -1 && boundary - start <= kPiece; boundary = characters.toNextBoundary()) fits = boundary;
    const qsizetype end = fits > start ? fits : CutInsideCharacter(text, start + kPiece);
    width += metrics.horizontalAdvance(text.mid(start, end - start));
    start = end;
  }
  return static_cast<int>(std::min<int64_t>(width, std::numeric_limits<int>::max()));
}

// A line is shown (measured and drawn) up to its last whole character within
// kMaxShownLineLength; a longer first character is cut between code points.
QString ShownPart(const QString& text) {
  if (text.size() <= kMaxShownLineLength) return text;
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
  characters.setPosition(kMaxShownLineLength);
  qsizetype end = characters.isAtBoundary() ? kMaxShownLineLength : characters.toPreviousBoundary();
  if (end <= 0) end = CutInsideCharacter(text, kMaxShownLineLength);
  return text.left(end);
}

TLaidOutLine MeasuredLine(const TTextFont& font, const QString& text, unsigned use) {
  TLaidOutLine line;
  line.Shown = (use & luAccessKeys) ? WithAccessKeys(text) : TShownLine{text, {}};
  line.Shown.Text = ShownPart(line.Shown.Text);
  line.Width = Advance(font.Metrics, line.Shown.Text);
  return line;
}

// Text shown as Use says in font: from the cache, or for a long line made
// into Uncached.
TLaidOutLine& LineOf(const TTextFont& font, const QString& text, unsigned use, TLaidOutLine& uncached) {
  if (text.size() > kMaxCachedLineLength) return uncached = MeasuredLine(font, text, use);
  return TextCaches().Lines.Find(TLineKey{font.Serial, text, use}, [&] { return MeasuredLine(font, text, use); });
}

// The access-key underlines of a laid-out line where Qt draws them: from the
// key's left edge to its right edge, each rounded down, one rounded line
// thickness wide, the font's underline offset rounded up below the baseline
// and kept within the descent.
std::vector<TUnderline> AccessKeyUnderlines(const TShownLine& shown, const QTextLine& textLine, const QFont& font) {
  const QFontMetricsF metrics(font);
  const qreal width = std::max<qreal>(std::round(metrics.lineWidth()), 1);
  const qreal half = width / 2;
  qreal offset = std::ceil(metrics.underlinePos()) + half;
  if (metrics.underlinePos() <= metrics.descent()) offset = std::min(offset, metrics.descent() - half);
  const qreal y = textLine.y() + textLine.ascent() + offset;
  std::vector<TUnderline> underlines;
  for (const QTextLayout::FormatRange& range : shown.Underlines) {
    const qreal from = textLine.cursorToX(range.start), to = textLine.cursorToX(range.start + range.length);
    underlines.push_back({QLineF(std::floor(std::min(from, to)), y, std::floor(std::max(from, to)), y), width});
  }
  return underlines;
}

void DrawFromRuns(QPainter& painter, const TLaidOutLine& line, const QPointF& origin) {
  for (const QGlyphRun& run : line.Runs) painter.drawGlyphRun(origin, run);
  if (line.Underlines.empty()) return;
  const QPen textPen = painter.pen();
  QPen pen(textPen.color(), 0, Qt::SolidLine, Qt::FlatCap);
  for (const TUnderline& underline : line.Underlines) {
    pen.setWidthF(underline.Width);
    painter.setPen(pen);
    painter.drawLine(underline.Line.translated(origin));
  }
  painter.setPen(textPen);
}

// Whether the runs and underlines of a decorated line give the pixels of its
// layout on a picture of device pixel ratio Ratio. The line is drawn at the
// fraction of a pixel below a line's top at which it is always drawn, and text
// is drawn at whole pixels across (at a whole ratio, whole device pixels), so
// what matches here matches wherever the line is drawn.
// Lines too wide to be checked at little cost are drawn as laid out.
bool RunsMatchLayout(const TLaidOutLine& line, const TTextFont& font, int ratio = 1) {
  constexpr int kMargin = 2;
  constexpr int kMaxCheckedWidth = 4096;
  if (int64_t{line.Width} * ratio > kMaxCheckedWidth || int64_t{font.LineHeight} * ratio > kMaxCheckedWidth)
    return false;
  const QSize size(line.Width + 2 * kMargin, 2 * font.LineHeight + 2 * kMargin);
  const QPointF origin(kMargin, kMargin + line.BaselineShift);
  const auto drawn = [&](const std::function<void(QPainter&)>& draw) {
    QImage picture(size * ratio, QImage::Format_RGB32);
    if (picture.isNull()) return picture;
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font.Font);
    painter.setPen(Qt::black);
    draw(painter);
    painter.end();
    return picture;
  };
  const QImage laidOut = drawn([&](QPainter& p) { line.Decorated->draw(&p, origin); });
  return !laidOut.isNull() && laidOut == drawn([&](QPainter& p) { DrawFromRuns(p, line, origin); });
}

// Lays the line out as Qt shapes it, once, and keeps what draws it.
void LayOut(TLaidOutLine& line, const TTextFont& font, unsigned use) {
  if (line.LaidOut) return;
  auto layout = std::make_unique<QTextLayout>(line.Shown.Text, font.Font);
  QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection((use & luRightToLeft) ? Qt::RightToLeft : Qt::LeftToRight);
  layout->setTextOption(option);
  layout->setFormats(line.Shown.Underlines);
  const bool fontDecorated = font.Font.underline() || font.Font.strikeOut();
  const bool decorated = !line.Shown.Underlines.isEmpty() || fontDecorated;
  layout->setCacheEnabled(decorated);
  layout->beginLayout();
  QTextLine textLine = layout->createLine();
  textLine.setLineWidth(QFontMetricsF(font.Font).horizontalAdvance(line.Shown.Text));
  textLine.setPosition(QPointF(0, 0));
  layout->endLayout();
  line.BaselineShift = font.Ascent - textLine.ascent();
  line.Runs = layout->glyphRuns();
  line.LaidOut = true;
  line.DrawnFromRuns = !decorated;
  if (!decorated) return;
  if (!fontDecorated) {
    for (QGlyphRun& run : line.Runs) run.setUnderline(false);
    line.Underlines = AccessKeyUnderlines(line.Shown, textLine, font.Font);
  }
  line.Decorated = std::move(layout);
  line.DrawnFromRuns = !fontDecorated && RunsMatchLayout(line, font);
}

// Whether a line drawn from its runs on the canvas is drawn from them on a
// device picture of Ratio too: a decorated line only where that was checked.
// Only at a whole ratio does a line fall on the same fraction of a device
// pixel wherever it is drawn.
bool DrawnFromRunsOnDevice(TLaidOutLine& line, const TTextFont& font, double ratio) {
  if (!line.DrawnFromRuns || !line.Decorated) return line.DrawnFromRuns;
  if (ratio != std::floor(ratio)) return false;
  if (line.CheckedDeviceRatio != ratio) {
    line.DrawnFromRunsOnDevice = RunsMatchLayout(line, font, static_cast<int>(ratio));
    line.CheckedDeviceRatio = ratio;
  }
  return line.DrawnFromRunsOnDevice;
}

// Draws a laid-out line with the layout's origin at Origin, from its runs where they give the layout's pixels.
void DrawLaidOutLine(QPainter& painter, const TLaidOutLine& line, const QPointF& origin, bool fromRuns) {
  if (fromRuns) return DrawFromRuns(painter, line, origin);
  line.Decorated->draw(&painter, origin);
}

struct TTextPen {
  const TTextFont& Font;
  QColor Color;
  std::optional<QRgb> Background;  // the brush colour behind the text, unless the brush is bsClear
};

TTextPen TextPenOf(const TCanvas& canvas) {
  TTextPen pen{canvas.Font()->TextFont(),
               QColor::fromRgb(raster::OpaquePixel(ColorToRGB(canvas.Font()->Color()))), std::nullopt};
  if (canvas.Brush()->Style() != bsClear) pen.Background = raster::OpaquePixel(ColorToRGB(canvas.Brush()->Color()));
  return pen;
}

// Draws the lines, each a line height below the one before, clipped to clip;
// x gives a line's left edge from its width; each line's top-left corner is
// where it starts, its baseline the font's ascent below. Lines wholly outside
// clip are skipped, so that Qt never gets coordinates far outside the image.
// With a device picture, each line is also drawn into it at the device's
// resolution, over the blocks of what was painted before. textPainter gives
// the canvas's painter on image, set to draw within a clip in a font and colour.
template <class LeftOf, class TextPainter>
void DrawLines(QImage& image, TDevicePicture* device, const TTextPen& pen, const QStringList& lines, int64_t top,
               const raster::Area& clip, unsigned use, LeftOf leftOf, TextPainter textPainter) {
  if (clip.Empty()) return;
  const int lineHeight = pen.Font.LineHeight;
  QPainter* painter = nullptr;  // set up for the first line that shows
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const int64_t lineTop = top + i * int64_t{lineHeight};
    if (lineTop >= clip.bottom) break;
    if (lineTop + lineHeight <= clip.top) continue;
    TLaidOutLine uncached;
    TLaidOutLine& line = LineOf(pen.Font, lines[i], use, uncached);
    const int width = line.Width;
    const int64_t left = leftOf(width);
    if (left >= clip.right || left + width <= clip.left) continue;
    if (pen.Background) {
      const raster::Area behind = raster::Clip(image, std::max<int64_t>(left, clip.left),
                                               std::max<int64_t>(lineTop, clip.top),
                                               std::min<int64_t>(left + width, clip.right),
                                               std::min<int64_t>(lineTop + lineHeight, clip.bottom));
      raster::Fill(image, behind, *pen.Background);
      if (device) device->MarkArea(image, behind);
    }
    if (device) device->Sync(image);
    if (!painter)
      painter = &textPainter(QRect(clip.left, clip.top, clip.Width(), clip.Height()), pen.Font, pen.Color.rgb());
    LayOut(line, pen.Font, use);
    const QPointF origin(static_cast<qreal>(left), static_cast<qreal>(lineTop) + line.BaselineShift);
    DrawLaidOutLine(*painter, line, origin, line.DrawnFromRuns);
    if (device)
      device->PaintText(clip, [&](QPainter& sharp) {
        sharp.setFont(pen.Font.Font);
        sharp.setPen(pen.Color);
        DrawLaidOutLine(sharp, line, origin, DrawnFromRunsOnDevice(line, pen.Font, device->Ratio()));
      });
  }
}

}  // namespace

QPainter& TCanvas::TextPainter(const QRect& Clip, const TTextFont& Font, QRgb Color) {
  QImage& image = Surface();
  if (!text_painter_) {
    text_painter_ = std::make_unique<QPainter>(&image);
    // Nothing set yet: no text is clipped to an empty rectangle, in font 0 or in a transparent colour.
    text_settings_ = {};
  }
  QPainter& painter = *text_painter_;
  if (Clip != text_settings_.Clip) painter.setClipRect(Clip);
  if (Font.Serial != text_settings_.FontSerial) painter.setFont(Font.Font);
  if (Color != text_settings_.Color) painter.setPen(QColor::fromRgb(Color));
  text_settings_ = {Clip, Font.Serial, Color};
  return painter;
}

TSize TCanvas::TextExtent(std::string_view Text) const {
  const TTextFont& font = font_->TextFont();
  TLaidOutLine uncached;
  return {LineOf(font, ToQString(Text), luPlain, uncached).Width, font.LineHeight};
}

int TCanvas::TextHeight(std::string_view) const { return font_->TextFont().LineHeight; }

void TCanvas::TextOut(int X, int Y, std::string_view Text) {
  const QString text = ToQString(Text);
  const TTextPen pen = TextPenOf(*this);
  QImage& image = Surface();
  DrawLines(image, device_.get(), pen, {text}, Y,
            raster::Clip(image, INT64_MIN / 2, INT64_MIN / 2, INT64_MAX / 2, INT64_MAX / 2), luPlain,
            [X](int) { return int64_t{X}; }, [this](const QRect& clip, const TTextFont& font, QRgb color) -> QPainter& {
              return TextPainter(clip, font, color);
            });
  TLaidOutLine uncached;
  const int width = LineOf(pen.Font, text, luPlain, uncached).Width;
  pen_pos_ = {static_cast<int>(static_cast<uint32_t>(X) + static_cast<uint32_t>(width)), Y};
}

int DrawText(HDC DC, std::string_view Text, const TRect& Rect, unsigned Format) {
  if (!DC) return 0;
  const QStringList lines = SplitLines(ToQString(Text));
  const TTextPen pen = TextPenOf(*DC);
  QImage& image = DC->Surface();
  const auto leftOf = [&](int width) -> int64_t {
    return (Format & DT_RIGHT) ? int64_t{Rect.Right} - width : int64_t{Rect.Left};
  };
  const unsigned use = luAccessKeys | ((Format & DT_RTLREADING) ? luRightToLeft : luPlain);
  DrawLines(image, DC->device_.get(), pen, lines, Rect.Top,
            raster::Clip(image, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom), use, leftOf,
            [DC](const QRect& clip, const TTextFont& font, QRgb color) -> QPainter& {
              return DC->TextPainter(clip, font, color);
            });
  const int64_t height = static_cast<int64_t>(lines.size()) * pen.Font.LineHeight;
  return static_cast<int>(std::min<int64_t>(height, std::numeric_limits<int>::max()));
}
