// A program that makes the style before its application object, as some
// programs do (QApplication::setStyle(new KelvMenuStyle) first). It saves the
// settings file that KELVMENU_SETTINGS names with the blue scheme once the
// application runs, and exits 0 when a menu shows that scheme, 1 when none
// does in time.

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QSaveFile>
#include <QTest>

#include "qtstyle/KelvMenuStyle.h"
#include "tests/ShownImageColumn.h"

namespace {

constexpr int kWaitMilliseconds = 5000;
const QColor kBlueImageColumn(0x8A, 0xAF, 0xE5);

bool Save(const QString& Path, const QByteArray& Text) {
  QSaveFile file(Path);
  return file.open(QIODevice::WriteOnly) && file.write(Text) == Text.size() && file.commit();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication::setStyle(new KelvMenuStyle(QStringLiteral("Fusion")));
  QApplication app(argc, argv);
  QMenu menu;
  QAction* item = menu.addAction(QStringLiteral("&Open"));
  if (ImageColumnOf(menu, item) == kBlueImageColumn) return 1;
  if (!Save(qEnvironmentVariable("KELVMENU_SETTINGS"), "object KelvMenu1: TKelvMenu\n  ColorScheme = csBlue\nend\n"))
    return 1;
  return QTest::qWaitFor([&] { return ImageColumnOf(menu, item) == kBlueImageColumn; }, kWaitMilliseconds) ? 0 : 1;
}
