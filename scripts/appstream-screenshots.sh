#!/usr/bin/env bash
# Renders the screenshots that the package's AppStream metadata shows, under the file names of
# their addresses, into a folder (default: screenshots/appstream) whose files are published
# under https://talven.app/static/elvane/screenshots/. Same renderer as scripts/screenshots.sh.
#   scripts/appstream-screenshots.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-screenshots/appstream}
metainfo=packaging/linux/app.talven.Elvane.metainfo.xml
mapfile -t names < <(grep -o 'https://talven.app/static/elvane/screenshots/[^<]*\.png' "$metainfo" | sed 's|.*/||')
[ ${#names[@]} -gt 0 ] || { echo "no screenshots named in $metainfo" >&2; exit 1; }
scripts/build.sh >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ELVANE_REPORTS_DIR="$work/reports"
mkdir -p "$out"
for name in "${names[@]}"; do
  # SCENE-LANG-WxH.png, as the screenshot tool names its pictures
  base=${name%.png}
  size=${base##*-}
  rest=${base%-*}
  lang=${rest##*-}
  shots=$work/$lang-$size
  if [ ! -d "$shots" ]; then
    # The scenes build on one another (a reading is drawn, then turned over), so the whole
    # series is taken once per language and size.
    xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb \
      build/tests/elvane_shots --out "$shots" --lang "$lang" --size "$size" >/dev/null
  fi
  cp "$shots/$name" "$out/$name"
  echo "$out/$name"
done
