#!/usr/bin/env bash
# Runs the Windows app from its installed folder under Wine on a private Xvfb display, in a Wine
# prefix of its own inside the build folder, and photographs the screen once its window is up.
#   scripts/windows/wine-app.sh FOLDER SHOT.png [LANG [SECONDS]]
# FOLDER is what `cmake --install build-windows --prefix FOLDER` made; LANG (default en) is saved
# as the app's language before the start; the app is left SECONDS (default 15) to draw after its
# window appears, then the prefix's processes are ended.
# ELVANE_WINE_BACKEND picks Qt Quick's renderer: software (the default) or opengl.
set -euo pipefail
folder=$(cd "$1" && pwd)
shot=$(realpath -m "$2")
lang=${3:-en}
settle=${4:-15}
backend=${ELVANE_WINE_BACKEND:-software}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
export WINEPREFIX=${ELVANE_WINEPREFIX:-$root/build-windows/wineprefix-app}
export WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree=;mshtml="
. "$root/host/windows/tests/wine_app_prefix.sh"
wine_app_prefix
store=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/TALVEN/Elvane
mkdir -p "$store"
rm -f "$store/preferences.json.lock"
printf '{"app_lang": "%s"}\n' "$lang" >"$store/preferences.json"

case $backend in
opengl) start="elvane_desk.exe"; export QSG_RHI_BACKEND=opengl ;;
# QT_ variables do not cross into Wine; the Windows side's own environment carries this one.
software) start="set QT_QUICK_BACKEND=software&& elvane_desk.exe" ;;
*) echo "wine-app: ELVANE_WINE_BACKEND is software or opengl" >&2; exit 2 ;;
esac

# Xvfb has no window manager; the window's title is looked up in the display's tree.
xvfb-run -a -s "-screen 0 1400x900x24" bash -c '
  set -u
  cd "$1"
  wine cmd /c "$4" &
  app=$!
  shown=""
  for _ in $(seq 1 120); do
    id=$(xwininfo -root -tree | grep "\"TALVEN Elvane\"" | awk "{print \$1}" | head -n1)
    if [ -n "$id" ] && xwininfo -id "$id" | grep -q IsViewable; then shown=$id; break; fi
    if ! kill -0 $app 2>/dev/null; then break; fi
    sleep 0.5
  done
  if [ -z "$shown" ]; then echo "no window titled TALVEN Elvane came up" >&2; wineserver --kill; exit 1; fi
  sleep "$3"
  /usr/bin/import -window root "$2"
  wineserver --kill
' sh "$folder" "$shot" "$settle" "$start"
echo "$shot"
