#!/usr/bin/env bash
# Runs the runner's Windows test programs under Wine, each on a private X display.
#   wine_run.sh init PREFIX               makes the Wine prefix once (kept while Wine stays the same)
#   wine_run.sh run PREFIX PROGRAM [ARG]  runs PROGRAM in it and ends with its exit code
set -euo pipefail
mode=$1
export WINEPREFIX=$2
shift 2
export WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installers at start; the recording dwmapi.dll beside the test programs.
export WINEDLLOVERRIDES="mscoree=;mshtml=;dwmapi=n"
# Room for a window of 1920x1080 and its frame.
screen="-screen 0 2400x1500x24"

case $mode in
init)
  stamp=$WINEPREFIX/elvane-prefix
  made="$(wine --version) unmanaged, no crash dialog"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$made" ]; then
    exit 0
  fi
  rm -rf "$WINEPREFIX"
  # Xvfb has no window manager: unmanaged windows keep Wine from waiting for one at every hide.
  # A crash ends the test at once instead of waiting on a dialog nobody can close.
  xvfb-run -a -s "$screen" sh -c 'wineboot --init &&
    wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /t REG_SZ /d N /f >/dev/null &&
    wine reg add "HKCU\\Software\\Wine\\WineDbg" /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null &&
    wineserver --wait'
  echo "$made" >"$stamp"
  ;;
run)
  # The Wine processes of a run end with it: the next run has a display of its own.
  xvfb-run -a -s "$screen" sh -c 'code=0; wine "$@" || code=$?; wineserver --kill; exit $code' sh "$@"
  ;;
*)
  echo "usage: $0 init|run PREFIX [PROGRAM ARG...]" >&2
  exit 2
  ;;
esac
