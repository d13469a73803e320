#!/usr/bin/env bash
# Installs what is missing, builds, runs every benchmark program in bench/ and
# prints one table: each benchmark's time as a multiple of its baseline's,
# both measured in the same run, the medians of REPETITIONS runs (default 3).
# Arguments go to every program (for example --benchmark_filter=Shadow). Each
# program's own report goes to standard error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" >&2
bash "$root/scripts/build.sh" >&2
build_dir=${BUILD_DIR:-$root/build}
export QT_QPA_PLATFORM=offscreen

rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
for program in "$build_dir"/bench/*_bench; do
  echo "== $(basename "$program")" >&2
  # The ratio table follows the line that heads it (see bench/RatioReporter.h).
  "$program" --benchmark_repetitions="${REPETITIONS:-3}" "$@" | tee /dev/stderr |
    awk -v program="$(basename "$program")" '
      /^benchmark +baseline +ratio$/ { table = 1; next }
      table && NF >= 3 { printf "%-16s %s\n", program, $0 }' >>"$rows"
done

echo
echo "Ratios against a baseline measured in the same run, medians of ${REPETITIONS:-3} ($(nproc) cores, $(uname -m));"
echo "absolute times vary with the machine and its load, the ratios far less."
printf '%-16s %-48s %-32s %10s\n' program benchmark baseline ratio
cat "$rows"
