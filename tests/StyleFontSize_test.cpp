// The style draws a menu's own font at the size Qt draws it in the program:
// a font given in points at the logical dots per inch of the program's
// screen, a font given in pixels as it is.

#include <QFont>
#include <QCheckBox>
#include <QFontInfo>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "component/KelvMenu3.h"
#include "qtstyle/ShownFontSize.h"
#include "settings/SettingsControls.h"
#include "vcl/Graphics.h"

namespace {

const char kCaptionInk[] = KELVMENU_BINARY_DIR "/tests/menu_caption_ink";
constexpr int kWaitMilliseconds = 60000;

// Sizes Qt draws: a forced font resolution, a 9-point font rounded up from
// half a pixel, and a size that rounding once would take down to 12 pixels
// where Qt, rounding to hundredths first, takes it up to 13; the smallest and
// largest sizes stay heights a font can have.
TEST(StyleFontSize, PointsBecomeThePixelsQtAsksTheFaceFor) {
  struct TCase {
    double Points;
    int DotsPerInch;
    int Pixels;
  };
  const TCase cases[] = {
      {9, 96, 12},   {10, 96, 13},   {12, 96, 16},  {10.5, 96, 14},  {9.3725, 96, 13},
      {9, 100, 13},  {10, 100, 14},  {12, 100, 17}, {10.5, 100, 15}, {10, 120, 17},
      {10.5, 120, 18}, {9, 144, 18}, {12, 144, 24}, {0.1, 96, 1},     {1e12, 96, INT_MAX},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Points << " pt at " << c.DotsPerInch << " dpi");
    EXPECT_EQ(PixelSizeOfPoints(c.Points, c.DotsPerInch), c.Pixels);
  }
}

// At this program's own screen, every size in sixteenths of a point is drawn as Qt draws it.
TEST(StyleFontSize, EverySizeIsTheOneQtDrawsOnTheScreen) {
  QMenu menu;
  const int dotsPerInch = FontDotsPerInch(&menu);
  EXPECT_EQ(dotsPerInch, FontDotsPerInch(nullptr));  // a question about no widget is one about the screen
  constexpr double kStep = 1.0 / 16;
  for (double points = 6; points <= 20; points += kStep) {
    QFont font = menu.font();
    font.setPointSizeF(points);
    SCOPED_TRACE(testing::Message() << points << " pt");
    EXPECT_EQ(PixelSizeOfPoints(points, dotsPerInch), QFontInfo(QFont(font, &menu)).pixelSize());
  }
}

TEST(StyleFontSize, OnlyAFontInPointsTakesTheResolution) {
  struct TCase {
    const char* What;
    QFont Source;
    int DotsPerInch;
    int Height;
  };
  QFont points(QStringLiteral("Sans Serif"));
  points.setPointSizeF(10);
  QFont pixels(QStringLiteral("Sans Serif"));
  pixels.setPixelSize(11);
  const TCase cases[] = {
      {"points", points, 96, -13},
      {"points", points, 120, -17},
      {"pixels", pixels, 96, -11},
      {"pixels", pixels, 144, -11},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.What << " at " << c.DotsPerInch << " dpi");
    TFont font;
    font.SetColor(clRed);
    AssignShownFont(font, c.Source, c.DotsPerInch);
    EXPECT_EQ(font.Height(), c.Height);
    EXPECT_EQ(font.Name(), "Sans Serif");
    EXPECT_EQ(font.Color(), clRed);  // what a Qt font does not have stays
  }
}

// Unticking "each menu's own font" gives the settings the font the menus showed:
// the settings program's own, at the size Qt draws it there (a size that
// rounding once would make a pixel smaller).
TEST(StyleFontSize, TheProgramsFontTakenForTheMenusKeepsItsSize) {
  TKelvMenu painter(nullptr);
  TSettingsControls controls(painter, [] {});
  QFont font = controls.font();
  font.setPointSizeF(9.3725);
  controls.setFont(font);
  auto* ownFont = controls.findChild<QCheckBox*>("MenuFont");
  ASSERT_TRUE(ownFont);
  ownFont->click();
  EXPECT_EQ(painter.Font()->Height(), -QFontInfo(QFont(font, &controls)).pixelSize());
}

struct TCaptionInk {
  double Points = 0;
  std::string Place;
  int ReferenceWidth = 0, ReferenceHeight = 0, ShownWidth = 0, ShownHeight = 0;
};

// What the caption program reports at a forced font resolution: the resolution
// its text is drawn at, and the captions' ink at each point size.
struct TCaptionReport {
  int DotsPerInch = 0;
  std::vector<TCaptionInk> Captions;
  std::string Failure;
};

TCaptionReport CaptionInkAt(int DotsPerInch, const QStringList& Points) {
  QTemporaryDir home;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("QT_FONT_DPI", QString::number(DotsPerInch));
  // Qt 6 would otherwise show a forced resolution as a device pixel ratio, with text at 96.
  environment.insert("QT_ENABLE_HIGHDPI_SCALING", "0");
  environment.remove("QT_SCALE_FACTOR");
  environment.insert("KELVMENU_SETTINGS", home.filePath("none.txt"));
  environment.insert("XDG_CONFIG_HOME", home.path());
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(kCaptionInk, Points);
  TCaptionReport report;
  if (!process.waitForFinished(kWaitMilliseconds) || process.exitCode() != 0) {
    process.kill();
    report.Failure = process.readAllStandardError().toStdString();
    return report;
  }
  std::istringstream lines(process.readAllStandardOutput().toStdString());
  lines >> report.DotsPerInch;
  for (TCaptionInk ink; lines >> ink.Points >> ink.Place >> ink.ReferenceWidth >> ink.ReferenceHeight >>
                        ink.ShownWidth >> ink.ShownHeight;)
    report.Captions.push_back(ink);
  return report;
}

// In a program whose screen draws text at 100, 120 or 144 dots per inch (Qt
// 5's headless screen, KDE's forced font resolution, a dense screen), the
// style's captions are as large as Fusion's in the same font, in a drop-down
// menu and a menu bar, and the settings program's preview shows its captions
// as the style does. The style draws glyphs a little otherwise than Qt (an
// accent may end a row lower, a last column may be lighter): its ink may
// differ from Fusion's by a pixel, where a font a pixel larger or smaller
// makes the caption's ink several pixels wider or narrower.
TEST(StyleFontSize, CaptionsAreAsLargeAsFusionsAtEveryResolution) {
  constexpr int kGlyphDrawing = 1;
  const QStringList points = {"9", "10", "12", "10.5"};
  const size_t places = 3;
  for (const int dotsPerInch : {96, 100, 120, 144}) {
    SCOPED_TRACE(testing::Message() << dotsPerInch << " dpi");
    const TCaptionReport report = CaptionInkAt(dotsPerInch, points);
    ASSERT_EQ(report.Failure, "");
    ASSERT_EQ(report.DotsPerInch, dotsPerInch);
    ASSERT_EQ(report.Captions.size(), points.size() * places);
    for (const TCaptionInk& ink : report.Captions) {
      SCOPED_TRACE(testing::Message() << ink.Points << " pt, " << ink.Place);
      EXPECT_GT(ink.ReferenceHeight, 0);
      const int tolerance = ink.Place == "preview" ? 0 : kGlyphDrawing;  // the preview is the style's own drawing
      EXPECT_NEAR(ink.ShownHeight, ink.ReferenceHeight, tolerance);
      EXPECT_NEAR(ink.ShownWidth, ink.ReferenceWidth, tolerance);
    }
  }
}

}  // namespace
