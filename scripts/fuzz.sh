#!/usr/bin/env bash
# Runs one fuzz target for a while: scripts/fuzz.sh TARGET SECONDS
# The targets (tests/fuzz/targets.cmake) are built first. What a run finds is kept between runs in
# build/fuzz/found/TARGET; an input that crashes is written to build/fuzz/crashes/ and the run
# stops there. To add the finds to the seed corpus in the repository:
#   build/fuzz/fuzz_TARGET -merge=1 tests/fuzz/corpus/TARGET build/fuzz/found/TARGET
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS   (targets: $(sed -n 's/^elvane_fuzz_target(\([a-z_]*\).*/\1/p' tests/fuzz/targets.cmake | tr '\n' ' '))" >&2
  exit 2
fi
target=$1 seconds=$2
cmake --preset default >/dev/null
cmake --build build --target elvane_fuzz
exec tests/fuzz/run.sh build/fuzz "$target" "build/fuzz/found/$target" -- -max_total_time="$seconds" -print_final_stats=1
