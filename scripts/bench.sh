#!/usr/bin/env bash
# Installs what is missing, builds, runs every benchmark program in bench/ and
# prints one table: each benchmark's time as a multiple of its baseline's,
# both measured in the same run, the medians of REPETITIONS runs (default 3).
# When the other Qt's build is there too (build and build-qt5 side by side),
# it is brought up to date and measured as well, and each build gets its own
# table. Arguments go to every program (for example --benchmark_filter=Shadow).
# Each program's own report goes to standard error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" >&2
bash "$root/scripts/build.sh" >&2
build_dir=${BUILD_DIR:-$root/build}
export QT_QPA_PLATFORM=offscreen

# The Qt major version a configured build folder was made for.
qt_major_of() { sed -n 's/^KELVMENU_QT_MAJOR:[A-Z]*=//p' "$1/CMakeCache.txt"; }

builds=("$build_dir")
for other in "$root/build" "$root/build-qt5"; do
  if [ -f "$other/CMakeCache.txt" ] && [ "$(cd "$other" && pwd)" != "$(cd "$build_dir" && pwd)" ]; then
    BUILD_DIR=$other QT_MAJOR=$(qt_major_of "$other") bash "$root/scripts/build.sh" >&2
    builds+=("$other")
  fi
done

rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
# Runs every benchmark program of a build folder and gathers its ratio rows into $rows.
measure() {
  : >"$rows"
  for program in "$1"/bench/*_bench; do
    echo "== $(basename "$program") (Qt $(qt_major_of "$1"))" >&2
    # The ratio table follows the line that heads it (see bench/RatioReporter.h).
    "$program" --benchmark_repetitions="${REPETITIONS:-3}" "${@:2}" | tee /dev/stderr |
      awk -v program="$(basename "$program")" '
        /^benchmark +baseline +ratio$/ { table = 1; next }
        table && NF >= 3 { printf "%-16s %s\n", program, $0 }' >>"$rows"
  done
}

for build in "${builds[@]}"; do
  measure "$build" "$@"
  echo
  echo "Qt $(qt_major_of "$build") ($build): ratios against a baseline measured in the same run, medians of ${REPETITIONS:-3} ($(nproc) cores, $(uname -m));"
  echo "absolute times vary with the machine and its load, the ratios far less."
  printf '%-16s %-48s %-32s %10s\n' program benchmark baseline ratio
  cat "$rows"
done
