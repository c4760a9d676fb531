#!/usr/bin/env bash
# Checks the portable zip (scripts/windows/zip.sh) against what the update's apply script needs
# and what the installer installs: one top folder and nothing beside it (the script copies the
# first folder it finds and would drop anything else), holding exactly the program folder's files
# with the same bytes.
#   zip_layout.sh ZIP FOLDER
# Exits 77 (skipped) when there is no zip: scripts/test.sh makes it.
set -euo pipefail
zip=$1
folder=$2
if [ ! -f "$zip" ]; then
  echo "no zip $zip: make it with scripts/windows/zip.sh" >&2
  exit 77
fi
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
zip=$(realpath "$zip")
(cd "$work" && cmake -E tar xf "$zip") || fail "the zip does not unpack"
top=$(cd "$work" && ls -A)
[ "$(printf '%s\n' "$top" | wc -l)" = 1 ] || fail "the zip holds more than one top entry: $top"
[ -d "$work/$top" ] || fail "the zip's top entry \"$top\" is no folder"
[ -f "$work/$top/elvane_desk.exe" ] || fail "no elvane_desk.exe in the zip's top folder"
diff -r "$work/$top" "$folder" || fail "the zip's files differ from the program folder's"
echo "PASS: $(cd "$work/$top" && find . -type f | wc -l) files under \"$top\""
