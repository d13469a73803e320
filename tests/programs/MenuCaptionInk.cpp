// A program for the suite of the style's fonts: the ink of a caption as
// Fusion draws it and as the style draws it, in the same font, in a drop-down
// menu and in a menu bar; and of the first caption of the settings program's
// preview beside the same caption in a bar under the style. It first writes
// the logical dots per inch Qt draws its text at, then for each point size
// among its arguments, for each of those places, one line:
//   POINTS PLACE REFERENCE-WIDTH REFERENCE-HEIGHT SHOWN-WIDTH SHOWN-HEIGHT

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTest>

#include <climits>
#include <iostream>
#include <memory>

#include "qtstyle/KelvMenuStyle.h"
#include "settings/SettingsPreview.h"

namespace {

// Both styles draw captions in the palette's text colour, black, on light grounds.
constexpr int kInkGray = 110;
const char kCaption[] = "Quick brown Éfg";

bool Shown(QWidget& Widget) {
  if (auto* menu = qobject_cast<QMenu*>(&Widget)) menu->popup(QPoint(10, 10));
  else Widget.show();
  return QTest::qWaitForWindowExposed(&Widget);
}

// The size of the box round the dark pixels Widget shows in Place.
QSize InkIn(QWidget& Widget, const QRect& Place) {
  const QImage picture = Widget.grab(Place).toImage();
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (qGray(picture.pixel(x, y)) < kInkGray) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return right < 0 ? QSize() : QSize(right - left + 1, bottom - top + 1);
}

template <class TMenuWidget>
QSize CaptionInk(QStyle& Style) {
  TMenuWidget widget;
  widget.setStyle(&Style);
  QAction* action = widget.addAction(QString::fromUtf8(kCaption));
  if (!Shown(widget)) return {};
  return InkIn(widget, widget.actionGeometry(action));
}

QSize PreviewCaptionInk() {
  TSettingsPreview preview;
  if (!Shown(preview)) return {};
  QMenuBar& bar = *preview.MenuBar();
  QAction* action = bar.actions().front();
  return InkIn(bar, bar.actionGeometry(action));
}

// The preview's first caption in a bar under Style.
QSize PreviewsCaptionInkUnder(QStyle& Style) {
  TSettingsPreview preview;
  QMenuBar bar;
  bar.setStyle(&Style);
  QAction* action = bar.addAction(preview.MenuBar()->actions().front()->text());
  if (!Shown(bar)) return {};
  return InkIn(bar, bar.actionGeometry(action));
}

void Print(double Points, const char* Place, QSize Reference, QSize Shown) {
  std::cout << Points << ' ' << Place << ' ' << Reference.width() << ' ' << Reference.height() << ' ' << Shown.width()
            << ' ' << Shown.height() << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  KelvMenuStyle style(QStringLiteral("Fusion"));
  std::cout << QMenu().logicalDpiY() << std::endl;
  for (int i = 1; i < argc; ++i) {
    const double points = QString::fromLocal8Bit(argv[i]).toDouble();
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    QApplication::setFont(font);
    // One at a time, in this order: the style follows the font of the first menu it shows.
    const QSize fusionItem = CaptionInk<QMenu>(*fusion), styleItem = CaptionInk<QMenu>(style);
    Print(points, "drop-down", fusionItem, styleItem);
    const QSize fusionBar = CaptionInk<QMenuBar>(*fusion), styleBar = CaptionInk<QMenuBar>(style);
    Print(points, "bar", fusionBar, styleBar);
    const QSize styleBarOfPreview = PreviewsCaptionInkUnder(style), preview = PreviewCaptionInk();
    Print(points, "preview", styleBarOfPreview, preview);
  }
  return 0;
}
