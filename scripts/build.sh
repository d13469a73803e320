#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default build). SANITIZE=1 builds with ASan and UBSan;
# QT_MAJOR=5 builds against Qt 5.15 instead of Qt 6.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
args=(-G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DKELVMENU_QT_MAJOR=${QT_MAJOR:-6})
if [ "${SANITIZE:-0}" = 1 ]; then args+=(-DKELVMENU_SANITIZE=ON); fi
if command -v ccache >/dev/null; then args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$build_dir" "${args[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
