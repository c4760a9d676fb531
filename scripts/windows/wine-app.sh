#!/usr/bin/env bash
# Runs the Windows app from its installed folder under Wine on a private Xvfb display, in a Wine
# prefix of its own inside the build folder, and photographs the screen once its window is up.
#   scripts/windows/wine-app.sh FOLDER SHOT.png [SECONDS]
# FOLDER is what `cmake --install build-windows --prefix FOLDER` made. The prefix is made on the
# first run (build-windows/wineprefix-app) and gets the Noto faces for Latin, Devanagari and Tamil
# in its Fonts folder: a new prefix has none, and a Windows 10 user has Segoe UI and Nirmala UI.
# The app is left SECONDS (default 20) to draw after its window appears, then closed.
set -euo pipefail
folder=$(cd "$1" && pwd)
shot=$(realpath -m "$2")
settle=${3:-20}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
export WINEPREFIX=${ELVANE_WINEPREFIX:-$root/build-windows/wineprefix-app}
export WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree=;mshtml="
# Wine's Direct3D 11 cannot compile Qt's shaders; its OpenGL draws the scene.
export QSG_RHI_BACKEND=opengl
# Wine would add the Linux system's fonts through fontconfig; a Windows machine has none of them,
# and Wine's GDI gives broken metrics for the colour emoji font among them, which crashes Qt's
# font engine. An empty configuration leaves the prefix's Fonts folder and Wine's own faces.
fontconfig=$(dirname "$WINEPREFIX")/wine-fonts.conf
mkdir -p "$(dirname "$fontconfig")"
printf '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig></fontconfig>\n' >"$fontconfig"
export FONTCONFIG_FILE=$fontconfig

"$root/host/windows/tests/wine_run.sh" init "$WINEPREFIX"
fonts=$WINEPREFIX/drive_c/windows/Fonts
for face in NotoSans NotoSansDevanagari NotoSansTamil; do
  for weight in Regular Bold; do
    cp -u "/usr/share/fonts/truetype/noto/$face-$weight.ttf" "$fonts/"
  done
done

# Xvfb has no window manager; the window's title is looked up in the display's tree.
xvfb-run -a -s "-screen 0 1400x900x24" bash -c '
  set -u
  wine "$1/elvane_desk.exe" &
  app=$!
  for _ in $(seq 1 120); do
    if xwininfo -root -tree | grep -q "\"TALVEN Elvane\""; then break; fi
    if ! kill -0 $app 2>/dev/null; then echo "the app ended before its window appeared" >&2; wineserver --kill; exit 1; fi
    sleep 0.5
  done
  xwininfo -root -tree | grep "\"TALVEN Elvane\"" >&2 || echo "no window titled TALVEN Elvane" >&2
  sleep "$3"
  /usr/bin/import -window root "$2"
  wineserver --kill
' sh "$folder" "$shot" "$settle"
echo "$shot"
