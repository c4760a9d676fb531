#!/usr/bin/env bash
# Runs the real Windows app (the Qt build's installed folder) under Wine on a private Xvfb display,
# as a user would, and checks what a user would see of it from outside: its window, its saved
# readings in %APPDATA% inside the prefix, its exit code.
#   wine_app.sh CASE FOLDER PREFIX TOOLS [SETUP ZIP]
# CASE is start, reading, second or installer (which installs SETUP silently, checks that it
# installed the files of the portable zip ZIP, starts the installed program and uninstalls it);
# FOLDER is what `cmake --install build-windows --prefix FOLDER` made; PREFIX the Wine prefix (made when missing); TOOLS the folder with app_window.exe.
# Exits 77 (skipped) when FOLDER holds no app: the Windows build is made by scripts/test.sh.
set -euo pipefail
case_name=$1
folder=$2
export WINEPREFIX=$3
tools=$4
setup=${5:-}
zip=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -f "$folder/elvane_desk.exe" ]; then
  echo "no Windows app in $folder: build it with the windows preset and install it there" >&2
  exit 77
fi
if [ "$case_name" = installer ] && [ ! -f "$setup" ]; then
  echo "no installer $setup: make it with scripts/windows/installer.sh" >&2
  exit 77
fi
if [ "$case_name" = installer ] && [ ! -f "$zip" ]; then
  echo "no zip $zip: make it with scripts/windows/zip.sh" >&2
  exit 77
fi
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
. "$here/wine_app_prefix.sh"
wine_app_prefix

store=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/TALVEN/Elvane
rm -rf "$store"
mkdir -p "$store"
# The profile the family apps share, as another family app of the same user left it: the app
# shows it on its family apps page and writes it afresh only when "Connect" is pressed there.
profile=$(dirname "$store")/profile.json
printf '{"name":"Asha","_at":"1","_by":"kalendo"}' >"$profile"
programs=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Programs
rm -rf "$programs/TALVEN Elvane"
export ELVANE_TEST_FOLDER=$folder ELVANE_TEST_TOOLS=$tools ELVANE_TEST_STORE=$store
export ELVANE_TEST_PROFILE=$profile ELVANE_TEST_SETUP=$setup ELVANE_TEST_ZIP=$zip ELVANE_TEST_INSTALLED="$programs/TALVEN Elvane"
export ELVANE_TEST_MENU="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/TALVEN Elvane.lnk"

# Everything of one case on one display: the app, its second start and the tool that watches it.
exec xvfb-run -a -s "-screen 0 1400x900x24" bash -euo pipefail -c '
fail() { echo "FAIL: $*" >&2; wineserver --kill || true; exit 1; }
window() { timeout 120 wine "$ELVANE_TEST_TOOLS/app_window.exe" "$@"; }

# Qt variables do not cross into Wine: the Windows side sets its own. Wine draws the app with the
# software renderer in the runner'\''s child window.
start_app() {
  (cd "${1:-$ELVANE_TEST_FOLDER}" && exec wine cmd /c "set QT_QUICK_BACKEND=software&& elvane_desk.exe") &
  app=$!
}

# Waits (bounded) until the app started as PID has ended and fails unless it ended with 0.
ends_well() {
  local pid=$1 what=$2 waited=0 code=0
  while kill -0 "$pid" 2>/dev/null; do
    [ $waited -lt 600 ] || fail "$what: the app did not end within 60 s"
    sleep 0.1
    waited=$((waited + 1))
  done
  wait "$pid" || code=$?
  [ $code = 0 ] || fail "$what: the app ended with $code"
}

closed() {
  window close || fail "the window was gone before it was closed"
  ends_well "$app" "closing the window"
}

shown() { window shown 90 || fail "$1: no window titled TALVEN Elvane came on screen"; }

saved() { grep -q "$1" "$ELVANE_TEST_STORE/preferences.json" 2>/dev/null; }

# A Ramal cast with the keyboard: Ctrl+2 opens the section with its question field focused, Enter
# casts. The keys are typed again while no reading is saved: the section may still be loading the
# first time, and keys before that are lost. Each round is bounded.
cast() {
  local question=$1 id
  id=$(xdotool search --onlyvisible --name "^TALVEN Elvane\$" | head -n1)
  [ -n "$id" ] || fail "no X window of the app to type into"
  for round in 1 2 3 4 5; do
    # Xvfb has no window manager to give the window the focus: a click on the header of the app does.
    xdotool mousemove --window "$id" 640 50 click 1
    xdotool key --clearmodifiers ctrl+2
    xdotool type --delay 30 "$question"
    xdotool key Return
    for _ in $(seq 1 100); do
      saved "$question" && return 0
      sleep 0.1
    done
  done
  fail "the reading \"$question\" was not saved to %APPDATA%\\TALVEN\\Elvane\\preferences.json"
}

# The family apps page through its icon in the title bar, then its "Connect" button, clicked where
# they are in the window of 1280x720 (Wine'\''s frame included): the app then writes the shared
# profile to %APPDATA%\TALVEN\profile.json, as its own. Clicked again while it has not: the page
# may still be opening. Each round is bounded.
connect() {
  local id
  id=$(xdotool search --onlyvisible --name "^TALVEN Elvane\$" | head -n1)
  [ -n "$id" ] || fail "no X window of the app to click into"
  for round in 1 2 3 4 5; do
    xdotool mousemove --window "$id" 1194 51 click 1
    sleep 1
    xdotool mousemove --window "$id" 268 230 click 1
    for _ in $(seq 1 100); do
      grep -q "\"_by\":\"elvane\"" "$ELVANE_TEST_PROFILE" && break 2
      sleep 0.1
    done
    xdotool key Escape # back to the reading screens, should the page have opened late
  done
  grep -q "\"_by\":\"elvane\"" "$ELVANE_TEST_PROFILE" \
    || fail "\"Connect\" wrote no profile to %APPDATA%\\TALVEN\\profile.json"
  grep -q "\"name\":\"Asha\"" "$ELVANE_TEST_PROFILE" \
    || fail "the shared profile lost the name: $(cat "$ELVANE_TEST_PROFILE")"
}

case $0 in
start)
  start_app
  shown "the first start"
  closed
  ;;
reading)
  start_app
  shown "the first start"
  cast "Shall the first lamp be lit"
  connect
  closed
  # After a restart the app must have read the first reading back: its next save keeps it.
  start_app
  shown "the restart"
  cast "Shall the second lamp be lit"
  closed
  saved "Shall the first lamp be lit" || fail "the first reading was lost at the restart"
  ;;
second)
  start_app
  first=$app
  shown "the first start"
  window minimize 30 || fail "the window could not be minimised"
  start_app
  ends_well "$app" "the second start"
  window restored 30 || fail "the second start did not bring the first window forward"
  app=$first
  closed
  ;;
installer)
  key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TALVEN Elvane"
  timeout 300 wine "$ELVANE_TEST_SETUP" /S || fail "the silent installation ended with $?"
  [ -f "$ELVANE_TEST_INSTALLED/elvane_desk.exe" ] || fail "nothing installed into the programs folder"
  # The same files as the program folder, plus the uninstaller.
  listing() { (cd "$1" && find . -type f | sort); }
  diff <( (listing "$ELVANE_TEST_FOLDER"; echo ./Uninstall.exe) | sort) <(listing "$ELVANE_TEST_INSTALLED") \
    || fail "the installed files differ from the program folder"
  # And the same as the portable zip'\''s one top folder, which an update copies over this one:
  # an update replaces every installed file and leaves none of its own beside them.
  zipped=$(cmake -E tar tf "$ELVANE_TEST_ZIP" | grep -v "/\$" | sed "s|^[^/]*/|./|" | sort)
  diff <(printf "%s\n./Uninstall.exe\n" "$zipped" | sort) <(listing "$ELVANE_TEST_INSTALLED") \
    || fail "the installed files differ from the portable zip'\''s"
  [ -f "$ELVANE_TEST_MENU" ] || fail "no Start-menu entry"
  wine reg query "$key" /v UninstallString >/dev/null 2>&1 || fail "no uninstaller registered"
  start_app "$ELVANE_TEST_INSTALLED"
  shown "the installed program"
  closed
  # The uninstaller copies itself away and ends at once; its copy removes the folder.
  timeout 120 wine "$ELVANE_TEST_INSTALLED/Uninstall.exe" /S || fail "the uninstaller ended with $?"
  for _ in $(seq 1 600); do
    [ -e "$ELVANE_TEST_INSTALLED" ] || break
    sleep 0.1
  done
  [ ! -e "$ELVANE_TEST_INSTALLED" ] || fail "the program folder is left after uninstalling"
  [ ! -e "$ELVANE_TEST_MENU" ] || fail "the Start-menu entry is left after uninstalling"
  if wine reg query "$key" >/dev/null 2>&1; then fail "the uninstall key is left"; fi
  ;;
*)
  fail "unknown case $0"
  ;;
esac
wineserver --kill || true
echo "PASS: $0"
' "$case_name"
