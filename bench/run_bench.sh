#!/usr/bin/env bash
# Builds and prints every benchmark figure, one "name: value unit" a line:
# the engine and history medians, then the start-up time to the first frame and the peak
# resident memory of elvane_desk and of the floor window, each the median of ten offscreen starts.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh >/dev/null

build/bench/elvane_bench

export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software ELVANE_FIRST_FRAME_PROBE=1
export ELVANE_PREFERENCES="$(mktemp -d)/preferences.json"

# Starts the program ten times; prints the median milliseconds to the first frame and the
# median peak memory in megabytes.
measure() {
  local frames=() rss=()
  for _ in $(seq 10); do
    local start out
    start=$(date +%s%3N)
    out=$("$@")
    frames+=($(( $(sed -n 's/^first_frame_epoch_ms: //p' <<<"$out") - start )))
    rss+=($(sed -n 's/^peak_rss_kb: //p' <<<"$out"))
  done
  local mf mr
  mf=$(printf '%s\n' "${frames[@]}" | sort -n | sed -n '5,6p' | awk '{s+=$1} END {printf "%.1f", s/2}')
  mr=$(printf '%s\n' "${rss[@]}" | sort -n | sed -n '5,6p' | awk '{s+=$1} END {printf "%.1f", s/2/1024}')
  echo "$mf $mr"
}

read -r app_frame app_rss < <(measure build/host/elvane_desk)
read -r floor_frame floor_rss < <(measure build/bench/elvane_floor)
echo "first_frame: $app_frame ms"
echo "first_frame_floor: $floor_frame ms"
echo "peak_rss: $app_rss MB"
echo "peak_rss_floor: $floor_rss MB"
