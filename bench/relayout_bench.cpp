// Laying out a 20,000-item menu again while it is shown, as a program does when
// it changes an action's text: each run changes one action's text, which makes
// the open menu measure every item anew. Under KelvMenuStyle with image shadows
// on, against the same menu under Qt's Fusion style in the same run
// (BM_FusionRelayout). Every action has an icon of its own, so that whatever
// the style asks of icons while measuring shows in the time.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStyleFactory>

#include <memory>
#include <utility>
#include <vector>

#include "RatioReporter.h"
#include "component/KelvMenu3.h"
#include "qtstyle/KelvMenuStyle.h"
#include "qtstyle/StyleSettings.h"

namespace {

constexpr int kItems = 20000;
constexpr int kIconSize = 16;
constexpr int kHues = 36;
constexpr int kHueStep = 10;
const char* const kBaseline = "vs BM_FusionRelayout";

QPixmap SquarePicture(int Hue) {
  QPixmap picture(kIconSize, kIconSize);
  picture.fill(QColor::fromHsv(Hue, 200, 220));
  return picture;
}

struct TLongMenu {
  explicit TLongMenu(QStyle* Style) : style(Style) {
    menu.setStyle(style.get());
    std::vector<QPixmap> pictures;
    for (int hue = 0; hue < kHues; ++hue) pictures.push_back(SquarePicture(hue * kHueStep));
    for (int i = 0; i < kItems; ++i)
      actions.push_back(menu.addAction(QIcon(pictures[static_cast<size_t>(i % kHues)]), QStringLiteral("Item &%1").arg(i)));
    menu.popup(QPoint(0, 0));
    QApplication::processEvents();
  }
  ~TLongMenu() { menu.hide(); }
  void ChangeText(int Round) {
    actions[static_cast<size_t>(Round % kHues)]->setText(QStringLiteral("Changed &%1").arg(Round));
    QApplication::processEvents();
  }
  std::unique_ptr<QStyle> style;
  QMenu menu;
  std::vector<QAction*> actions;
};

void BM_FusionRelayout(benchmark::State& state) {
  TLongMenu open(QStyleFactory::create(QStringLiteral("Fusion")));
  int round = 0;
  for (auto _ : state) open.ChangeText(round++);
}

void BM_KelvMenuStyleRelayout(benchmark::State& state) {
  TOwned<TKelvMenu> painter(new TKelvMenu(nullptr));
  painter->SetShowImageShadow(true);
  TLongMenu open(new KelvMenuStyle(StyleSettingsOf(std::move(painter)), QStyleFactory::create(QStringLiteral("Fusion"))));
  int round = 0;
  for (auto _ : state) open.ChangeText(round++);
  state.SetLabel(kBaseline);
}

BENCHMARK(BM_FusionRelayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KelvMenuStyleRelayout)->Unit(benchmark::kMillisecond);

}  // namespace

RATIO_BENCHMARK_MAIN();
