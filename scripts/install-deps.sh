#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running, testing and packaging Elvane need.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-tools-dev-tools qt6-svg-dev libqt6svg6
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-shapes
  qml6-module-qtquick-dialogs qml6-module-qttest
  qt6-qpa-plugins libgl-dev libgl1-mesa-dri
  qcoro-qt6-dev nlohmann-json3-dev libcpp-httplib-dev libssl-dev openssl libfontconfig-dev
  fonts-noto-core fonts-noto-ui-core fonts-noto-color-emoji fonts-material-design-icons-iconfont fontconfig
  xvfb xauth poppler-utils
  # The report PDF, drawn with Pango over Cairo
  libpango1.0-dev libcairo2-dev
  # The Debian package and a packager's checks
  librsvg2-bin dpkg-dev file desktop-file-utils appstream lintian strace
  # The Windows runner: cross compiler, the icon's tools, and Wine to test it
  g++-mingw-w64-x86-64-win32 icoutils wine wine64
  # The Windows app over Qt for Windows: the posix-thread cross compiler, Qt's host tools for its
  # shaders; under Wine its window is typed into (xdotool), found (xwininfo) and photographed
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix qt6-shader-baker qt6-shadertools-dev
  xdotool x11-utils imagemagick
  # The Windows installer
  nsis
  # The fuzz targets: clang with libFuzzer and the sanitizers' runtimes
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
