#!/usr/bin/env bash
# Unpacks the Qt 6.4.2 prefix for Windows into the cache, after checking the tarball's SHA-256.
#   scripts/windows/qt-prefix.sh [TARBALL]   (default: the shared Windows SDK's)
# Prints the prefix's folder. Qt itself is never built here: qt/build-qt-windows.sh makes a new
# tarball when one is needed.
set -euo pipefail
. "$(dirname "$0")/common.sh"

tarball=${1:-$ELVANE_WIN_SDK/qt-6.4.2-windows-x86_64.tar.xz}
expected=$(cat "$ELVANE_WIN_SCRIPTS/qt-prefix.sha256")
dest=$ELVANE_WIN_CACHE/qt-$expected
if win_is_built "$dest"; then
  echo "$dest/qt-6.4.2-windows-x86_64"
  exit 0
fi

[ -f "$tarball" ] || { echo "qt-prefix: no Qt tarball at $tarball (set ELVANE_WIN_SDK)" >&2; exit 1; }
actual=$(sha256sum "$tarball" | cut -d' ' -f1)
if [ "$actual" != "$expected" ]; then
  echo "qt-prefix: $tarball has SHA-256 $actual, not $expected" >&2
  exit 1
fi
win_log "unpacking the Qt prefix into $dest"
win_begin "$dest"
tar -C "$dest.partial" -xJf "$tarball"
win_finish "$dest"
echo "$dest/qt-6.4.2-windows-x86_64"
