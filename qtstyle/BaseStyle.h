#pragma once
// The style under the menus: every control but the menus keeps its look.
// KELVMENU_BASE_STYLE names it; without that variable it is the first style
// the platform theme asks for (KDE's platform theme, qt5ct and qt6ct name the
// desktop's choice) that Qt has and that is not this style; Fusion when there
// is none.
//
// A style the platform theme names may make a style of its own inside it, and
// that one may be this style again (qt6ct's style wraps the style chosen in
// qt6ct); a style made while the base is being chosen therefore goes over
// Fusion, so that choosing never recurses without end.

#include <QString>
#include <QStringList>

class QStyle;

// The key Qt finds this style by.
inline const QString kKelvMenuStyleKey = QStringLiteral("kelvmenu");

// The style Key names; Fusion, with one line on standard error, when it names
// this style or a style Qt does not have.
QStyle* CreateNamedBaseStyle(const QString& Key);

// The first of Keys that Qt has and that is not this style; nullptr when none is.
QStyle* CreateFirstBaseStyle(const QStringList& Keys);

// The base style as the environment and the platform theme choose it (above).
QStyle* CreateDesktopBaseStyle();

// The styles the platform theme asks for, its first choice first; none
// without a theme.
QStringList PlatformThemeStyleNames();
