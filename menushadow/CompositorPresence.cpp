#include "menushadow/CompositorPresence.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

namespace {

// The X11 platform plugin answers for a screen with a compositing manager with a non-null resource.
bool X11ScreenComposites(QScreen* Screen) {
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  return native && Screen && native->nativeResourceForScreen(QByteArrayLiteral("compositingEnabled"), Screen);
}

}  // namespace

bool CompositorShowsShadowsFor(const QWindow& Window) {
  if (!qGuiApp) return false;
  const QString platform = QGuiApplication::platformName();
  if (platform.startsWith(QLatin1String("wayland"))) return true;
  return platform == QLatin1String("xcb") && X11ScreenComposites(Window.screen());
}
