#!/usr/bin/env bash
# Checks Debian packages that cpack made (scripts/packages.sh makes all three), without root and
# without installing them: each names its package, version, maintainer and description and depends
# on the Qt it was built for and on no other; no binary looks for libraries in a folder of the
# build machine (RPATH, RUNPATH); no two of them own the same file; KDE's style page finds the
# style's description and configuration plugin in the style packages; the Qt 5 style carries its
# shadow module beside its plugins, which do not link KDE Frameworks; unpacked together
# into a scratch root, the tools run from there, and a program of each style package's Qt, which
# knows nothing of the style, finds the style kelvmenu with no QT_PLUGIN_PATH.
#
# The scratch root stands in for /: a qt.conf beside that program points Qt's plugin folder (the
# one Qt names, e.g. /usr/lib/x86_64-linux-gnu/qt6/plugins) to the same folder inside the scratch
# root, and QT_QPA_PLATFORM_PLUGIN_PATH lends it the system's platform plugins, which are not
# in the packages.
# usage: check.sh PACKAGE.deb...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
(($#)) || { echo "usage: $0 PACKAGE.deb..." >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The Depends each package must have, and the Qt it must not pull in.
declare -A needs=([kelvmenu-style-qt6]="libqt6widgets6" [kelvmenu-style-qt5]="libqt5widgets5"
                  [kelvmenu-tools]="libqt6widgets6 fonts-wine")
declare -A shuns=([kelvmenu-style-qt6]="libqt5" [kelvmenu-style-qt5]="libqt6" [kelvmenu-tools]="libqt5")

check_fields() {  # package file, package name
  local field depends
  for field in Version Architecture Maintainer Description Depends; do
    [ -n "$(dpkg-deb -f "$1" "$field")" ] || fail "$2 has no $field"
  done
  depends=$(dpkg-deb -f "$1" Depends)
  [ -n "${needs[$2]+known}" ] || { fail "$2 is not a package of this project"; return; }
  for field in ${needs[$2]}; do
    [[ ",$depends," =~ [,\ ]$field[\ ,] ]] || fail "$2 does not depend on $field: $depends"
  done
  [[ $depends != *"${shuns[$2]}"* ]] || fail "$2 depends on ${shuns[$2]}: $depends"
}

for deb in "$@"; do
  name=$(dpkg-deb -f "$deb" Package)
  check_fields "$deb" "$name"
  dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed "s|^\./|/|" >"$scratch/$name.files" || true
  [ -s "$scratch/$name.files" ] || fail "$name holds no file"
  outside=$(grep -Ev '^/usr/(bin|lib|share)/' "$scratch/$name.files" || true)
  [ -z "$outside" ] || fail "$name installs outside /usr/bin, /usr/lib and /usr/share: $outside"
  dpkg-deb -x "$deb" "$root"
done

# A binary that looks for libraries in a folder of the build machine works there and nowhere else.
while IFS= read -r -d '' file; do
  search=$(readelf -d "$file" 2>/dev/null | sed -n 's/.*(R[UN]*PATH).*\[\(.*\)\]$/\1/p' || true)
  [[ -z $search || $search =~ ^(\$ORIGIN|/usr/lib)[^:]*(:(\$ORIGIN|/usr/lib)[^:]*)*$ ]] ||
    fail "${file#"$root"} looks for libraries in $search"
done < <(find "$root" -type f -print0)

# dpkg refuses a package that would take over another's file, so the two styles install side by side.
shared=$(sort "$scratch"/*.files | uniq -d)
[ -z "$shared" ] || fail "files owned by more than one package: $shared"

style_found() {  # Qt major version
  local lookup=$scratch/lookup$1 args=() folder
  command -v ninja >/dev/null && args+=(-G Ninja)
  command -v ccache >/dev/null && args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$here" -B "$lookup" -DQT_MAJOR="$1" "${args[@]}" >"$lookup.log" 2>&1 &&
    cmake --build "$lookup" >>"$lookup.log" 2>&1 || { cat "$lookup.log" >&2; fail "style-lookup for Qt $1 does not build"; return; }
  folder=$(env QT_QPA_PLATFORM=offscreen "$lookup/style-lookup" --plugin-folder) || { fail "style-lookup for Qt $1 does not run"; return; }
  run() {
    env -u QT_PLUGIN_PATH -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORM_PLUGIN_PATH="$folder/platforms" \
      "$lookup/style-lookup" kelvmenu
  }
  # Without the package's folder Qt must not find the style (from a build tree, say): that shows the
  # finding below is the package's.
  mkdir -p "$scratch/empty"
  printf '[Paths]\nPlugins=%s\n' "$scratch/empty" >"$lookup/qt.conf"
  ! run 2>/dev/null || fail "Qt $1 finds kelvmenu without the package"
  printf '[Paths]\nPlugins=%s\n' "$root$folder" >"$lookup/qt.conf"
  run || fail "a Qt $1 program does not find kelvmenu in $root$folder"
}
for style in "$scratch"/kelvmenu-style-qt?.files; do
  [ -e "$style" ] || continue
  major=${style%.files}
  style_found "${major: -1}"
done

# KDE's Application Style page reads the style's description, which the Qt 5 package carries, and
# loads the configuration plugin it names from Qt's plugin folder, resolving its entry point.
kde_page_found() {  # package name, Qt major version
  local description=$root/usr/share/kstyle/themes/kelvmenu.themerc page plugin
  # Checked without the Qt 5 package, the Qt 6 one follows the description in the source.
  [ -e "$description" ] || description=$here/../../kstyleconfig/kelvmenu.themerc
  page=$(sed -n 's/^ConfigPage=//p' "$description" 2>/dev/null || true)
  [ -n "$page" ] || { fail "$description names no ConfigPage"; return; }
  plugin=$(grep -E "/qt$2/plugins/$page\.so\$" "$scratch/$1.files" | head -1 || true)
  [ -n "$plugin" ] && nm -D --defined-only "$root$plugin" | grep -qw allocate_kstyle_config ||
    fail "$1 lacks $page.so with allocate_kstyle_config in Qt $2's plugin folder"
}
if [ -e "$scratch/kelvmenu-style-qt5.files" ]; then
  grep -qx /usr/share/kstyle/themes/kelvmenu.themerc "$scratch/kelvmenu-style-qt5.files" ||
    fail "kelvmenu-style-qt5 lacks the style's description for KDE's style page"
fi
for style in "$scratch"/kelvmenu-style-qt?.files; do
  [ -e "$style" ] || continue
  major=${style%.files}
  kde_page_found "$(basename "${style%.files}")" "${major: -1}"
done

# The Qt 5 style brings KDE Frameworks' window shadows in a module of its own, which it loads from
# beside the plugin (and the configuration plugin, through a link) once a compositor shows a menu's
# shadow: the plugins themselves do not link them.
if [ -e "$scratch/kelvmenu-style-qt5.files" ]; then
  module=$(grep -E '/qt5/plugins/styles/kelvmenu/kelvmenu-shadow-kf5\.so$' "$scratch/kelvmenu-style-qt5.files" | head -1 || true)
  [ -n "$module" ] && nm -D --defined-only "$root$module" | grep -qw kelvmenu_make_shadow_request_1 ||
    fail "kelvmenu-style-qt5 lacks the shadow module in its plugin's folder kelvmenu/"
  [ -e "$root${module%/styles/*}/kstyle_config/kelvmenu/kelvmenu-shadow-kf5.so" ] ||
    fail "kelvmenu-style-qt5's configuration plugin does not find the shadow module beside it"
  while IFS= read -r plugin; do
    ! readelf -d "$root$plugin" | grep -q 'NEEDED.*libKF5WindowSystem' ||
      fail "${plugin##*/} links KDE Frameworks' window system library itself"
  done < <(grep -E '/qt5/plugins/(styles|kstyle_config)/[^/]*\.so$' "$scratch/kelvmenu-style-qt5.files")
fi

# The programs run from where the package puts them, with nothing from the build tree.
if [ -e "$scratch/kelvmenu-tools.files" ]; then
  env QT_QPA_PLATFORM=offscreen "$root/usr/bin/kelvmenu-preview" "$root/usr/share/kelvmenu/samples/sample_menu.txt" \
    --menu MainMenu1 --item File1 --out "$scratch/preview.png" >/dev/null &&
    [ -s "$scratch/preview.png" ] || fail "kelvmenu-preview does not render the installed sample"
  grep -qx 'Exec=kelvmenu-settings' "$root/usr/share/applications/kelvmenu-settings.desktop" &&
    [ -x "$root/usr/bin/kelvmenu-settings" ] && [ -x "$root/usr/bin/kelvmenu-demo" ] ||
    fail "kelvmenu-tools lacks a program or the settings program's entry"
  [ -f "$root/usr/share/man/man1/kelvmenu-settings.1" ] && [ -f "$root/usr/share/man/man1/kelvmenu-preview.1" ] ||
    fail "kelvmenu-tools lacks the man pages"
  env -u DISPLAY XDG_DATA_DIRS="$root/usr/share" XDG_DATA_HOME="$scratch/data" "$root/usr/bin/kelvmenu-settings" \
    --list-themes | grep -qx "Midnight$(printf '\t')package" || fail "kelvmenu-settings does not list the installed themes"
fi

((failures == 0)) || exit 1
echo "checked: $(for deb in "$@"; do basename "$deb"; done | tr '\n' ' ')"
