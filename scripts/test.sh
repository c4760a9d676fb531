#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (offscreen: no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
# The Windows app, which the Wine tests start from its installed folder. Its third-party parts come
# from a cache outside the clone (scripts/windows/README.md).
scripts/windows/deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows
cmake --install build-windows --prefix build-windows/folder >/dev/null
scripts/windows/installer.sh build-windows/folder >/dev/null
scripts/windows/zip.sh build-windows/folder >/dev/null
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"
