#!/usr/bin/env bash
# Makes the Windows installer from the installed program's folder, with Debian's NSIS.
#   scripts/windows/installer.sh FOLDER [OUT]
# FOLDER is what `cmake --install build-windows --prefix FOLDER` made; OUT defaults to
# build-windows/TALVEN-Elvane-VERSION-setup.exe.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
folder=$(cd "$1" && pwd)
# The version users see, from the top project: "1.0.0.1" is shown as "1.0.0+1".
version=$(sed -n 's/^project(Elvane VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
version="${version%.*}+${version##*.}"
out=$(realpath -m "${2:-$root/build-windows/TALVEN-Elvane-$version-setup.exe}")
icon=$root/build-windows/host/windows/icon/elvane.ico
[ -f "$folder/elvane_desk.exe" ] || { echo "installer: no elvane_desk.exe in $folder" >&2; exit 1; }
[ -f "$icon" ] || { echo "installer: no $icon: build the windows preset first" >&2; exit 1; }
makensis -V2 -INPUTCHARSET UTF8 -DFOLDER="$folder" -DICON="$icon" -DVERSION="$version" \
  -DOUTFILE="$out" "$root/host/windows/installer/elvane.nsi" >&2
echo "$out"
