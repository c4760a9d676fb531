#!/usr/bin/env bash
# Writes PNG screenshots of the screens into ./screenshots, in the given languages (default:
# English, Hindi and Tamil), at a wide (1280x720) and a narrow (600x900) size, under Xvfb with
# the default OpenGL renderer. Extra arguments after "--" name the scenes to take.
#   scripts/screenshots.sh [en hi ta ...] [-- SCENE...]
set -euo pipefail
cd "$(dirname "$0")/.."
langs=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do langs+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
[ ${#langs[@]} -gt 0 ] || langs=(en hi ta)
scripts/build.sh >/dev/null
export ELVANE_REPORTS_DIR="$PWD/screenshots/reports"
for lang in "${langs[@]}"; do
  for size in 1280x720 600x900; do
    xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb \
      build/tests/elvane_shots --out screenshots --lang "$lang" --size "$size" "$@"
  done
done
