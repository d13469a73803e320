#include "qtstyle/BaseStyle.h"

#include <QStyle>
#include <QStyleFactory>
#include <QVariant>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformtheme.h>

#include <iostream>

namespace {

const QString kFallbackStyle = QStringLiteral("Fusion");

// Set while a base is chosen from the platform theme's styles (see the header).
bool choosing_from_theme = false;

bool IsThisStyle(const QString& Key) { return Key.compare(kKelvMenuStyleKey, Qt::CaseInsensitive) == 0; }

QStyle* CreateFallbackStyle() { return QStyleFactory::create(kFallbackStyle); }

}  // namespace

QStyle* CreateNamedBaseStyle(const QString& Key) {
  if (!IsThisStyle(Key))
    if (QStyle* style = QStyleFactory::create(Key)) return style;
  std::cerr << "kelvmenu style: no base style \"" << Key.toStdString() << "\"; Fusion is used\n";
  return CreateFallbackStyle();
}

QStyle* CreateFirstBaseStyle(const QStringList& Keys) {
  const QStringList known = QStyleFactory::keys();
  for (const QString& key : Keys) {
    if (IsThisStyle(key) || !known.contains(key, Qt::CaseInsensitive)) continue;
    if (QStyle* style = QStyleFactory::create(key)) return style;
  }
  return nullptr;
}

QStyle* CreateDesktopBaseStyle() {
  const QString named = qEnvironmentVariable("KELVMENU_BASE_STYLE");
  if (!named.isEmpty()) return CreateNamedBaseStyle(named);
  if (choosing_from_theme) return CreateFallbackStyle();
  choosing_from_theme = true;
  QStyle* style = CreateFirstBaseStyle(PlatformThemeStyleNames());
  // A proxy style without a base of its own takes one when it is first asked
  // something: asked now, it does so while a style made inside it still knows.
  if (style) style->pixelMetric(QStyle::PM_SmallIconSize);
  choosing_from_theme = false;
  return style ? style : CreateFallbackStyle();
}

QStringList PlatformThemeStyleNames() {
  const QPlatformTheme* theme = QGuiApplicationPrivate::platformTheme();
  return theme ? theme->themeHint(QPlatformTheme::StyleNames).toStringList() : QStringList();
}
