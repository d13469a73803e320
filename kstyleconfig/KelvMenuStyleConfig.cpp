// The configuration plugin that KDE's Application Style page loads for the
// style (share/kstyle/themes/kelvmenu.themerc names it): its one entry point
// makes the page on the settings file the style reads.

#include <QWidget>

#include "kstyleconfig/StyleConfigPage.h"
#include "qtstyle/StyleSettings.h"

extern "C" Q_DECL_EXPORT QWidget* allocate_kstyle_config(QWidget* parent) {
  return new TStyleConfigPage(StyleSettingsPath(), parent);
}
