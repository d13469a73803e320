// Painting a 16-item QMenu (icons, shortcuts, a separator, a checked and a
// disabled action) under KelvMenuStyle with image shadows on, against the same
// menu under Qt's Fusion style in the same run (BM_FusionQMenu). Each run
// paints the whole open menu into an image, as an expose does.

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <fstream>
#include <memory>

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

struct TOpenMenu {
  explicit TOpenMenu(QStyle* Style) : style(Style) {
    menu.setStyle(style.get());
    for (int i = 0; i < kItems; ++i) {
      if (i == kSeparatorAt) {
        menu.addSeparator();
        continue;
      }
      QAction* action = menu.addAction(RoundIcon(i * 20), QStringLiteral("Item &%1").arg(i));
      if (i % 3) action->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
      action->setCheckable(i == kCheckedAt);
      action->setChecked(i == kCheckedAt);
      action->setEnabled(i != kDisabledAt);
    }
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

void BM_FusionQMenu(benchmark::State& state) {
  TOpenMenu open(QStyleFactory::create(QStringLiteral("Fusion")));
  for (auto _ : state) open.Paint();
}

void BM_KelvMenuStyleQMenu(benchmark::State& state) {
  QTemporaryDir dir;
  const QString settings = dir.filePath(QStringLiteral("settings.txt"));
  std::ofstream(settings.toStdString()) << kSettings;
  qputenv("KELVMENU_SETTINGS", settings.toLocal8Bit());
  TOpenMenu open(new KelvMenuStyle(QStringLiteral("Fusion")));
  for (auto _ : state) open.Paint();
  state.SetLabel(kBaseline);
}

BENCHMARK(BM_FusionQMenu);
BENCHMARK(BM_KelvMenuStyleQMenu);

}  // namespace

RATIO_BENCHMARK_MAIN();
