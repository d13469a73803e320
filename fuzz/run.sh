#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs one
# target, several, or all of them, each for the given number of seconds.
#
#   bash fuzz/run.sh 60                  # every target for 60 s (the CI smoke)
#   bash fuzz/run.sh 3600 form_reader    # one target for an hour
#   FUZZ_ARGS="-fork=2" bash fuzz/run.sh 600 menu_paint
#   QT_MAJOR=5 bash fuzz/run.sh 60 style_menus   # built against Qt 5.15
#
# Each target starts from its seeds (fuzz/corpus/<target>) and from the inputs
# of past findings (fuzz/regressions/<target>); what it learns goes to a work
# corpus in the build directory, never into the repository. A finding stops the
# target and leaves the input in <build>/fuzz-work/<target>/; keep it as
# fuzz/regressions/<target>/<name> once fixed. Exits non-zero when any target
# found something.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
qt_major=${QT_MAJOR:-6}
if [ "$qt_major" = 6 ]; then build_dir=${BUILD_DIR:-$root/build-fuzzers}; else build_dir=${BUILD_DIR:-$root/build-fuzzers-qt$qt_major}; fi

args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DKELVMENU_QT_MAJOR="$qt_major")
if command -v ccache >/dev/null; then args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root/fuzz" -B "$build_dir" "${args[@]}" >/dev/null

targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in "$root"/fuzz/*_fuzz.cpp; do
    name=$(basename "$source" .cpp)
    targets+=("${name%_fuzz}")
  done
fi
cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]/%/_fuzz}"

export QT_QPA_PLATFORM=offscreen
# The allocator keeps its free pages instead of handing them back to the system
# every few seconds, large blocks get their shadow cleared by writing, and
# allocation stacks are kept short. Handing pages back flushes every core's TLB
# on a virtual machine; without it a target runs several times faster, and ASan
# still finds what it found.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}:allocator_release_to_os_interval_ms=-1:clear_shadow_mmap_threshold=16777216:malloc_context_size=5
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=()
for target in "${targets[@]}"; do
  work=$build_dir/fuzz-work/$target
  mkdir -p "$work/corpus" "$root/fuzz/corpus/$target" "$root/fuzz/regressions/$target"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024
           -print_final_stats=1 -artifact_prefix="$work/")
  if [ -f "$root/fuzz/$target.dict" ]; then options+=(-dict="$root/fuzz/$target.dict"); fi
  # A target's own libFuzzer options, one a line (fuzz/<target>.options).
  if [ -f "$root/fuzz/$target.options" ]; then mapfile -t own < "$root/fuzz/$target.options"; options+=("${own[@]}"); fi
  echo "== $target: ${seconds} s =="
  # shellcheck disable=SC2086 # FUZZ_ARGS holds several options
  if ! "$build_dir/${target}_fuzz" "${options[@]}" ${FUZZ_ARGS:-} \
      "$work/corpus" "$root/fuzz/corpus/$target" "$root/fuzz/regressions/$target" 2>"$work/log"; then
    tail -n 60 "$work/log"
    failed+=("$target")
  else
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$work/log" || true
  fi
done

if ((${#failed[@]})); then
  echo "Findings in: ${failed[*]} (inputs in $build_dir/fuzz-work/<target>/)"
  exit 1
fi
