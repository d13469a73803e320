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
#include <string>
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

// A font of Family at Pixels with the family of last resort after it.
QFont WithLastResortAfter(const QString& Family, int Pixels, TFontStyles Style) {
  QFont font;
  font.setFamily(Family);
  font.setFamilies({Family, QString::fromLatin1(kLastResort)});
  font.setPixelSize(Pixels);
  font.setBold(Style.Contains(fsBold));
  font.setItalic(Style.Contains(fsItalic));
  return font;
}

struct TFaceCase {
  const char* What;
  std::string Name;  // empty: the program's own family
  TFontStyles Style;
  int Height;
};

}  // namespace

TEST(FontFallbackTest, AFontDrawsWhatItsFaceAndTheLastResortAfterItDraw) {
  const TFaceCase cases[] = {
      {"a face that is not installed", "NoSuchFace", {}, -13},
      {"a face fontconfig would put another face for", "Helvetica", {fsBold}, -12},
      {"the face of last resort itself", kLastResort, {}, -11},
      {"the program's own family", "", {}, 0},
      {"the program's own family, bold", "", {fsBold}, 0},
      {"an installed face of its own", "DejaVu Serif", {}, -13},
      {"an italic face not installed", "NoSuchFace", {fsItalic}, -13},
  };
  const QFont program = QGuiApplication::font();
  for (const TFaceCase& face : cases) {
    SCOPED_TRACE(face.What);
    const QString family = face.Name.empty() ? program.family() : QString::fromStdString(face.Name);
    const int pixels = face.Height ? -face.Height : QFontInfo(program).pixelSize();
    // The two families are drawn first, as the only font of them Qt has found.
    const QFont both = WithLastResortAfter(family, pixels, face.Style);
    std::vector<QImage> expected;
    for (const QString& caption : kCaptions) expected.push_back(Drawn(both, caption));
    TFont font;
    font.SetName(family.toStdString());
    font.SetHeight(-pixels);
    font.SetStyle(face.Style);
    for (size_t i = 0; i < std::size(kCaptions); ++i) {
      SCOPED_TRACE(kCaptions[i].toStdString());
      EXPECT_EQ(Drawn(font.QtFont(), kCaptions[i]), expected[i]);
    }
    EXPECT_EQ(QFontInfo(font.QtFont()).family(), QFontInfo(both).family());
  }
}
