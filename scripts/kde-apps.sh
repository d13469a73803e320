#!/usr/bin/env bash
# Takes pictures of the kelvmenu style in KDE's programs and in a Qt 5 and a
# Qt 6 program, all in one run, on a virtual display (Xvfb) under KDE's
# platform theme with Breeze icons: each program's first menu in Breeze Dark
# under the default settings, in Breeze Dark in the orange scheme, and in
# Breeze's light colours under the default settings. The desktop's colours
# come from a kdeglobals in a temporary XDG_CONFIG_HOME, as KDE writes it.
#
#   bash scripts/kde-apps.sh [FOLDER]     pictures into FOLDER (docs/kde)
#   KDE_APPS="kate ark" bash scripts/kde-apps.sh     only the programs named
#
# The Qt 5 programs use the Qt 5 build's plugin ($BUILD_DIR_QT5, build-qt5),
# the Qt 6 program the Qt 6 build's ($BUILD_DIR, build); both are chosen with
# QT_STYLE_OVERRIDE=kelvmenu, as a user sets it for a whole desktop. A program
# that is not installed is skipped with a line saying so.
# Needs: xvfb, xdotool, imagemagick, dbus, plasma-integration, breeze,
# breeze-icon-theme, and the programs (kate dolphin okular konsole gwenview ark
# kcalc featherpad pcmanfm-qt qterminal keepassxc qbittorrent for Qt 5;
# linguist-qt6 qtcreator for Qt 6); not needed by the tests.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-$root/docs/kde}
build_qt5=${BUILD_DIR_QT5:-$root/build-qt5}
build_qt6=${BUILD_DIR:-$root/build}

# KDE's programs want a session bus (single instances, KIO): the run gets one of its own.
if [ -z "${KELVMENU_KDE_APPS_BUS:-}" ]; then
  KELVMENU_KDE_APPS_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

screen_size=1280x900x24
start_timeout=30
settle=1
shot_size=760x520

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "kde-apps.sh: $tool is missing" >&2; exit 1; }
done
for build in "$build_qt5" "$build_qt6"; do
  [ -f "$build/plugins/styles/libkelvmenustyle.so" ] ||
    { echo "kde-apps.sh: the style plugin is not built in $build" >&2; exit 1; }
done
mkdir -p "$folder"
# shellcheck source=lib/virtual-display.sh
source "$root/scripts/lib/virtual-display.sh"
start_virtual_display
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=kde QT_STYLE_OVERRIDE=kelvmenu
# A KDE session as Plasma starts one: Qt 6's own KDE theme (Debian has no KDE
# platform theme for Qt 6) reads kdeglobals' colours and icon theme only then.
export KDE_FULL_SESSION=true KDE_SESSION_VERSION=5 XDG_CURRENT_DESKTOP=KDE

# The settings: none (the defaults), or the orange scheme.
printf 'object KelvMenu1: TKelvMenu\n  ColorScheme = csOrange\nend\n' >"$work/orange.txt"
settings_of() { case $1 in default) echo "$work/no-settings.txt" ;; orange) echo "$work/orange.txt" ;; esac; }

# A home of its own for each colour scheme: KDE's colours, Breeze icons, Breeze under the menus.
make_home() {  # name, colour scheme file
  local home=$work/$1
  mkdir -p "$home/.config"
  {
    cat "/usr/share/color-schemes/$2.colors"
    printf '\n[General]\nColorScheme=%s\n\n[Icons]\nTheme=breeze\n\n[KDE]\nwidgetStyle=Breeze\n' "$2"
  } >"$home/.config/kdeglobals"
  # qBittorrent asks for its legal notice once, before its window.
  mkdir -p "$home/.config/qBittorrent"
  printf '[LegalNotice]\nAccepted=true\n' >"$home/.config/qBittorrent/qBittorrent.conf"
}
make_home dark BreezeDark
make_home light BreezeLight

key() { xdotool key --delay 150 "$@"; sleep "$settle"; }

# Starts COMMAND and waits for a visible window of CLASS: sets WINDOW, X, Y.
start_app() {  # class, command...
  local class=$1
  shift
  "$@" >"$work/$class.log" 2>&1 &
  app_pid=$!
  WINDOW=$(timeout "$start_timeout" xdotool search --sync --onlyvisible --class "^$class\$" | tail -n 1) || true
  [ -n "$WINDOW" ] || { echo "kde-apps.sh: no window of $class appeared" >&2; tail -5 "$work/$class.log" >&2; return 1; }
  sleep 3
  xdotool windowmove "$WINDOW" 0 0 windowsize "$WINDOW" 1000 700 2>/dev/null || true
  sleep "$settle"
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
}

# One program in one scene: its menu opened with KEYS, words each a key or click:X
# (the bar's item X pixels in), pictured as FOLDER/PROGRAM-SCENE.png.
show() {  # name, class, plugin build, scheme (dark/light), settings, keys, command...
  local name=$1 class=$2 build=$3 scheme=$4 settings=$5 keys=$6
  shift 6
  command -v "$1" >/dev/null || { echo "kde-apps.sh: $1 is not installed; skipped"; return 0; }
  HOME=$work/$scheme XDG_CONFIG_HOME=$work/$scheme/.config QT_PLUGIN_PATH=$build/plugins \
    KELVMENU_SETTINGS=$(settings_of "$settings") start_app "$class" "$@" || return 0
  key Escape
  local step
  for step in $keys; do
    if [[ $step == click:* ]]; then
      # A terminal takes the keys, and a bar without access keys has none: the
      # menu bar's item at that distance from the window's left edge is clicked.
      xdotool mousemove $((X + ${step#click:})) $((Y + 10)) click 1
      sleep "$settle"
    else
      key "$step"
    fi
  done
  import -window root -crop "$shot_size+$X+$Y" +repage "$folder/$name-$scheme-$settings.png"
  key Escape Escape Escape
  stop_app
}

# The programs: name, window class, plugin build, the keys that open a menu, the command.
programs=(
  "kate|kate|$build_qt5|alt+f|kate -n"
  "dolphin|dolphin|$build_qt5|ctrl+m alt+v|dolphin --new-window $work"
  "okular|okular|$build_qt5|alt+v|okular"
  "konsole|konsole|$build_qt5|click:40|konsole --separate"
  "gwenview|gwenview|$build_qt5|ctrl+m alt+v|gwenview"
  "ark|ark|$build_qt5|ctrl+m click:25|ark"
  "kcalc|kcalc|$build_qt5|alt+s|kcalc"
  "featherpad|FeatherPad|$build_qt5|alt+e|featherpad --standalone"
  "pcmanfm-qt|pcmanfm-qt|$build_qt5|alt+f|pcmanfm-qt --new-window $work"
  "qterminal|qterminal|$build_qt5|click:15|qterminal"
  "keepassxc|keepassxc|$build_qt5|click:290|keepassxc"
  "qbittorrent|qbittorrent|$build_qt5|alt+v|qbittorrent"
  "qtcreator-qt6|qtcreator|$build_qt6|alt+f|qtcreator -noload Welcome"
  "linguist-qt6|linguist|$build_qt6|alt+f|/usr/lib/qt6/bin/linguist"
)
for entry in "${programs[@]}"; do
  IFS='|' read -r name class build keys command <<<"$entry"
  [[ -z ${KDE_APPS:-} || " $KDE_APPS " == *" $name "* ]] || continue
  for scene in "dark default" "dark orange" "light default"; do
    read -r scheme settings <<<"$scene"
    # shellcheck disable=SC2086 # the command is words
    show "$name" "$class" "$build" "$scheme" "$settings" "$keys" $command
  done
done
echo "kde-apps.sh: pictures in $folder"
