#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build ccache pkg-config python3
  dpkg-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  qtbase5-dev qtbase5-dev-tools libkf5windowsystem-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-wine fonts-urw-base35 xvfb xdotool x11-apps imagemagick
  clang libclang-rt-14-dev valgrind
  designer-qt6 linguist-qt6 assistant-qt6 libqt6sql6-sqlite qt6ct
  qttools5-dev-tools featherpad qpdfview
  qt6-translations-l10n qttranslations5-l10n qt6-base-private-dev qtbase5-private-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
