# Debian packages from one build (cpack, or scripts/packages.sh for both Qt builds):
#   kelvmenu-style-qt6 / kelvmenu-style-qt5  the style plugin, in that Qt's styles folder
#   kelvmenu-tools                           the preview renderer, the demonstration program and
#                                            kelvmenu-settings, from the Qt 6 build only
# The two style packages share no file, so they install side by side. The libraries are static
# and linked into the plugin and the programs, so no package carries a library of ours; the
# headers, static libraries and CMake files (component "Unspecified") stay with cmake --install.

set(KELVMENU_PACKAGE_MAINTAINER "KelvMenu maintainers"
    CACHE STRING "The Maintainer field of the Debian packages")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvmenu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KELVMENU_PACKAGE_MAINTAINER}")
# The packages install below /usr whatever prefix the build has for cmake --install. The plugin's
# folder is the absolute one Qt names; staging through DESTDIR keeps it inside the package.
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
if(KELVMENU_INSTALL_PROGRAMS)
  set(CPACK_COMPONENTS_ALL style tools)
else()
  set(CPACK_COMPONENTS_ALL style)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
# dpkg-shlibdeps (dpkg-dev) turns what the binaries link into Depends on Debian's Qt libraries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_STYLE_PACKAGE_NAME kelvmenu-style-qt${KELVMENU_QT_MAJOR})
set(CPACK_COMPONENT_STYLE_DESCRIPTION
    "Qt ${KELVMENU_QT_MAJOR} style kelvmenu: flat, coloured menus for every Qt ${KELVMENU_QT_MAJOR} program
The style paints the menu bars, drop-down menus, submenus and context menus of
Qt Widgets programs with an image column, soft image shadows and a choice of
colour schemes; every other control keeps the desktop's style (Breeze under KDE,
qt5ct's or qt6ct's choice, else Fusion). Start a
program with -style kelvmenu, or set QT_STYLE_OVERRIDE=kelvmenu for all.
Settings: ~/.config/kelvmenu/settings.txt (kelvmenu-tools edits it).")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME kelvmenu-tools)
# The programs draw their forms in Tahoma and MS Sans Serif, which fonts-wine ships.
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS fonts-wine)
set(CPACK_DEBIAN_TOOLS_PACKAGE_RECOMMENDS "kelvmenu-style-qt6 | kelvmenu-style-qt5")
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
    "Settings program, preview renderer and demonstration of the kelvmenu menus
kelvmenu-settings edits the settings of the kelvmenu Qt style with a live
preview (Menu Settings among the desktop's settings); kelvmenu-preview renders
one menu of a form description to a PNG picture; kelvmenu-demo shows the menu
painter in a window of its own.")

include(CPack)
