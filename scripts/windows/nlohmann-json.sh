#!/usr/bin/env bash
# Stages Debian's nlohmann/json (headers only) where the Windows build can find it: the system's
# copy sits in /usr/include, which a Windows compile must never search.
#   scripts/windows/nlohmann-json.sh     prints the folder
set -euo pipefail
. "$(dirname "$0")/common.sh"

dest=$(win_cache_dir nlohmann-json "$0")
if win_is_built "$dest"; then
  echo "$dest"
  exit 0
fi
[ -f /usr/include/nlohmann/json.hpp ] || { echo "nlohmann-json: install nlohmann-json3-dev" >&2; exit 1; }
win_begin "$dest"
mkdir -p "$dest.partial/include" "$dest.partial/lib/cmake"
cp -r /usr/include/nlohmann "$dest.partial/include/"
cp -r /usr/share/cmake/nlohmann_json "$dest.partial/lib/cmake/"
win_finish "$dest"
echo "$dest"
