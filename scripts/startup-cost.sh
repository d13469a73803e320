#!/usr/bin/env bash
# What the kelvmenu style adds to a small program's start-up, in instructions:
# bench/startup/startup_probe (a window with a menu bar, shown, and ended once
# the bar has been painted) runs under valgrind's callgrind, which counts the instructions a
# program executes, once over Fusion and once under the kelvmenu style (over
# Fusion, with a settings file to read); the difference is the style's own
# start-up: its plugin loaded, its settings read and followed, its fonts and
# its painting of the bar. Each count is the median of RUNS runs (default 3;
# the counts barely vary). BUILD_DIR and QT_MAJOR choose the build as for
# scripts/build.sh. Prints both counts and the difference as a share of the
# program's start-up under Fusion.
# The probe starts as a desktop program does, on an X display (a virtual one,
# Xvfb, of its own) in a session with a message bus; PLATFORM=offscreen runs it on Qt's headless platform
# instead, where a program's start-up is smaller and its default font one
# that is not installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" >&2
bash "$root/scripts/build.sh" >&2
build_dir=${BUILD_DIR:-$root/build}
platform=${PLATFORM:-xcb}
screen_size=1366x768x24
start_timeout=20
# shellcheck source=lib/virtual-display.sh
source "$root/scripts/lib/virtual-display.sh"
session=()
if [ "$platform" = xcb ]; then
  start_virtual_display
  # A desktop session has a message bus; without one Qt would start one of its own.
  session=(dbus-run-session --)
fi
printf 'object KelvMenu1: TKelvMenu\n  ColorScheme = csOrange\n  ShowImageShadow = True\nend\n' >"$work/settings.txt"

# The instructions the probe executes with these arguments, as callgrind counts them
# (its own process's: a child it forks before running another program is counted apart).
instructions() {
  env QT_QPA_PLATFORM="$platform" QT_PLUGIN_PATH="$build_dir/plugins" KELVMENU_SETTINGS="$work/settings.txt" \
    XDG_CONFIG_HOME="$work" XDG_RUNTIME_DIR="$work" \
    "${session[@]}" valgrind --tool=callgrind --callgrind-out-file="$work/out.%p" "$build_dir/bench/startup_probe" "$@" \
    2>"$work/log" >/dev/null
  local pid
  pid=$(sed -n 's/^==\([0-9]*\)== Callgrind,.*/\1/p' "$work/log" | head -n 1)
  sed -n "s/^==$pid== Collected : \([0-9]*\).*/\1/p" "$work/log"
}

median() {
  local counts=()
  for _ in $(seq "${RUNS:-3}"); do counts+=("$(instructions "$@")"); done
  printf '%s\n' "${counts[@]}" | sort -n | sed -n "$(((${#counts[@]} + 1) / 2))p"
}

fusion=$(median -style fusion)
kelvmenu=$(median -style kelvmenu)
awk -v f="$fusion" -v k="$kelvmenu" -v p="$platform" 'BEGIN {
  printf "on the %s platform\n", p
  printf "start-up under Fusion:   %d instructions\n", f
  printf "start-up under kelvmenu: %d instructions\n", k
  printf "the style'\''s own start-up: %d instructions, %.1f %% of the program'\''s start-up under Fusion\n", k - f, 100 * (k - f) / f
}'
