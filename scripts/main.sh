#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: the demonstration
# program. Without a display it runs on a virtual one and opens its menus as a
# person would, saving a screenshot of each; the menu preview renderer also
# draws the sample form's File menu.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh"

preview="$build_dir/sample_menu.png"
"$build_dir/tools/kelvmenu-preview" "$root/tools/samples/sample_menu.txt" \
  --menu MainMenu1 --item File1 --select Open1 --out "$preview" >/dev/null
echo "Menu preview: $preview"

if [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ]; then
  exec "$build_dir/demo/Project1"
fi
BUILD_DIR=$build_dir bash "$root/scripts/screenshots.sh"
