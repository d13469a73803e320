#!/usr/bin/env bash
# Pictures of KDE's Application Style page with the style in its list and
# chosen (kcmshell5 kcm_style on a virtual display), and of the dialog that
# the style's Configure button opens.
#
#   bash scripts/kde-style-page.sh [FOLDER]     pictures into FOLDER (docs)
#
# Needs the Qt 5 build (build-qt5; BUILD_DIR_QT5 names another), and
# kde-cli-tools, plasma-workspace, xvfb, xdotool and imagemagick. Not part of
# the suite: the page takes long to start and lays itself out as it likes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR_QT5:-$root/build-qt5}
folder=${1:-$root/docs}
screen_size=1600x1000x24
start_timeout=60
settle=3

for tool in Xvfb kcmshell5 xdotool import; do
  command -v "$tool" >/dev/null || {
    echo "kde-style-page.sh: $tool is missing" \
         "(apt-get install --no-install-recommends kde-cli-tools plasma-workspace xvfb xdotool imagemagick)" >&2
    exit 1
  }
done
for plugin in styles/libkelvmenustyle.so kstyle_config/kelvmenustyleconfig.so; do
  [ -f "$build_dir/plugins/$plugin" ] || { echo "kde-style-page.sh: $build_dir/plugins/$plugin is not built" >&2; exit 1; }
done
mkdir -p "$folder"
# The page, the style and KDE keep their settings out of the user's home; the
# style is the chosen one, and the page finds it and its description in the build.
source "$root/scripts/lib/scratch-session.sh"
mkdir -p "$XDG_CONFIG_HOME/kelvmenu" "$work/share/kstyle/themes"
cp "$root/kstyleconfig/kelvmenu.themerc" "$work/share/kstyle/themes/"
export XDG_DATA_DIRS=$work/share:/usr/local/share:/usr/share
export QT_PLUGIN_PATH=$build_dir/plugins QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=kde
printf '[KDE]\nwidgetStyle=kelvmenu\n' >"$XDG_CONFIG_HOME/kdeglobals"
printf 'object KelvMenu1: TKelvMenu\n  ColorScheme = csBlue\nend\n' >"$XDG_CONFIG_HOME/kelvmenu/settings.txt"

fifo=$work/displayfd
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "$screen_size" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
pids+=($!)
read -r -t "$start_timeout" display_number <"$fifo"
export DISPLAY=":$display_number"

dbus-run-session kcmshell5 kcm_style >"$work/kcmshell.log" 2>&1 &
pids+=($!)
window=
for _ in $(seq "$start_timeout"); do
  window=$(xdotool search --onlyvisible --name 'Application Style' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 1
done
[ -n "$window" ] || { echo "kde-style-page.sh: the page did not open" >&2; cat "$work/kcmshell.log" >&2; exit 1; }
xdotool windowmove "$window" 0 0 windowsize "$window" 1000 700
sleep "$settle"
import -window "$window" "$folder/kde-style-page.png"
echo "$folder/kde-style-page.png"

# The chosen style's Configure button, at the corner of its picture in the page's grid
# (CONFIGURE_AT=X,Y in the window gives another place), opens the style's own dialog.
place=${CONFIGURE_AT:-409,495}
xdotool mousemove --window "$window" "${place%,*}" "${place#*,}" click 1
dialog=
for _ in $(seq "$start_timeout"); do
  dialog=$(xdotool search --onlyvisible --name 'KelvMenu' 2>/dev/null | head -1 || true)
  [ -n "$dialog" ] && break
  sleep 1
done
[ -n "$dialog" ] || { echo "kde-style-page.sh: Configure opened no dialog" >&2; cat "$work/kcmshell.log" >&2; exit 1; }
xdotool windowmove "$dialog" 0 0 windowsize "$dialog" 1560 820
sleep "$settle"
import -window "$dialog" "$folder/kde-style-configure.png"
echo "$folder/kde-style-configure.png"
