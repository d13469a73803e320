// A font falls back on the family of last resort (DejaVu Sans): a face that is
// not installed draws with it, and so does every character its own face lacks,
// before the faces fontconfig finds. Where the font reaches Qt as one family
// instead of two, it must draw exactly what the two families draw.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <iterator>
#include <vector>

#include "vcl/Graphics.h"

namespace {

constexpr const char* kLastResort = "DejaVu Sans";

// Latin, Cyrillic, Greek, Arabic and symbols: what a menu's captions may hold in any language.
const QString kCaptions[] = {
    QStringLiteral("&File  Edit  Help 0123"),
    QString::fromUtf8("\xd0\xa4\xd0\xb0\xd0\xb9\xd0\xbb \xce\x91\xcf\x81\xcf\x87\xce\xb5\xce\xaf\xce\xbf"),
    QString::fromUtf8("\xd9\x85\xd9\x84\xd9\x81 \xd8\xaa\xd8\xad\xd8\xb1\xd9\x8a\xd8\xb1"),
    QString::fromUtf8("\xe2\x9c\x93 \xe2\x86\x92 \xe2\x88\xb0 \xe2\x98\x85 \xe2\x82\xac"),
};

QImage Drawn(const QFont& Font, const QString& Caption) {
  QImage image(360, 48, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(Font);
  painter.setPen(Qt::black);
  painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, Caption);
  return image;
}

// A font of Families at Pixels.
QFont OfFamilies(const QStringList& Families, int Pixels, TFontStyles Style) {
  QFont font;
  font.setFamily(Families.first());
  font.setFamilies(Families);
  font.setPixelSize(Pixels);
  font.setBold(Style.Contains(fsBold));
  font.setItalic(Style.Contains(fsItalic));
  return font;
}

struct TFaceCase {
  const char* What;
  QString Name;  // empty: the program's own family
  TFontStyles Style;
  int Height;      // 0: the program's font's size
  QString Narrow;  // the narrow face a dialog face falls back on before the last resort
};

const TFaceCase kFaces[] = {
    {"a face that is not installed", QStringLiteral("NoSuchFace"), {}, -13, {}},
    {"a face fontconfig would put another face for", QStringLiteral("Helvetica"), {fsBold}, -12, {}},
    {"the face of last resort itself", QString::fromLatin1(kLastResort), {}, -11, {}},
    {"the program's own family", {}, {}, 0, {}},
    {"the program's own family, bold", {}, {fsBold}, 0, {}},
    {"an installed face of its own", QStringLiteral("DejaVu Serif"), {}, -13, {}},
    {"an italic face not installed", QStringLiteral("NoSuchFace"), {fsItalic}, -13, {}},
    {"a dialog face not installed", QStringLiteral("Microsoft Sans Serif"), {}, -11,
     QStringLiteral("DejaVu Sans Condensed")},
};

// Each face is drawn as Qt draws the face with the families it falls back on
// after it, and then as the font of that face. The families are drawn first,
// as the only font of them Qt has found.
void ExpectEachFaceDrawnAsWithItsFallbacks() {
  const QFont program = QGuiApplication::font();
  for (const TFaceCase& face : kFaces) {
    SCOPED_TRACE(face.What);
    const QString family = face.Name.isEmpty() ? program.family() : face.Name;
    const int pixels = face.Height ? -face.Height : QFontInfo(program).pixelSize();
    QStringList families{family};
    if (!face.Narrow.isEmpty()) families << face.Narrow;
    families << QString::fromLatin1(kLastResort);
    const QFont fallingBack = OfFamilies(families, pixels, face.Style);
    std::vector<QImage> expected;
    for (const QString& caption : kCaptions) expected.push_back(Drawn(fallingBack, caption));
    TFont font;
    font.SetName(family.toStdString());
    font.SetHeight(-pixels);
    font.SetStyle(face.Style);
    for (size_t i = 0; i < std::size(kCaptions); ++i) {
      SCOPED_TRACE(kCaptions[i].toStdString());
      EXPECT_EQ(Drawn(font.QtFont(), kCaptions[i]), expected[i]);
    }
    EXPECT_EQ(QFontInfo(font.QtFont()).family(), QFontInfo(fallingBack).family());
  }
}

}  // namespace

TEST(FontFallbackTest, AFontDrawsWhatItsFaceAndTheFamiliesAfterItDraw) { ExpectEachFaceDrawnAsWithItsFallbacks(); }

// Once text is shown scaled only scalable faces are taken (the style takes
// them from the start); a face that is not installed is left out then, and
// still draws as it did.
TEST(FontFallbackTest, ScaledAFontDrawsWhatItsFaceAndTheFamiliesAfterItDraw) {
  UseScalableFacesOnly();
  ExpectEachFaceDrawnAsWithItsFallbacks();
}
