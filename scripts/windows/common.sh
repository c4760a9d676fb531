# Shared by the Windows dependency scripts: where the Windows builds are cached and how a cached
# build is named. Sourced, not run.
#
# Every third-party build lands in its own folder of the cache, named by the SHA-256 of the script
# that makes it (the Qt prefix: of its tarball), so a changed script gets a new folder and an
# unchanged one costs nothing. The cache lives outside the clone: a fresh clone and `git clean`
# keep it. The toolchain file (toolchain.cmake) finds the same folders by the same names.

ELVANE_WIN_CACHE=${ELVANE_WIN_CACHE:-/var/cache/elvane-windows}
ELVANE_WIN_SDK=${ELVANE_WIN_SDK:-/work/shared/windows-sdk}
ELVANE_WIN_SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The toolchain Qt for Windows was built with, kept beside its build script.
ELVANE_WIN_TOOLCHAIN=$ELVANE_WIN_SCRIPTS/qt/mingw64-posix.cmake
# Debian's posix-thread compiler: QCoro and the app need std::thread and std::mutex.
ELVANE_WIN_TRIPLET=x86_64-w64-mingw32
ELVANE_WIN_JOBS=${ELVANE_WIN_JOBS:-$(nproc)}

# The cache folder for NAME made by SCRIPT: NAME-<first 16 digits of the script's SHA-256>.
win_cache_dir() {
  local name=$1 script=$2
  echo "$ELVANE_WIN_CACHE/$name-$(sha256sum "$script" | cut -c1-16)"
}

# True when DIR holds a finished build (the last step writes the stamp).
win_is_built() {
  [ -f "$1/.elvane-built" ]
}

# Builds into DIR.partial and moves it into place only when the build finished, so an interrupted
# run leaves nothing that looks done.
win_begin() {
  rm -rf "$1.partial"
  mkdir -p "$1.partial"
}
win_finish() {
  date -u +%FT%TZ >"$1.partial/.elvane-built"
  rm -rf "$1"
  mv "$1.partial" "$1"
}

win_log() {
  echo "[windows $(date -u +%T)] $*" >&2
}
