#!/usr/bin/env bash
# Builds the Debian packages into OUTDIR: kelvmenu-style-qt6 and kelvmenu-tools from the Qt 6 build
# (BUILD_DIR, default build), kelvmenu-style-qt5 from the Qt 5 build (BUILD_DIR_QT5, default
# build-qt5). Both folders are reused when present and set to RelWithDebInfo; whatever their
# install prefix, the packages install below /usr.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
(($# == 1)) || { echo "usage: $0 OUTDIR" >&2; exit 2; }
mkdir -p "$1"
out=$(cd "$1" && pwd)
bash "$root/scripts/deps.sh"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

package() {  # build folder, Qt major version
  local args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVMENU_QT_MAJOR="$2")
  [ -f "$1/CMakeCache.txt" ] || args+=(-G Ninja)
  if command -v ccache >/dev/null; then args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S "$root" -B "$1" "${args[@]}" >/dev/null
  cmake --build "$1" -j "$(nproc)"
  (cd "$1" && cpack -B "$stage/qt$2" >/dev/null)
  mv "$stage/qt$2"/*.deb "$out/"
}
package "${BUILD_DIR:-$root/build}" 6
package "${BUILD_DIR_QT5:-$root/build-qt5}" 5
ls "$out"/kelvmenu-*.deb
