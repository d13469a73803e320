// Painting a 16-item QMenu (icons, shortcuts, a separator, a checked and a
// disabled action) under KelvMenuStyle with image shadows on, against the same
// menu under Qt's Fusion style in the same run (BM_FusionQMenu). Each run
// paints the whole open menu into an image, as an expose does.
//
// The same menu painted and opened under the styles people pick instead:
// Breeze and Kvantum with its default theme (BM_BreezeQMenu, BM_KvantumQMenu
// and their ...Open), each against Fusion in the same run, skipped with a
// message where that style is not installed for this Qt.
//
// BM_KelvMenuStyleFirstOpen against BM_FusionFirstOpen times the opening a
// person notices most, the first: each run opens a menu of new actions, whose
// captions were never laid out before in the program and whose icons were
// never drawn, until its first frame is painted. Before it, one unrelated menu
// is opened and painted under the same kind of style, not measured: the
// program's first use of fonts is not the menu's cost.

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <fstream>
#include <memory>

#include "FirstFrame.h"
#include "RatioReporter.h"
#include "qtstyle/KelvMenuStyle.h"

namespace {

constexpr int kItems = 16;
constexpr int kIconSize = 16;
constexpr int kSeparatorAt = 8;
constexpr int kCheckedAt = 2;
constexpr int kDisabledAt = 5;
const char* const kBaseline = "vs BM_FusionQMenu";
const char* const kSettings = "object KelvMenu1: TKelvMenu\n  ColorScheme = csOrange\n  ShowImageShadow = True\nend\n";

// A round picture with soft edges, so that a shadow has a real silhouette.
QIcon RoundIcon(int Hue) {
  QImage image(kIconSize, kIconSize, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor::fromHsv(Hue, 200, 220));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(1, 1, kIconSize - 2, kIconSize - 2);
  painter.end();
  return QIcon(QPixmap::fromImage(image));
}

// The menu's 16 actions; Serial makes their captions differ from those of other serials.
void AddActions(QMenu& Menu, int Serial) {
  for (int i = 0; i < kItems; ++i) {
    if (i == kSeparatorAt) {
      Menu.addSeparator();
      continue;
    }
    const QString caption = Serial ? QStringLiteral("Item &%1 of menu %2").arg(i).arg(Serial) : QStringLiteral("Item &%1").arg(i);
    QAction* action = Menu.addAction(RoundIcon(i * 20), caption);
    if (i % 3) action->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    action->setCheckable(i == kCheckedAt);
    action->setChecked(i == kCheckedAt);
    action->setEnabled(i != kDisabledAt);
  }
}

struct TOpenMenu {
  explicit TOpenMenu(QStyle* Style) : style(Style) {
    menu.setStyle(style.get());
    AddActions(menu, 0);
    menu.popup(QPoint(0, 0));
    QApplication::processEvents();
    picture = QImage(menu.size(), QImage::Format_ARGB32_Premultiplied);
  }
  ~TOpenMenu() { menu.hide(); }
  void Paint() {
    QPainter painter(&picture);
    menu.render(&painter);
    painter.end();
    benchmark::DoNotOptimize(picture.constBits());
  }
  std::unique_ptr<QStyle> style;
  QMenu menu;
  QImage picture;
};

// The style with image shadows on, its settings in a file of their own, kept while the program runs.
std::unique_ptr<QStyle> ShadowingKelvMenuStyle() {
  static const QTemporaryDir dir;
  const QString settings = dir.filePath(QStringLiteral("settings.txt"));
  std::ofstream(settings.toStdString()) << kSettings;
  qputenv("KELVMENU_SETTINGS", settings.toLocal8Bit());
  return std::make_unique<KelvMenuStyle>(QStringLiteral("Fusion"));
}

// Opens the open menu again until its first frame is painted, as the first expose paints it; closing it is not timed.
void OpenEachRun(benchmark::State& state, TOpenMenu& Open) {
  for (auto _ : state) {
    Open.menu.popup(QPoint(0, 0));
    Open.Paint();
    state.PauseTiming();
    Open.menu.hide();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

void BM_FusionQMenu(benchmark::State& state) {
  TOpenMenu open(QStyleFactory::create(QStringLiteral("Fusion")));
  for (auto _ : state) open.Paint();
}

void BM_KelvMenuStyleQMenu(benchmark::State& state) {
  TOpenMenu open(ShadowingKelvMenuStyle().release());
  for (auto _ : state) open.Paint();
  state.SetLabel(kBaseline);
}

void BM_FusionQMenuOpen(benchmark::State& state) {
  TOpenMenu open(QStyleFactory::create(QStringLiteral("Fusion")));
  OpenEachRun(state, open);
}

void BM_KelvMenuStyleQMenuOpen(benchmark::State& state) {
  TOpenMenu open(ShadowingKelvMenuStyle().release());
  OpenEachRun(state, open);
  state.SetLabel("vs BM_FusionQMenuOpen");
}

// The style QStyleFactory knows by Key, or null after telling the benchmark that it is not installed.
QStyle* InstalledStyle(benchmark::State& state, const QString& Key) {
  QStyle* style = QStyleFactory::create(Key);
  if (!style) state.SkipWithError((Key.toStdString() + " is not installed for this Qt").c_str());
  return style;
}

// Kvantum as installed, with no theme of the user's: its default one.
QStyle* DefaultKvantum(benchmark::State& state) {
  static const QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  return InstalledStyle(state, QStringLiteral("kvantum"));
}

void PaintUnder(benchmark::State& state, QStyle* Style) {
  if (!Style) return;
  TOpenMenu open(Style);
  for (auto _ : state) open.Paint();
  state.SetLabel(kBaseline);
}

void OpenUnder(benchmark::State& state, QStyle* Style) {
  if (!Style) return;
  TOpenMenu open(Style);
  OpenEachRun(state, open);
  state.SetLabel("vs BM_FusionQMenuOpen");
}

void BM_BreezeQMenu(benchmark::State& state) { PaintUnder(state, InstalledStyle(state, QStringLiteral("Breeze"))); }
void BM_BreezeQMenuOpen(benchmark::State& state) { OpenUnder(state, InstalledStyle(state, QStringLiteral("Breeze"))); }
void BM_KvantumQMenu(benchmark::State& state) { PaintUnder(state, DefaultKvantum(state)); }
void BM_KvantumQMenuOpen(benchmark::State& state) { OpenUnder(state, DefaultKvantum(state)); }

// A menu of new actions under Style; Serial (shared by both styles, so that
// neither sees the other's captions) makes them differ from every other menu's.
std::unique_ptr<QMenu> FreshMenu(QStyle& Style) {
  static int serial = 0;
  auto menu = std::make_unique<QMenu>();
  menu->setStyle(&Style);
  AddActions(*menu, ++serial);
  return menu;
}

// Opens Menu and paints its first frame, as the first expose does.
void OpenUntilFirstFrame(QMenu& Menu) {
  Menu.popup(QPoint(0, 0));
  PaintFirstFrame(Menu);
}

// Each run builds a menu of new actions (not timed), opens it and paints its
// first frame, as the first expose does, and throws it away (not timed).
void OpenFreshMenus(benchmark::State& state, QStyle& Style) {
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<QMenu> menu = FreshMenu(Style);
    state.ResumeTiming();
    OpenUntilFirstFrame(*menu);
    state.PauseTiming();
    menu.reset();
    state.ResumeTiming();
  }
}

// Before a first-opening benchmark, outside what it measures: one unrelated
// menu opened and painted under a style of the same kind, so that what the
// program does at its first use of fonts (reading the font configuration and
// database, loading a face) is not counted as part of opening menus. It is
// painted by grabbing it, so that its calls stay apart from those of the runs
// that scripts/bench-instructions.sh counts.
void WarmUp(QStyle& Style) {
  const std::unique_ptr<QMenu> menu = FreshMenu(Style);
  menu->popup(QPoint(0, 0));
  benchmark::DoNotOptimize(menu->grab());
}

void WarmUpFusion(const benchmark::State&) {
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  WarmUp(*fusion);
}

void WarmUpKelvMenuStyle(const benchmark::State&) { WarmUp(*ShadowingKelvMenuStyle()); }

void BM_FusionFirstOpen(benchmark::State& state) {
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  OpenFreshMenus(state, *fusion);
}

void BM_KelvMenuStyleFirstOpen(benchmark::State& state) {
  const std::unique_ptr<QStyle> style = ShadowingKelvMenuStyle();
  OpenFreshMenus(state, *style);
  state.SetLabel("vs BM_FusionFirstOpen");
}

BENCHMARK(BM_FusionQMenu);
BENCHMARK(BM_KelvMenuStyleQMenu);
BENCHMARK(BM_FusionQMenuOpen);
BENCHMARK(BM_KelvMenuStyleQMenuOpen);
BENCHMARK(BM_BreezeQMenu);
BENCHMARK(BM_BreezeQMenuOpen);
BENCHMARK(BM_KvantumQMenu);
BENCHMARK(BM_KvantumQMenuOpen);
BENCHMARK(BM_FusionFirstOpen)->Setup(WarmUpFusion);
BENCHMARK(BM_KelvMenuStyleFirstOpen)->Setup(WarmUpKelvMenuStyle);

}  // namespace

RATIO_BENCHMARK_MAIN();
