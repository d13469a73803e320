#!/usr/bin/env bash
# Shows the kelvmenu style on Qt applications nobody here wrote: starts Qt
# Designer, Qt Linguist and Qt Assistant with -style kelvmenu on a virtual
# display (Xvfb), opens each one's File menu with the mouse, a submenu with the
# keyboard and a context menu with the mouse, and saves a picture of each.
# With QT_MAJOR=5 the programs are Qt 5 ones instead, under the Qt 5 build's
# plugin: Qt 5's Designer with -style kelvmenu, FeatherPad and qpdfview with
# QT_STYLE_OVERRIDE=kelvmenu, as a user sets it for a whole desktop.
#
#   bash scripts/qt-apps.sh [FOLDER]     pictures into FOLDER ($BUILD_DIR/qt-apps)
#   bash scripts/qt-apps.sh --check      Qt Designer only, checking pixels instead
#   bash scripts/qt-apps.sh --live       Qt Designer following kelvmenu-settings
#
# The check paints the image column in a colour of its own and then requires:
# the File menu opened with the mouse shows the image column inside a
# one-pixel frame in clBtnShadow; Alt+F opens the menu and Escape closes it.
# It exits 1 naming what failed.
#
# The live check starts Qt Designer in the orange scheme and then
# kelvmenu-settings on the same file; it picks the blue scheme by clicking its
# swatch in the scheme list, saves, and requires Designer's next File menu,
# without a restart, to show the blue scheme's image column (#8aafe5).
#
# The style plugin comes from $BUILD_DIR/plugins (build, or build-qt5 with
# QT_MAJOR=5); the settings are the orange scheme (the check: its own),
# whatever KELVMENU_SETTINGS says.
# Needs: xvfb, xdotool, imagemagick, designer-qt6, linguist-qt6, assistant-qt6;
# for Qt 5: qttools5-dev-tools (Designer), featherpad, qpdfview.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
qt_major=${QT_MAJOR:-6}
case $qt_major in
  5) build_dir=${BUILD_DIR:-$root/build-qt5} qt_bin=/usr/lib/qt5/bin ;;
  6) build_dir=${BUILD_DIR:-$root/build} qt_bin=/usr/lib/qt6/bin ;;
  *) echo "qt-apps.sh: QT_MAJOR must be 5 or 6, not '$qt_major'" >&2; exit 1 ;;
esac
check=0
live=0
if [ "${1:-}" = --check ]; then check=1; shift; fi
if [ "${1:-}" = --live ]; then check=1; live=1; shift; fi
folder=${1:-$build_dir/qt-apps}

screen_size=1280x900x24
start_timeout=30
settle=0.8
# The pictures of the menu bar's menus: the window's top-left part.
shot_width=620
shot_height=400
context_shot=360x300
# The image column's colour in the check, and the frame's: clBtnShadow is the
# palette's Dark, #9f9f9f in Fusion's own palette.
check_column=00ff00
# The image columns of the orange and the blue schemes, for the live check.
orange_column=f2a400
blue_column=8aafe5
check_frame=9f9f9f

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "qt-apps.sh: $tool is missing (see scripts/deps.sh)" >&2; exit 1; }
done
[ -f "$build_dir/plugins/styles/libkelvmenustyle.so" ] ||
  { echo "qt-apps.sh: the style plugin is not built in $build_dir" >&2; exit 1; }
mkdir -p "$folder"
# shellcheck source=lib/virtual-display.sh
source "$root/scripts/lib/virtual-display.sh"

# Where the style looks for it in the programs' home, so that the settings program shows it as ~/.config/...
settings=$work/home/.config/kelvmenu/settings.txt
mkdir -p "${settings%/*}"
if [ "$live" = 1 ]; then
  check_column=$orange_column
  printf 'object KelvMenu1: TKelvMenu\n  ColorScheme = csOrange\nend\n' >"$settings"
elif [ "$check" = 1 ]; then
  printf 'object KelvMenu1: TKelvMenu\n  ImageBackColor = $00%s\nend\n' "$check_column" >"$settings"
else
  printf 'object KelvMenu1: TKelvMenu\n  ColorScheme = csOrange\nend\n' >"$settings"
fi

export QT_QPA_PLATFORM=xcb QT_PLUGIN_PATH=$build_dir/plugins KELVMENU_SETTINGS=$settings
# The applications keep their settings and help collections out of the user's home.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"

key() { xdotool key --delay 150 "$@"; sleep "$settle"; }
close_menus() { key Escape Escape Escape; }

# Starts an application and waits for its main window: sets X, Y, WIDTH, HEIGHT.
start_app() { start_app_named "$1" "$qt_bin/$1 -style kelvmenu" "$2"; }

# The same for COMMAND, a program with its arguments.
start_app_named() {
  local program=$1 command=$2 title=$3
  $command >"$work/$program.log" 2>&1 &
  app_pid=$!
  window=$(timeout "$start_timeout" xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1) || true
  [ -n "$window" ] || { echo "qt-apps.sh: the window of $program did not appear" >&2; cat "$work/$program.log" >&2; exit 1; }
  sleep "$settle"
  if [ -n "${window_size:-}" ]; then
    xdotool windowsize "$window" ${window_size/x/ }
    sleep "$settle"
  fi
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
}

# Qt Designer greets with its New Form dialog, shortly after its main window.
close_new_form_dialog() {
  local dialog
  dialog=$(timeout "$start_timeout" xdotool search --sync --onlyvisible --name "^New Form" | head -n 1) || true
  [ -n "$dialog" ] || return 0
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  key Escape
  xdotool windowfocus --sync "$window" 2>/dev/null || true
}

# Saves the screen's area WIDTHxHEIGHT+LEFT+TOP as FOLDER/NAME.png.
shot() {
  sleep "$settle"
  import -window root -crop "$2" +repage "$folder/$1.png"
}

# The colour of one pixel of the screen, as rrggbb.
pixel() {
  import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tr A-F a-f
}

# File opens from the first item of the menu bar, at the window's top-left.
open_file_menu() { xdotool mousemove $((X + 15)) $((Y + 10)) click 1; sleep "$settle"; }

# One application, started by COMMAND: its File menu, a submenu reached by
# the keys given, and the context menu at a point of its window.
show_app() {
  local name=$1 command=$2 title=$3 context_x=$4 context_y=$5
  shift 5
  start_app_named "$name" "$command" "$title"
  [[ $command != */designer* ]] || close_new_form_dialog
  local width=$((WIDTH < shot_width ? WIDTH : shot_width))
  open_file_menu
  shot "$name-file" "${width}x$shot_height+$X+$Y"
  close_menus
  key "$@"
  shot "$name-submenu" "${width}x$shot_height+$X+$Y"
  close_menus
  xdotool mousemove $((X + context_x)) $((Y + context_y)) click 3
  shot "$name-context" "$context_shot+$((X + context_x - 30))+$((Y + context_y - 30))"
  close_menus
  stop_app
}

fail() { echo "qt-apps.sh: Qt Designer: $*" >&2; exit 1; }

# The first column of the image column on a row of the File menu that no
# selection covers (Save, its fifth item), or nothing.
column_start() {
  local y=$((Y + 120))
  import -window root -crop "40x1+$X+$y" +repage -depth 8 txt:- |
    awk -v want="#$check_column" -v left="$X" 'tolower($3) == want { split($1, at, ","); print left + at[1]; exit }'
}

check_designer() {
  start_app designer "Qt Designer"
  close_new_form_dialog
  open_file_menu
  local left
  left=$(column_start)
  [ -n "$left" ] || fail "the File menu opened with the mouse shows no image column in #$check_column"
  local frame
  frame=$(pixel $((left - 1)) $((Y + 120)))
  [ "$frame" = "$check_frame" ] || fail "the menu's frame is #$frame, not clBtnShadow #$check_frame"
  key Escape Escape
  [ -z "$(column_start)" ] || fail "Escape left the File menu open"
  key alt+f
  [ -n "$(column_start)" ] || fail "Alt+F did not open the File menu"
  key Escape Escape
  [ -z "$(column_start)" ] || fail "Escape did not close the File menu opened with Alt+F"
  stop_app
  echo "Qt Designer: image column, frame, and keyboard opening and closing as expected"
}

# The first point of the screen's area WIDTHxHEIGHT+LEFT+TOP, row by row, in colour $3: "x y", or nothing.
find_colour() {
  import -window root -crop "$1" +repage -depth 8 txt:- |
    awk -v want="#$2" -v area="$1" '!found && tolower($3) == want {
      split(area, at, "+"); split($1, p, "[,:]"); print at[2] + p[1], at[3] + p[2]; found = 1 }'
}

check_live() {
  start_app designer "Qt Designer"
  local designer=$window designer_pid=$app_pid designer_x=$X designer_y=$Y
  close_new_form_dialog
  open_file_menu
  [ -n "$(column_start)" ] || fail "the File menu shows no image column in the orange scheme's #$check_column"
  close_menus
  start_app_named kelvmenu-settings "$build_dir/settings/kelvmenu-settings" "Menu settings"
  local editor=$window
  # The scheme list shows the orange swatch first, above the colours it sets.
  local swatch
  swatch=$(find_colour "400x200+$X+$Y" "$orange_column")
  [ -n "$swatch" ] || fail "kelvmenu-settings shows no orange scheme swatch"
  xdotool mousemove ${swatch% *} ${swatch#* } click 1
  sleep "$settle"
  swatch=$(find_colour "${screen_size%x*}+0+0" "$blue_column")
  [ -n "$swatch" ] || { sleep "$settle"; swatch=$(find_colour "${screen_size%x*}+0+0" "$blue_column"); }
  [ -n "$swatch" ] || fail "the scheme list shows no blue swatch"
  xdotool mousemove ${swatch% *} ${swatch#* } click 1
  sleep "$settle"
  key alt+s
  grep -q csBlue "$settings" || fail "kelvmenu-settings did not save the blue scheme: $(cat "$settings")"
  xdotool windowunmap "$editor"
  stop_app
  window=$designer app_pid=$designer_pid X=$designer_x Y=$designer_y
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  check_column=$blue_column
  # Designer reads the file from its event loop, which may lag on a busy machine.
  local try followed=""
  for try in 1 2 3 4 5; do
    open_file_menu
    followed=$(column_start)
    close_menus
    [ -z "$followed" ] || break
  done
  [ -n "$followed" ] || fail "the next File menu does not show the blue scheme's image column #$check_column"
  stop_app
  echo "Qt Designer: the File menu follows the scheme saved by kelvmenu-settings, with no restart"
}

# kelvmenu-settings in the orange scheme: its whole window, then its gallery
# (the Themes tab at this point of the window) with the dark Midnight theme picked.
settings_themes_tab_x=120 settings_themes_tab_y=52 settings_midnight_x=320 settings_midnight_y=178
show_settings_program() {
  XDG_DATA_DIRS=$work/share
  mkdir -p "$XDG_DATA_DIRS/kelvmenu"
  ln -sfn "$root/settings/themes" "$XDG_DATA_DIRS/kelvmenu/themes"
  export XDG_DATA_DIRS
  start_app_named kelvmenu-settings "$build_dir/settings/kelvmenu-settings" "Menu settings"
  shot settings-program "${WIDTH}x$HEIGHT+$X+$Y"
  xdotool mousemove $((X + settings_themes_tab_x)) $((Y + settings_themes_tab_y)) click 1
  sleep "$settle"
  xdotool mousemove $((X + settings_midnight_x)) $((Y + settings_midnight_y)) click 1
  sleep "$settle"
  shot settings-themes "${WIDTH}x$HEIGHT+$X+$Y"
  stop_app
}

# qt6ct, Qt's own settings tool, with kelvmenu chosen and its list of styles open.
# The list is the Appearance page's first control, at this point of the window.
qt6ct_style_list_x=120
qt6ct_style_list_y=59
show_qt6ct() {
  command -v qt6ct >/dev/null || { echo "qt-apps.sh: qt6ct is missing (see scripts/deps.sh)" >&2; exit 1; }
  mkdir -p "$XDG_CONFIG_HOME/qt6ct"
  printf '[Appearance]\nstyle=kelvmenu\n' >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
  # As qt6ct asks to be set up: the platform theme is its own, or it shows a warning banner.
  start_app_named qt6ct "env QT_QPA_PLATFORMTHEME=qt6ct qt6ct" "Qt6 Configuration Tool"
  sleep "$settle"
  xdotool mousemove $((X + qt6ct_style_list_x)) $((Y + qt6ct_style_list_y)) click 1
  shot qt6ct-style "${WIDTH}x$HEIGHT+$X+$Y"
  close_menus
  stop_app
}

start_virtual_display
if [ "$live" = 1 ]; then
  check_live
  exit 0
fi
if [ "$check" = 1 ]; then
  check_designer
  exit 0
fi
# With no document open, FeatherPad's File > Recently Modified is its third
# item, and qpdfview's View > Tool bars the first that is enabled, far down
# its View menu. FeatherPad and qpdfview open smaller than Designer: each
# window is made 800 x 640 and the pictures as tall, so that their long menus
# show. The context menus are the text's and the tool bars'.
if [ "$qt_major" = 5 ]; then
  window_size=800x640 shot_height=640 context_shot=360x400
  show_app qt5-designer "$qt_bin/designer -style kelvmenu" "Qt Designer" 460 91 alt+f Down Down Right
  show_app qt5-featherpad "env QT_STYLE_OVERRIDE=kelvmenu featherpad" "Untitled" 200 110 alt+f Down Down Right
  show_app qt5-qpdfview "env QT_STYLE_OVERRIDE=kelvmenu qpdfview" "qpdfview" 520 40 alt+v Right
  echo "$folder"
  exit 0
fi
# Each submenu: Designer's File > Recent Forms, Linguist's File > Recently
# Opened Files, Assistant's View > Toolbars (the last item: Up wraps round).
show_app designer "$qt_bin/designer -style kelvmenu" "Qt Designer" 460 91 alt+f Down Down Right
show_app linguist "$qt_bin/linguist -style kelvmenu" "Qt Linguist" 300 70 alt+f Down Down Right
show_app assistant "$qt_bin/assistant -style kelvmenu" "Qt Assistant" 30 96 alt+v Up Right
show_settings_program
show_qt6ct
echo "$folder"
