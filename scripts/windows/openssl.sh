#!/usr/bin/env bash
# Builds OpenSSL's libcrypto for Windows x86_64 from Debian's source package into the cache
# (static, no engines or tests: the app needs only SHA-256 and Ed25519 for update archives).
#   scripts/windows/openssl.sh     prints the install folder
# Fetching the source needs a deb-src entry; one mirroring the system's deb entries is added
# once, beside them, and apt's lists are refreshed that time only.
set -euo pipefail
. "$(dirname "$0")/common.sh"

dest=$(win_cache_dir openssl "$0")
if win_is_built "$dest"; then
  echo "$dest"
  exit 0
fi

apt_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# The same archives and suites as the deb entries, for sources.
sources=/etc/apt/sources.list.d/debian.sources
src_list=/etc/apt/sources.list.d/elvane-deb-src.sources
if [ ! -f "$src_list" ]; then
  win_log "adding deb-src entries mirroring $sources"
  sed -n 's/^Types:[[:space:]]*deb$/Types: deb-src/; /^#/d; p' "$sources" | apt_root tee "$src_list.tmp" >/dev/null
  apt_root mv "$src_list.tmp" "$src_list"
  apt_root apt-get update
fi

win_begin "$dest"
work=$dest.partial/src
mkdir -p "$work"
win_log "fetching Debian's openssl source"
(cd "$work" && apt-get source --only-source openssl >"$dest.partial/source.log" 2>&1)
tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'openssl-*' | head -n1)
[ -n "$tree" ] || { echo "openssl: apt-get source gave no source tree (see $dest.partial/source.log)" >&2; exit 1; }

win_log "building libcrypto in $tree"
cd "$tree"
./Configure mingw64 --cross-compile-prefix=$ELVANE_WIN_TRIPLET- --prefix="$dest.partial" --libdir=lib \
  no-shared no-tests no-engine no-module no-legacy \
  >"$dest.partial/configure.log" 2>&1
make -j"$ELVANE_WIN_JOBS" build_libs >"$dest.partial/build.log" 2>&1
make install_dev >"$dest.partial/install.log" 2>&1
cd /
rm -rf "$work"
win_finish "$dest"
echo "$dest"
