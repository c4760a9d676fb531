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

# One start of a program: prints the milliseconds to its first frame and its peak memory in kB.
start_once() {
  local start out
  start=$(date +%s%3N)
  out=$("$@")
  echo "$(( $(sed -n 's/^first_frame_epoch_ms: //p' <<<"$out") - start )) $(sed -n 's/^peak_rss_kb: //p' <<<"$out")"
}

# The median of ten values (the mean of the fifth and sixth), divided by $1.
median() { sort -n | sed -n '5,6p' | awk -v d="$1" '{s+=$1} END {printf "%.1f", s/2/d}'; }

# The app and the floor are started in turns, ten times each, so that both meet the same
# machine: a shared machine's speed drifts from minute to minute.
app=() floor=()
for _ in $(seq 10); do
  app+=("$(start_once build/host/elvane_desk)")
  floor+=("$(start_once build/bench/elvane_floor)")
done
echo "first_frame: $(printf '%s\n' "${app[@]}" | cut -d' ' -f1 | median 1) ms"
echo "first_frame_floor: $(printf '%s\n' "${floor[@]}" | cut -d' ' -f1 | median 1) ms"
echo "peak_rss: $(printf '%s\n' "${app[@]}" | cut -d' ' -f2 | median 1024) MB"
echo "peak_rss_floor: $(printf '%s\n' "${floor[@]}" | cut -d' ' -f2 | median 1024) MB"
