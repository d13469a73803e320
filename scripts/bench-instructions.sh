#!/usr/bin/env bash
# One benchmark against its baseline in instructions rather than time, for a
# machine too busy for times to mean much: each runs under valgrind's
# callgrind, and what one run of the benchmark's loop costs is the
# instructions spent in the functions that loop calls once per run (CALLS, a
# pattern of function names) divided by how often they were called.
#   bash scripts/bench-instructions.sh PROGRAM BENCHMARK BASELINE CALLS
# for example
#   bash scripts/bench-instructions.sh qtstyle_bench BM_KelvMenuStyleFirstOpen BM_FusionFirstOpen 'QMenu::popup|QWidget::render'
# BUILD_DIR chooses the build (default build). Of each function in CALLS, the
# calls from the caller that spends the most in it count: the loop's. A
# benchmark's setup inside it (a menu popped up once before painting it) is
# left out where it calls CALLS from elsewhere, and so is a warm-up the
# benchmark runs before it (callgrind counts the calls of a function it does
# not collect in too, so a warm-up must reach CALLS through callers of its own).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh" >&2
build_dir=${BUILD_DIR:-$root/build}
program=$build_dir/bench/$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instructions per call of Calls made from the benchmark Name (a name such as BM_FusionDropDown/150).
per_call() {
  local name=$1 calls=$2 function=${1%%/*}
  QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --toggle-collect="*$function(*" \
    --callgrind-out-file="$work/$function.out" "$program" --benchmark_filter="^$name\$" --benchmark_min_time=1 \
    >/dev/null 2>&1
  callgrind_annotate --inclusive=yes --tree=calling "$work/$function.out" |
    { grep -E "=> .*($calls)\(" || true; } |
    sed -E 's/^ *([0-9,]+) .*=> ([^(]*)\(.*\(([0-9,]+)x\).*/\1 \3 \2/' | tr -d , |
    awk '$1 > cost[$3] { cost[$3] = $1; count[$3] = $2 }
         END { for (f in cost) { total += cost[f]; if (count[f] > calls) calls = count[f] }
               if (calls) printf "%.0f", total / calls }'
}

benchmark=$(per_call "$2" "$4")
baseline=$(per_call "$3" "$4")
awk -v b="$benchmark" -v r="$baseline" -v bn="$2" -v rn="$3" 'BEGIN {
  printf "%s: %.0f instructions per run\n%s: %.0f instructions per run\nratio %.2f\n", bn, b, rn, r, b / r }'
