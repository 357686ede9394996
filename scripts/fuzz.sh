#!/bin/bash
# Builds the fuzz targets (clang, in build-fuzz) and runs every one of them
# for SECONDS (default 600), JOBS at a time (default 6; the environment
# variable FUZZ_JOBS), or only the targets named. Each run starts from the
# committed corpus, tests/fuzz/corpus/<name>; the inputs it finds that add
# coverage are merged into that corpus afterwards (-merge=1). Logs and any
# finding (crash-*, leak-*, timeout-*, oom-*) are in build-fuzz/fuzz-runs/<name>.
# Ends non-zero when a target found something.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 60 path settings
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --fuzz
SECONDS_EACH=${1:-600}
[ $# -gt 0 ] && shift
JOBS=${FUZZ_JOBS:-6}
ROOT=$(pwd)
BUILD=$ROOT/build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DKORV_FUZZ=ON -DKORV_TESTS=OFF -DKORV_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target fuzz -j "$(nproc)"

if [ $# -gt 0 ]; then
  TARGETS="$*"
else
  TARGETS=$(ls "$ROOT/tests/fuzz/corpus")
fi

# run_one <name>: one target's run and merge; prints "name seconds runs result".
run_one() {
  name=$1
  dir=$BUILD/fuzz-runs/$name
  rm -rf "$dir"
  mkdir -p "$dir/new"
  start=$(date +%s)
  status=0
  (cd "$dir" && KORV_CONFIG=/dev/null "$BUILD/bin/${name}_fuzz" -max_total_time="$SECONDS_EACH" \
    -rss_limit_mb=2048 -print_final_stats=1 "$dir/new" "$ROOT/tests/fuzz/corpus/$name" >"$dir/log" 2>&1) ||
    status=$?
  wall=$(($(date +%s) - start))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  findings=$(find "$dir" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' -o -maxdepth 1 \
    -name 'timeout-*' -o -maxdepth 1 -name 'oom-*' | wc -l)
  if [ "$status" -eq 0 ] && [ "$findings" -eq 0 ]; then
    result=clean
    (cd "$dir" && KORV_CONFIG=/dev/null "$BUILD/bin/${name}_fuzz" -merge=1 -rss_limit_mb=2048 \
      "$ROOT/tests/fuzz/corpus/$name" "$dir/new" >"$dir/merge.log" 2>&1) || result="clean, merge failed"
  else
    result="FOUND (exit $status, $findings files)"
  fi
  echo "$name ${wall}s ${runs:-?} runs: $result"
}

for t in $TARGETS; do echo "$t"; done |
  { while read -r t; do
      run_one "$t" &
      while [ "$(jobs -r | wc -l)" -ge "$JOBS" ]; do sleep 1; done
    done
    wait; } | tee "$BUILD/fuzz-runs.txt"
du -sh "$ROOT"/tests/fuzz/corpus/* | sort -h | tail -5
! grep -q FOUND "$BUILD/fuzz-runs.txt"
