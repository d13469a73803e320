#!/usr/bin/env bash
# Shows the menus' shadows as a compositor that speaks KWin's shadow protocol
# draws them: runs kwin_x11 on a virtual display (Xvfb, OpenGL through Mesa's
# software renderer), then opens menus of the demonstration program, of Qt 6's
# Qt Designer under the Qt 6 build's style plugin and of FeatherPad (a Qt 5
# program) under the Qt 5 build's, and saves a picture of each with its shadow.
#
#   bash scripts/compositor-shadows.sh [FOLDER]     pictures into FOLDER ($BUILD_DIR/shadows)
#
# Needs both builds (build, build-qt5; BUILD_DIR and BUILD_DIR_QT5 name others),
# and kwin-x11, xvfb, xdotool, imagemagick, designer-qt6 and featherpad. Not part
# of the suite: KWin takes long to start and its placement of windows varies.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
build_dir_qt5=${BUILD_DIR_QT5:-$root/build-qt5}
folder=${1:-$build_dir/shadows}

screen_size=1024x768x24
start_timeout=30
settle=1
# The picture round an open menu: from the window's top-left corner, large
# enough for a drop-down with its shadow.
shot_size=420x460

for tool in Xvfb kwin_x11 dbus-run-session xdotool import; do
  command -v "$tool" >/dev/null ||
    { echo "compositor-shadows.sh: $tool is missing (apt-get install kwin-x11 xvfb xdotool imagemagick)" >&2; exit 1; }
done
for plugin in "$build_dir" "$build_dir_qt5"; do
  [ -f "$plugin/plugins/styles/libkelvmenustyle.so" ] ||
    { echo "compositor-shadows.sh: the style plugin is not built in $plugin" >&2; exit 1; }
done
mkdir -p "$folder"
# KWin, the programs and the style keep their settings out of the user's home.
source "$root/scripts/lib/scratch-session.sh"
export KELVMENU_SETTINGS=$work/settings.txt
printf 'object KelvMenu1: TKelvMenu\n  ColorScheme = csOrange\nend\n' >"$KELVMENU_SETTINGS"
export QT_QPA_PLATFORM=xcb

start_compositor() {
  local fifo=$work/displayfd display_number
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "$screen_size" +extension GLX -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  pids+=($!)
  read -r -t "$start_timeout" display_number <"$fifo"
  export DISPLAY=":$display_number"
  # OpenGL 2 compositing on Mesa's software renderer: a virtual display has no GPU.
  LIBGL_ALWAYS_SOFTWARE=1 KWIN_COMPOSE=O2 dbus-run-session kwin_x11 >"$work/kwin.log" 2>&1 &
  pids+=($!)
  local waited
  for waited in $(seq "$start_timeout"); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "compositor-shadows.sh: kwin_x11 did not start" >&2; cat "$work/kwin.log" >&2; exit 1; }
  sleep "$settle"
}

key() { xdotool key --delay 200 "$@"; sleep "$settle"; }

# Starts COMMAND (with the environment given before it) and waits for its window,
# whose title matches the pattern TITLE: sets X, Y of its top-left corner.
start_app() {
  local title=$1
  shift
  env "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
  pids+=("$app_pid")
  window=$(timeout "$start_timeout" xdotool search --sync --onlyvisible --name "$title" | head -n 1) || true
  [ -n "$window" ] || { echo "compositor-shadows.sh: \"$title\" did not appear" >&2; cat "$work/app.log" >&2; exit 1; }
  # KWin places windows by itself: each goes to the same place, so the pictures frame alike.
  xdotool windowmove --sync "$window" 40 40 2>/dev/null || true
  sleep "$settle"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool windowactivate --sync "$window" 2>/dev/null || true
}

stop_app() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
}

shot() { sleep "$settle"; import -window root -crop "$shot_size+$((X - 10))+$((Y - 10))" +repage "$folder/$1.png"; }

# The File menu (the bar's first item), opened with the mouse.
show_file_menu() {
  xdotool mousemove $((X + 15)) $((Y + 10)) click 1
  shot "$1"
  key Escape Escape Escape
}

start_compositor
start_app "^KelvMenu v3.0.1 Demo\$" "$build_dir/demo/Project1"
show_file_menu shadow-demo
stop_app
start_app "^Qt Designer\$" QT_PLUGIN_PATH="$build_dir/plugins" /usr/lib/qt6/bin/designer -style kelvmenu
dialog=$(timeout "$start_timeout" xdotool search --sync --onlyvisible --name "^New Form" | head -n 1) || true
[ -z "$dialog" ] || { xdotool windowactivate --sync "$dialog" 2>/dev/null || true; key Escape; }
xdotool windowactivate --sync "$window" 2>/dev/null || true
show_file_menu shadow-qt6-designer
stop_app
start_app "^Untitled" QT_PLUGIN_PATH="$build_dir_qt5/plugins" QT_STYLE_OVERRIDE=kelvmenu featherpad
show_file_menu shadow-qt5-featherpad
stop_app
echo "$folder"
