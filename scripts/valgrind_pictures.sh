#!/usr/bin/env bash
# Runs the menu preview renderer under valgrind over the form reader's picture
# findings (fuzz/regressions/form_reader/picture_*.txt). Each must be drawn
# (exit 0) or refused (exit 2) without valgrind finding a memory error, such as
# a pixel computed from memory that was never written. Uses the build in
# BUILD_DIR (default build); takes a few minutes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

memory_error=99
failed=()
for input in "$root"/fuzz/regressions/form_reader/picture_*.txt; do
  status=0
  valgrind -q --error-exitcode=$memory_error --leak-check=no "$build_dir/tools/kelvmenu-preview" "$input" \
    --menu Menu --out "$work/picture.png" >/dev/null 2>"$work/log" || status=$?
  if [ "$status" != 0 ] && [ "$status" != 2 ]; then
    cat "$work/log"
    failed+=("$(basename "$input") (exit $status)")
  fi
done

if ((${#failed[@]})); then
  printf 'Memory errors in: %s\n' "${failed[@]}"
  exit 1
fi
echo "valgrind: no memory errors in the preview over the picture findings"
