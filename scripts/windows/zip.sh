#!/usr/bin/env bash
# Makes the portable zip, the archive the family registry's "windows" entry points to, from the
# installed program's folder: the same files as the installer installs, under one top folder,
# which is what the update's apply script copies over an installation.
#   scripts/windows/zip.sh FOLDER [OUT]
# FOLDER is what `cmake --install build-windows --prefix FOLDER` made; OUT defaults to
# build-windows/elvane-BUILD.zip, BUILD being the app's build number.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
folder=$(cd "$1" && pwd)
build=$(sed -n 's/.*kElvaneBuild = \([0-9]*\);.*/\1/p' "$root/app/link/nimb_api.h")
[ -n "$build" ] || { echo "zip: no build number in app/link/nimb_api.h" >&2; exit 1; }
out=$(realpath -m "${2:-$root/build-windows/elvane-$build.zip}")
[ -f "$folder/elvane_desk.exe" ] || { echo "zip: no elvane_desk.exe in $folder" >&2; exit 1; }
# The top folder is named as the installation folder; the script takes whatever one it finds.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Reached through a link, not copied: the archive stores the files behind it.
ln -s "$folder" "$work/TALVEN Elvane"
rm -f "$out"
# A fixed time and sorted names, so that the same folder always gives the same archive.
(cd "$work" && find "TALVEN Elvane/" -type f | LC_ALL=C sort >files \
  && cmake -E tar cf "$out" --format=zip "--mtime=2026-01-01 00:00:00 UTC" --files-from=files)
echo "$out"
