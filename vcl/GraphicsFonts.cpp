// Fonts: the Qt font that draws a font description, and TFont itself with the
// character set names a form description uses.

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

#include "vcl/FontFaces.h"
#include "vcl/Graphics.h"
#include "vcl/GraphicsPrivate.h"
#include "vcl/NamedValues.h"
#include "vcl/qtcompat/FaceWeight.h"
#include "vcl/qtcompat/FontDatabase.h"
#include "vcl/qtcompat/FontFamilies.h"
#include "vcl/qtcompat/LineMetrics.h"

const TEnumInfo FontStyleInfo{"TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};
const TEnumInfo FontPitchInfo{"TFontPitch", {"fpDefault", "fpVariable", "fpFixed"}};

namespace {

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

// Font.Charset = ARABIC_CHARSET.
const bool kCharsetNamesRegistered = RegisterNames(pkCharset, kCharsetNames);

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

// A face with fixed sizes only (fonts-wine's MS Sans Serif has one, the
// platform's 8 points) draws every request at that size, so it stands in only
// for requests of its own size: an em of its ascent, or a cell of its height;
// and only while text is shown unscaled, since scaled its small glyphs would
// stand apart on the scaled advances. Unscaled, faces Qt does not know stay,
// for fontconfig to substitute; scaled, only a scalable face stays, and one Qt
// does not know falls back on the families after it, as it would if it stayed.
// Whether Qt knows the face by another name, which costs fontconfig a pass over
// its rules, is asked last.
bool DrawsAtSize(const QString& family, int height) {
  if (qtcompat::IsScalableFamily(family)) return true;
  if (TextShownScaled()) return false;
  if (!qtcompat::HasFontFamily(family)) return true;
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

// Whether Qt's font database holds Family, by that name or as another name of a scalable face.
bool KnownToQt(const QString& family) {
  return qtcompat::IsScalableFamily(family) || !qtcompat::FontFamilyStyles(family).isEmpty();
}

// Whether Qt draws Font, given Family alone, with the face of last resort.
// Asked of the program's own family only, whose font Qt has found for the
// program's text: Qt's cache gives a font of one family found first to the
// font of that family with fallbacks after it, so asking of another family
// would change what a font with fallbacks draws.
bool ProgramsFamilyDrawnWithLastResort(const QFont& font, const QString& family) {
  if (!qGuiApp || family != QGuiApplication::font().family()) return false;
  QFont alone = font;
  qtcompat::SetFontFamilies(alone, {family});
  return QFontInfo(alone).family() == QLatin1String(kFallbackFamily);
}

// A font given a family to fall back on has Qt list every fallback of its face,
// a pass of fontconfig over every installed face, when it is first used; a font
// of one family lists them only for a character its face lacks. Where both draw
// the same glyphs, a family and the family of last resort become one family:
// the family of last resort alone for a family Qt does not know (Qt falls back
// on it for every script) or for that family itself, and the family alone when
// Qt draws it with the face of last resort, which is then tried first either
// way before the same fallbacks. An italic font keeps both, since Qt lists the
// fallbacks for the slant of the face found in one case and of the request in
// the other.
void OneFamilyWhereTheSame(QFont& font) {
  const QStringList families = font.families();
  const QString fallback = QString::fromLatin1(kFallbackFamily);
  if (families.size() != 2 || families.last() != fallback || font.italic()) return;
  const QString& first = families.first();
  if (first.compare(fallback, Qt::CaseInsensitive) == 0 || (!KnownToQt(first) && KnownToQt(fallback)))
    qtcompat::SetFontFamilies(font, {fallback});
  else if (ProgramsFamilyDrawnWithLastResort(font, first))
    qtcompat::SetFontFamilies(font, {first});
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

std::optional<std::string> CharsetToIdent(int Charset) { return NameOf(kCharsetNames, Charset); }

std::optional<int> IdentToCharset(std::string_view Ident) { return ValueOf(kCharsetNames, Ident); }

QFont BuildQtFont(const std::string& name, int height, TFontStyles style, TFontPitch pitch) {
  RegisterFormFaces();
  QFont font;
  qtcompat::SetFontFamilies(font, FamiliesFor(name, height));
  font.setBold(style.Contains(fsBold));
  font.setItalic(style.Contains(fsItalic));
  qtcompat::TakeQt6Face(font);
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
    const qtcompat::TLineMetrics line = qtcompat::LineMetricsOf(font);
    const qreal cell = line.Ascent + line.Descent;
    const qreal em = cell > 0 ? std::min<qreal>(kMaxPixelSize, height) * kProbePixelSize / cell : height;
    pixels = std::clamp(static_cast<int>(std::lround(em)), 1, kMaxPixelSize);
  }
  font.setPixelSize(pixels);
  OneFamilyWhereTheSame(font);
  return font;
}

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

