#!/usr/bin/env bash
# Builds QCoro 0.8.0 (Core, Network, Qml; static) for Windows x86_64 against the cached Qt prefix,
# from the tarball in the shared Windows SDK (its SHA-256 checked).
#   scripts/windows/qcoro.sh     prints the install folder
set -euo pipefail
. "$(dirname "$0")/common.sh"

dest=$(win_cache_dir qcoro "$0")
if win_is_built "$dest"; then
  echo "$dest"
  exit 0
fi

tarball=$ELVANE_WIN_SDK/sources/qcoro-0.8.0.tar.xz
expected=301b6cef6c2b367ff4c7f461db3b33eeba1b89372f9e54b66c6ddb16f71eba8e
actual=$(sha256sum "$tarball" | cut -d' ' -f1)
if [ "$actual" != "$expected" ]; then
  echo "qcoro: $tarball has SHA-256 $actual, not $expected" >&2
  exit 1
fi
qt=$("$ELVANE_WIN_SCRIPTS/qt-prefix.sh")

win_begin "$dest"
work=$dest.partial/work
mkdir -p "$work"
tar -C "$work" -xJf "$tarball"
win_log "building QCoro in $work"
# Only what the app uses: no D-Bus, web sockets, Quick items, examples or tests.
cmake -G Ninja -S "$work/qcoro-0.8.0" -B "$work/build" \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$ELVANE_WIN_TOOLCHAIN" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$dest.partial" \
  -DUSE_QT_VERSION=6 -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DQCORO_BUILD_EXAMPLES=OFF \
  -DQCORO_WITH_QTDBUS=OFF -DQCORO_WITH_QTWEBSOCKETS=OFF -DQCORO_WITH_QTQUICK=OFF \
  -DQCORO_WITH_QML=ON -DQCORO_WITH_QTNETWORK=ON \
  >"$dest.partial/configure.log" 2>&1
cmake --build "$work/build" -j"$ELVANE_WIN_JOBS" >"$dest.partial/build.log" 2>&1
cmake --install "$work/build" >"$dest.partial/install.log" 2>&1
rm -rf "$work"
win_finish "$dest"
echo "$dest"
