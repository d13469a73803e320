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
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" >&2
bash "$root/scripts/build.sh" >&2
build_dir=${BUILD_DIR:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'object KelvMenu1: TKelvMenu\n  ColorScheme = csOrange\n  ShowImageShadow = True\nend\n' >"$work/settings.txt"

# The instructions the probe executes with these arguments, as callgrind counts them.
instructions() {
  env QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$build_dir/plugins" KELVMENU_SETTINGS="$work/settings.txt" \
    XDG_CONFIG_HOME="$work" XDG_RUNTIME_DIR="$work" \
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$build_dir/bench/startup_probe" "$@" \
    2>"$work/log" >/dev/null
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
}

median() {
  local counts=()
  for _ in $(seq "${RUNS:-3}"); do counts+=("$(instructions "$@")"); done
  printf '%s\n' "${counts[@]}" | sort -n | sed -n "$(((${#counts[@]} + 1) / 2))p"
}

fusion=$(median -style fusion)
kelvmenu=$(median -style kelvmenu)
awk -v f="$fusion" -v k="$kelvmenu" 'BEGIN {
  printf "start-up under Fusion:   %d instructions\n", f
  printf "start-up under kelvmenu: %d instructions\n", k
  printf "the style'\''s own start-up: %d instructions, %.1f %% of the program'\''s start-up under Fusion\n", k - f, 100 * (k - f) / f
}'
