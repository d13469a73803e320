#!/usr/bin/env bash
# Starts the demonstration program, opens its menus one after another the way
# a person would (mouse and keyboard through xdotool), saves a picture of the
# screen with each open menu, and prints the folder that holds the pictures.
#
#   [SCALE=R] bash scripts/screenshots.sh [FOLDER]
#
# FOLDER defaults to $BUILD_DIR/screenshots (BUILD_DIR defaults to build/). The
# program is $BUILD_DIR/demo/Project1 unless PROJECT1 names another. Without a
# display (DISPLAY unset) the program runs on a virtual one (Xvfb), as large as
# the program needs at its scale. SCALE runs the program at that device pixel
# ratio (QT_SCALE_FACTOR, 1 by default), as on a high-density screen; the
# pictures then end in -Rx (menu-file-2x.png).
# Needs: xvfb, xdotool, imagemagick.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
program=${PROJECT1:-$build_dir/demo/Project1}
folder=${1:-$build_dir/screenshots}

window_title="KelvMenu v3.0.1 Demo"
scale=${SCALE:-1}
awk -v s="$scale" 'BEGIN { exit !(s + 0 >= 1 && s + 0 <= 8) }' ||
  { echo "screenshots.sh: SCALE must be a number from 1 to 8, not $scale" >&2; exit 1; }
# A length of the program's logical pixels on the screen, rounded as Qt rounds it.
on_screen() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }
scale_suffix=""
[ "$(on_screen 1000)" = 1000 ] || scale_suffix="-${scale}x"
screen_size="$(on_screen 1024)x$(on_screen 768)x24"
# How long the program and the menus get to appear and paint.
start_timeout=20
settle=0.6
# A point of the window's background, from its bottom-right corner: no control lies there.
background_from_right=40
background_from_bottom=30
backdrop="#6e7681"
margin=8

for tool in xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "screenshots.sh: $tool is missing (see scripts/deps.sh)" >&2; exit 1; }
done
[ -x "$program" ] || { echo "screenshots.sh: $program is not built" >&2; exit 1; }
mkdir -p "$folder"

xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

start_virtual_display() {
  command -v Xvfb >/dev/null || { echo "screenshots.sh: Xvfb is missing (see scripts/deps.sh)" >&2; exit 1; }
  local fifo display_number
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  # -displayfd: Xvfb picks a free display and writes its number once it accepts clients.
  Xvfb -displayfd 3 -screen 0 "$screen_size" -br -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t "$start_timeout" display_number <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$display_number"
}

[ -n "${DISPLAY:-}" ] || start_virtual_display

QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$program" >/dev/null 2>&1 &
program_pid=$!

window=$(timeout "$start_timeout" xdotool search --sync --onlyvisible --name "^$window_title\$" | head -n 1) || true
[ -n "$window" ] || { echo "screenshots.sh: the window of $program did not appear" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep "$settle"

# The File item is the first on the menu bar, at the window's top-left.
file_x=$((X + $(on_screen 15)))
file_y=$((Y + $(on_screen 8)))
background_x=$((X + WIDTH - $(on_screen "$background_from_right")))
background_y=$((Y + HEIGHT - $(on_screen "$background_from_bottom")))

shot() {
  local name=$1$scale_suffix
  local full=$folder/.$name.full.png
  sleep "$settle"
  import -window root "$full"
  if [ -n "$xvfb_pid" ]; then
    # The virtual screen around the window and its menus is empty: it becomes a
    # light backdrop, cut down to a margin round them.
    convert "$full" -fill "$backdrop" -draw "color 0,0 floodfill" -trim +repage \
      -bordercolor "$backdrop" -border "$(on_screen "$margin")" "$folder/$name.png"
    rm -f "$full"
  else
    mv "$full" "$folder/$name.png"
  fi
}
key() { xdotool key --delay 120 "$@"; sleep 0.2; }
close_menus() { key Escape Escape Escape; }

# Every menu in one layout. SUFFIX names the pictures; BAR_X is where the File
# item of the bar is; OPEN opens a submenu and NEXT goes to the next bar item
# (Right and Right in left-to-right menus, Left and Left when mirrored).
menu_shots() {
  local suffix=$1 bar_x=$2 open=$3 next=$4
  # File, with "Open..." highlighted to show the selection frame.
  xdotool mousemove "$bar_x" "$file_y" click 1
  key Down Down
  shot "menu-file$suffix"

  # File > Reopen: the large image column and the two-line promotional items.
  key Down "$open"
  shot "menu-file-reopen$suffix"
  close_menus

  # Help: from File, the next item of the bar.
  xdotool mousemove "$bar_x" "$file_y" click 1
  key "$next" Down
  shot "menu-help$suffix"
  close_menus

  # The popup menu, opened on the window's background, then its File submenu with 24 x 24 images.
  xdotool mousemove "$background_x" "$background_y" click 3
  sleep "$settle"
  shot "menu-popup$suffix"
  key Down "$open"
  shot "menu-popup-file$suffix"
  close_menus
}

menu_shots "" "$file_x" Right Right

# File > RightToLeft (Up from no item wraps to Exit, the last; the separator above it is passed)
# mirrors the menus: the File item moves to the window's top-right.
xdotool mousemove "$file_x" "$file_y" click 1
key Up Up Return
sleep "$settle"
menu_shots "-rtl" "$((X + WIDTH - $(on_screen 15)))" Left Left

echo "$folder"
