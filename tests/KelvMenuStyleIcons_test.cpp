// Icons under the Qt style: every pixel of an icon over the image column with
// its own alpha, monochrome icons without a shadow, and icons asked for the
// picture painted when it is painted, never kept stale or by the megabyte.

#include <QApplication>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "component/KelvMenu3.h"
#include "qtstyle/KelvMenuStyle.h"
#include "qtstyle/MonochromeIcon.h"
#include "qtstyle/StyleSettings.h"
#include "tests/ResidentMemory.h"
#include "vcl/qtcompat/IconPixmap.h"

namespace {

constexpr int kIconSize = 16;
constexpr QSize kItemSize(160, 22);
// One level of rounding in each of two blends.
constexpr int kBlendTolerance = 2;

// The style with a painter in Scheme, with or without image shadows, not
// following any settings file.
std::unique_ptr<KelvMenuStyle> StyleIn(TKelvMenuColorScheme Scheme, bool Shadow) {
  TOwned<TKelvMenu> painter(new TKelvMenu(nullptr));
  painter->SetColorScheme(Scheme);
  painter->SetShowImageShadow(Shadow);
  return std::make_unique<KelvMenuStyle>(StyleSettingsOf(std::move(painter)), QStyleFactory::create("Fusion"));
}

QStyleOptionMenuItem ItemWith(const QIcon& Icon, bool Enabled) {
  QStyleOptionMenuItem option;
  option.text = QStringLiteral("&Open");
  option.menuItemType = QStyleOptionMenuItem::Normal;
  option.state = Enabled ? QStyle::State_Enabled : QStyle::State_None;
  option.rect = QRect(QPoint(0, 0), kItemSize);
  option.icon = Icon;
  option.maxIconWidth = kIconSize;
  return option;
}

// The item as the style paints it at device pixel ratio Ratio.
QImage Painted(const QStyle& Style, const QIcon& Icon, bool Enabled, double Ratio) {
  const QStyleOptionMenuItem option = ItemWith(Icon, Enabled);
  QImage surface(qRound(kItemSize.width() * Ratio), qRound(kItemSize.height() * Ratio), QImage::Format_RGB32);
  surface.setDevicePixelRatio(Ratio);
  surface.fill(Qt::black);
  QPainter painter(&surface);
  Style.drawControl(QStyle::CE_MenuItem, &option, &painter, nullptr);
  painter.end();
  return surface;
}

// A square picture of Side pixels that Draw paints, straight alpha and all.
QPixmap PictureOf(int Side, const std::function<void(QPainter&, int)>& Draw) {
  QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  Draw(painter, Side);
  painter.end();
  return QPixmap::fromImage(image);
}

// An icon with a picture of 16 pixels and one of 32 for screens of ratio 2.
QIcon IconOf(const std::function<void(QPainter&, int)>& Draw) {
  QIcon icon;
  for (int side : {kIconSize, 2 * kIconSize}) icon.addPixmap(PictureOf(side, Draw));
  return icon;
}

void Nothing(QPainter&, int) {}

// Red at half opacity, with an opaque blue corner that makes it a colour icon.
void HalfRedBlueCorner(QPainter& Painter, int Side) {
  Painter.fillRect(0, 0, Side, Side, QColor(255, 0, 0, 128));
  Painter.fillRect(0, 0, Side / 4, Side / 4, Qt::blue);
}

// A red disc in a blue ring, anti-aliased: every level of alpha on its edges.
void AntiAliasedDisc(QPainter& Painter, int Side) {
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(QPen(Qt::blue, Side / 8.0));
  Painter.setBrush(Qt::red);
  Painter.drawEllipse(QRectF(1.5, 1.5, Side - 3.7, Side - 3.3));
}

// The rectangle of device pixels where the style shows an item's icon at Ratio:
// the logical pixels that change with an opaque icon's colour, without shadows.
QRect IconPlace(double Ratio) {
  const std::unique_ptr<KelvMenuStyle> style = StyleIn(csWindows, false);
  const auto solid = [](QColor Colour) { return IconOf([Colour](QPainter& P, int S) { P.fillRect(0, 0, S, S, Colour); }); };
  const QImage red = Painted(*style, solid(Qt::red), true, 1);
  const QImage green = Painted(*style, solid(Qt::green), true, 1);
  QRect place;
  for (int y = 0; y < red.height(); ++y)
    for (int x = 0; x < red.width(); ++x)
      if (red.pixel(x, y) != green.pixel(x, y)) place |= QRect(x, y, 1, 1);
  return {qRound(place.left() * Ratio), qRound(place.top() * Ratio), qRound(place.width() * Ratio),
          qRound(place.height() * Ratio)};
}

// Source over Under by the source's own alpha.
QRgb Over(QRgb Source, QRgb Under) {
  const int a = qAlpha(Source);
  const auto mix = [a](int s, int u) { return (s * a + u * (255 - a) + 127) / 255; };
  return qRgb(mix(qRed(Source), qRed(Under)), mix(qGreen(Source), qGreen(Under)), mix(qBlue(Source), qBlue(Under)));
}

bool Near(QRgb A, QRgb B) {
  return std::abs(qRed(A) - qRed(B)) <= kBlendTolerance && std::abs(qGreen(A) - qGreen(B)) <= kBlendTolerance &&
         std::abs(qBlue(A) - qBlue(B)) <= kBlendTolerance;
}

std::string Hex(QRgb Pixel) { return QColor(Pixel).name().toStdString(); }

// ---------------------------------------------------------------------------
// Every pixel of an icon over the image column with its own alpha

struct TIconKind {
  const char* Name;
  void (*Draw)(QPainter&, int);
};
const TIconKind kIconKinds[] = {
    {"transparent throughout", Nothing},
    {"half-transparent red", HalfRedBlueCorner},
    {"anti-aliased disc", AntiAliasedDisc},
};

// In every scheme, at ratios 1 and 2, enabled and disabled, with and without
// the image shadow: each device pixel of the icon's place is the icon's own
// picture in the item's state (the picture for the screen's ratio) blended
// once over the image column as it is without an icon; where the icon is
// transparent throughout, the whole item is as it is without one.
TEST(KelvMenuStyleIconPixels, EachPixelIsTheIconsOwnOverTheColumnWithItsAlpha) {
  for (int scheme = csWindows; scheme < csCustom; ++scheme)
    for (bool shadow : {false, true}) {
      const std::unique_ptr<KelvMenuStyle> style = StyleIn(static_cast<TKelvMenuColorScheme>(scheme), shadow);
      for (double ratio : {1.0, 2.0})
        for (bool enabled : {true, false}) {
          const QImage column = Painted(*style, QIcon(), enabled, ratio);
          const QRect place = IconPlace(ratio);
          for (const TIconKind& kind : kIconKinds) {
            SCOPED_TRACE(testing::Message() << KelvMenuColorSchemeInfo.Names[static_cast<size_t>(scheme)] << ", "
                                            << kind.Name << ", ratio " << ratio << (enabled ? "" : ", disabled")
                                            << (shadow ? ", shadow" : ""));
            const QIcon icon = IconOf(kind.Draw);
            const QImage shown = Painted(*style, icon, enabled, ratio);
            if (kind.Draw == Nothing) {
              ASSERT_EQ(shown, column);
              continue;
            }
            const QImage own = qtcompat::IconPixmapAtRatio(icon, QSize(kIconSize, kIconSize), ratio,
                                                           enabled ? QIcon::Normal : QIcon::Disabled)
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(own.size(), place.size());
            for (int y = 0; y < place.height(); ++y)
              for (int x = 0; x < place.width(); ++x) {
                const QPoint at = place.topLeft() + QPoint(x, y);
                const QRgb icon_pixel = own.pixel(x, y);
                if (qAlpha(icon_pixel) == 0) continue;  // where a shadow may fall
                const QRgb expected = Over(icon_pixel, column.pixel(at));
                ASSERT_TRUE(Near(shown.pixel(at), expected))
                    << "device " << at.x() << "," << at.y() << ": " << Hex(shown.pixel(at)) << ", not "
                    << Hex(expected);
              }
          }
        }
    }
}

// The orange scheme's column under red at half opacity, as a person sees it.
TEST(KelvMenuStyleIconPixels, HalfTransparentRedOverTheOrangeColumnIsTheirBlend) {
  const QColor blend(0xF8, 0x52, 0x00);
  for (bool shadow : {false, true})
    for (double ratio : {1.0, 2.0}) {
      SCOPED_TRACE(testing::Message() << "ratio " << ratio << (shadow ? ", shadow" : ""));
      const std::unique_ptr<KelvMenuStyle> style = StyleIn(csOrange, shadow);
      const QImage shown = Painted(*style, IconOf(HalfRedBlueCorner), true, ratio);
      const QRect place = IconPlace(ratio);
      EXPECT_TRUE(Near(shown.pixel(place.center()), blend.rgb())) << Hex(shown.pixel(place.center()));
      EXPECT_TRUE(Near(shown.pixel(place.bottomRight()), blend.rgb())) << Hex(shown.pixel(place.bottomRight()));
    }
}

// ---------------------------------------------------------------------------
// Monochrome icons without a shadow

TEST(KelvMenuStyleIconShadow, PicturesOfOneColourAreMonochromeWhateverTheirEdges) {
  const auto fill = [](QColor Colour) { return [Colour](QPainter& P, int S) { P.fillRect(2, 2, S - 4, S - 4, Colour); }; };
  // One colour filling the picture, with a pixel of Other at (X, Y).
  const auto onePixelOf = [](QColor Other, int X, int Y) {
    return [Other, X, Y](QPainter& P, int S) {
      P.fillRect(0, 0, S, S, QColor(0x10, 0x10, 0x10));
      P.setCompositionMode(QPainter::CompositionMode_Source);
      P.fillRect(X, Y, 1, 1, Other);
    };
  };
  const QColor otherShade(0x10 + 25, 0x10, 0x10);
  struct TCase {
    const char* Name;
    std::function<void(QPainter&, int)> Draw;
    bool Monochrome;
  } const cases[] = {
      {"one colour", fill(QColor(0x23, 0x26, 0x29)), true},
      {"one colour anti-aliased",
       [](QPainter& P, int S) {
         P.setRenderHint(QPainter::Antialiasing);
         P.setPen(QPen(QColor(0xEF, 0xF0, 0xF1), 1.3));
         P.drawEllipse(QRectF(1.2, 1.7, S - 3.1, S - 3.4));
       },
       true},
      {"one colour at half opacity", fill(QColor(0x23, 0x26, 0x29, 128)), true},
      {"two colours", HalfRedBlueCorner, false},
      {"two shades of blue", [](QPainter& P, int S) { P.fillRect(0, 0, S, S, QColor(0x1D, 0x99, 0xF3));
                                                       P.fillRect(0, 0, S, S / 2, QColor(0x14, 0x7E, 0xB8)); },
       false},
      {"transparent throughout", Nothing, false},
      {"another shade in the last pixel", onePixelOf(otherShade, kIconSize - 1, kIconSize - 1), false},
      {"another shade in the first pixel of a row like none above", onePixelOf(otherShade, 0, 7), false},
      {"a shade as far as the levels may lie apart", onePixelOf(QColor(0x10, 0x10 + 24, 0x10), 9, 3), true},
      {"another colour too faint to show", onePixelOf(QColor(0xF0, 0x10, 0x10, 63), 9, 3), true},
      {"another colour just opaque enough to show", onePixelOf(QColor(0xF0, 0x10, 0x10, 64), 9, 3), false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(IsMonochrome(PictureOf(kIconSize, c.Draw).toImage()), c.Monochrome);
  }
}

// Whether the shadow setting changes what the style paints for Icon, at ratios 1 and 2.
void ExpectShadowShown(const QIcon& Icon, bool Shown) {
  const std::unique_ptr<KelvMenuStyle> with = StyleIn(csWindows, true);
  const std::unique_ptr<KelvMenuStyle> without = StyleIn(csWindows, false);
  for (double ratio : {1.0, 2.0})
    for (bool enabled : {true, false}) {
      SCOPED_TRACE(testing::Message() << "ratio " << ratio << (enabled ? "" : ", disabled"));
      EXPECT_EQ(Painted(*with, Icon, enabled, ratio) != Painted(*without, Icon, enabled, ratio), Shown);
    }
}

TEST(KelvMenuStyleIconShadow, ColourIconKeepsItsShadow) {
  ExpectShadowShown(IconOf(AntiAliasedDisc), true);
  ExpectShadowShown(IconOf(HalfRedBlueCorner), true);
}

// Debian's icon themes live here; the headless platform does not look there.
const QString kSystemIcons = QStringLiteral("/usr/share/icons");

// Sets the icon theme, one of the system's, for the length of a scope.
class TIconTheme {
 public:
  explicit TIconTheme(const QString& Name) : old_name_(QIcon::themeName()), old_paths_(QIcon::themeSearchPaths()) {
    QIcon::setThemeSearchPaths(QStringList(old_paths_) << kSystemIcons);
    QIcon::setThemeName(Name);
  }
  ~TIconTheme() {
    QIcon::setThemeName(old_name_);
    QIcon::setThemeSearchPaths(old_paths_);
  }
  TIconTheme(const TIconTheme&) = delete;
  TIconTheme& operator=(const TIconTheme&) = delete;

 private:
  QString old_name_;
  QStringList old_paths_;
};

bool HasIconTheme(const char* Name) {
  struct stat info {};
  return stat((kSystemIcons + "/" + Name + "/index.theme").toStdString().c_str(), &info) == 0;
}

// Breeze's program icons are drawn in colour, whatever the theme's variant.
TEST(KelvMenuStyleIconShadow, BreezesColourIconsKeepTheirShadow) {
  if (!HasIconTheme("breeze") || !HasIconTheme("breeze-dark"))
    GTEST_SKIP() << "Debian's breeze-icon-theme is not installed";
  for (const char* theme : {"breeze", "breeze-dark"}) {
    const TIconTheme shown(theme);
    for (const char* name : {"kate", "okular", "utilities-terminal", "help-browser"}) {
      SCOPED_TRACE(testing::Message() << theme << " " << name);
      const QIcon icon = QIcon::fromTheme(name);
      ASSERT_FALSE(icon.pixmap(kIconSize).isNull());
      ExpectShadowShown(icon, true);
    }
  }
}

// Breeze's small action icons are strokes in the text colour, light or dark.
TEST(KelvMenuStyleIconShadow, BreezesSymbolicIconsGetNoShadow) {
  if (!HasIconTheme("breeze") || !HasIconTheme("breeze-dark"))
    GTEST_SKIP() << "Debian's breeze-icon-theme is not installed";
  for (const char* theme : {"breeze", "breeze-dark"}) {
    const TIconTheme shown(theme);
    for (const char* name : {"zoom-in", "edit-copy", "document-open", "go-previous", "edit-find"}) {
      SCOPED_TRACE(testing::Message() << theme << " " << name);
      const QIcon icon = QIcon::fromTheme(name);
      ASSERT_FALSE(icon.isNull());
      ASSERT_FALSE(icon.pixmap(kIconSize).isNull()) << "no picture: is Qt's SVG icon engine installed?";
      ExpectShadowShown(icon, false);
    }
  }
}

// ---------------------------------------------------------------------------
// Asked for the picture painted, when it is painted, and never kept stale

// An icon engine that paints a square of its current colour and counts what it is asked for.
class TCountingEngine : public QIconEngine {
 public:
  struct TAsked {
    int Normal = 0;
    int Disabled = 0;
    int Other = 0;
  };
  TCountingEngine(QColor Colour, TAsked& Asked) : colour_(Colour), asked_(Asked) {}
  void SetColour(QColor Colour) { colour_ = Colour; }

  void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State) override {
    (Mode == QIcon::Normal ? asked_.Normal : Mode == QIcon::Disabled ? asked_.Disabled : asked_.Other) += 1;
    Painter->fillRect(Rect, colour_);
  }
  QIconEngine* clone() const override { return new TCountingEngine(colour_, asked_); }

 private:
  QColor colour_;
  TAsked& asked_;
};

QIcon CountingIcon(QColor Colour, TCountingEngine::TAsked& Asked, TCountingEngine** Engine = nullptr) {
  auto* engine = new TCountingEngine(Colour, Asked);
  if (Engine) *Engine = engine;
  return QIcon(engine);
}

// A menu under the style, laid out and painted as it would be on screen.
class KelvMenuStyleIconRequests : public testing::Test {
 protected:
  KelvMenuStyleIconRequests() : style_(StyleIn(csWindows, true)) { menu_.setStyle(style_.get()); }

  void LayOut() { menu_.adjustSize(); }
  QImage Shown() { return menu_.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QRgb MiddleOfImage(const QImage& Shown, QAction* Action) {
    const QRect item = menu_.actionGeometry(Action);
    return Shown.pixel(item.topLeft() + QPoint(item.height() / 2, item.height() / 2));
  }

  std::unique_ptr<KelvMenuStyle> style_;
  QMenu menu_;
};

TEST_F(KelvMenuStyleIconRequests, MeasuringAsksNoPictureAndPaintingOnlyThePaintedOne) {
  constexpr int kItems = 12;  // all in view
  TCountingEngine::TAsked asked;
  std::vector<QAction*> actions;
  for (int i = 0; i < kItems; ++i) {
    QAction* action = menu_.addAction(CountingIcon(Qt::red, asked), QStringLiteral("Item %1").arg(i));
    action->setEnabled(i % 3 != 0);
  }
  LayOut();
  EXPECT_EQ(asked.Normal + asked.Disabled + asked.Other, 0) << "measuring asked for pictures";
  Shown();
  EXPECT_EQ(asked.Normal, kItems - kItems / 3);
  EXPECT_EQ(asked.Disabled, kItems / 3);
  EXPECT_EQ(asked.Other, 0);
}

// Qt 5's raster engine paints nothing at or beyond device pixel 32767 across
// or down, however large its device (a menu of many columns is wider): an
// item wholly beyond is not painted, and its icon not asked (a dense device
// asks it for two pictures); one that reaches back over it is.
TEST(KelvMenuStyleIconRequestsBeyondTheDevice, ItemThatCannotShowAsksNoPicture) {
  constexpr bool kQt5 = QT_VERSION_MAJOR < 6;
  struct TCase {
    const char* Name;
    QPoint Place;  // in logical pixels
    double Ratio;
    bool Shows;
  } const cases[] = {
      {"near the origin", {100, 0}, 1, true},
      {"reaching back over the edge", {32700, 0}, 1, true},
      {"from the edge on", {32767, 0}, 1, !kQt5},
      {"far beyond it", {40000, 0}, 1, !kQt5},
      {"below it", {0, 32767}, 1, !kQt5},
      {"beyond it on a dense device", {16400, 0}, 2, !kQt5},
      {"reaching back over it on a dense device", {16300, 0}, 2, true},
  };
  const auto style = StyleIn(csWindows, true);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCountingEngine::TAsked asked;
    QStyleOptionMenuItem option = ItemWith(CountingIcon(Qt::red, asked), true);
    option.rect.moveTopLeft(c.Place);
    const QSize logical(option.rect.right() + 2, option.rect.bottom() + 2);
    QImage surface(qRound(logical.width() * c.Ratio), qRound(logical.height() * c.Ratio), QImage::Format_RGB32);
    ASSERT_FALSE(surface.isNull());
    surface.setDevicePixelRatio(c.Ratio);
    surface.fill(Qt::black);
    QPainter painter(&surface);
    style->drawControl(QStyle::CE_MenuItem, &option, &painter, nullptr);
    painter.end();
    EXPECT_EQ(asked.Normal > 0, c.Shows) << asked.Normal << " pictures asked";
    const QPoint inside = ((option.rect.topLeft() + QPoint(40, 5)) * c.Ratio);
    if (inside.x() < surface.width() && inside.y() < surface.height() && (c.Shows || !kQt5))
      EXPECT_NE(surface.pixel(inside), qRgb(0, 0, 0)) << "the item is painted where it shows";
  }
}

// An engine may change its picture and keep its cache key (a theme icon when
// the theme changes, an engine that follows the palette): the next paint shows the new picture.
TEST_F(KelvMenuStyleIconRequests, PictureAnEngineChangesUnderTheSameKeyShowsAtTheNextPaint) {
  TCountingEngine::TAsked asked;
  TCountingEngine* engine = nullptr;
  const QIcon icon = CountingIcon(Qt::red, asked, &engine);
  QAction* action = menu_.addAction(icon, QStringLiteral("&Changing"));
  const qint64 key = icon.cacheKey();
  EXPECT_EQ(QColor(MiddleOfImage(Shown(), action)), QColor(Qt::red));
  engine->SetColour(Qt::green);
  ASSERT_EQ(action->icon().cacheKey(), key);
  EXPECT_EQ(QColor(MiddleOfImage(Shown(), action)), QColor(Qt::green));
}

// A style that has painted an icon of one theme paints it as a new style does
// once the theme has changed, light strokes for dark.
TEST(KelvMenuStyleIconTheme, ThemeIconShowsTheThemeChosenSince) {
  if (!HasIconTheme("breeze") || !HasIconTheme("breeze-dark"))
    GTEST_SKIP() << "Debian's breeze-icon-theme is not installed";
  const TIconTheme light("breeze");
  const QIcon icon = QIcon::fromTheme("edit-copy");
  const std::unique_ptr<KelvMenuStyle> style = StyleIn(csWindows, false);
  for (double ratio : {1.0, 2.0}) {
    SCOPED_TRACE(testing::Message() << "ratio " << ratio);
    QIcon::setThemeName("breeze");
    const QImage before = Painted(*style, icon, true, ratio);
    QIcon::setThemeName("breeze-dark");
    const QImage after = Painted(*style, icon, true, ratio);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, Painted(*StyleIn(csWindows, false), icon, true, ratio));
  }
}

// ---------------------------------------------------------------------------
// Memory: nothing of an icon kept beyond the picture painted

// Resident memory gained by making Menus menus, each with one fresh icon of
// Side pixels, laying each out and painting it under Style, and deleting it.
int64_t GrowthOfMenus(QStyle& Style, int Menus, int Side) {
  QPixmapCache::clear();
  const int64_t before = residentmemory::ResidentBytes();
  for (int i = 0; i < Menus; ++i) {
    auto menu = std::make_unique<QMenu>();
    menu->setStyle(&Style);
    QPixmap picture(Side, Side);
    picture.fill(QColor::fromHsv(i % 360, 255, 255));
    menu->addAction(QIcon(picture), QStringLiteral("&Open"));
    menu->addAction(QStringLiteral("&Close"));
    menu->adjustSize();
    menu->grab();
  }
  QPixmapCache::clear();
  return residentmemory::ResidentBytes() - before;
}

TEST(KelvMenuStyleIconMemory, MenusWithFreshIconsGrowTheProgramNoMoreThanUnderFusion) {
  if (residentmemory::kSanitized) GTEST_SKIP() << "resident memory means nothing under the sanitizer";
  constexpr int64_t kAllowedExcess = 1 << 20;
  struct TCase {
    int Menus, Side;
  } const cases[] = {{40, 2048}, {2000, 16}};
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  const std::unique_ptr<KelvMenuStyle> style = StyleIn(csWindows, true);
  GrowthOfMenus(*fusion, 50, kIconSize);  // warm-up of what both keep once
  GrowthOfMenus(*style, 50, kIconSize);
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Menus << " menus with an icon of " << c.Side << " pixels");
    const int64_t underFusion = GrowthOfMenus(*fusion, c.Menus, c.Side);
    const int64_t underStyle = GrowthOfMenus(*style, c.Menus, c.Side);
    RecordProperty("GrowthUnderFusion" + std::to_string(c.Side), std::to_string(underFusion));
    RecordProperty("GrowthUnderStyle" + std::to_string(c.Side), std::to_string(underStyle));
    EXPECT_LE(underStyle, underFusion + kAllowedExcess) << "Fusion " << underFusion << " bytes";
  }
}

}  // namespace
