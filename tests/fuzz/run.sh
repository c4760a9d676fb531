#!/bin/sh
# Runs one fuzz target on its seed corpus: tests/fuzz/run.sh FUZZ_BUILD_DIR TARGET [CORPUS_DIR] -- [libFuzzer options...]
# New inputs go to CORPUS_DIR (a fresh scratch folder when none is given), never into the seed
# corpus in the repository; an input that crashes is kept in FUZZ_BUILD_DIR/crashes/.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=$1
target=$2
shift 2
corpus=$bin/scratch/$target
if [ "${1:-}" != "--" ] && [ $# -gt 0 ]; then
    corpus=$1
    shift
else
    rm -rf "$corpus"
fi
[ "${1:-}" = "--" ] && shift
mkdir -p "$corpus" "$bin/crashes"
exec "$bin/fuzz_$target" -artifact_prefix="$bin/crashes/$target-" "$@" "$corpus" "$here/corpus/$target"
