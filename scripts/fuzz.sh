#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang 14 (in build-fuzz) and runs each for SECONDS
# (default 60) from the seed corpus in fuzz/corpus/<name>. Prints the executions per target; a
# crash, a leak or a broken promise stops with a non-zero exit and leaves the input that caused it
# in build-fuzz/artifacts/. Without clang 14 it says so and does nothing.
# Usage: fuzz.sh [SECONDS] [TARGET...]   (targets by short name: richtext, store, ...)
# JOBS sets the build's parallel jobs, FUZZ_JOBS how many targets run at once (both default to
# the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
if ! command -v clang++-14 >/dev/null 2>&1; then
  echo "fuzz: clang++-14 is not installed (bash scripts/setup.sh installs it); skipping"
  exit 0
fi

dir=build-fuzz
# -O1 with line tables only: what a fuzzing build needs (stacks with lines, asserts left on) at
# about three quarters of the compile time of -O2 with full debug information.
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Fuzz \
  -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" -DVOSKARA_FUZZ=ON -DVOSKARA_BENCH=OFF >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}" --target fuzz_all >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

mkdir -p "$dir/artifacts"
# The store and notifications targets write a file per input: in memory where there is room.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# One target per core at a time: each fuzzer is a single process, and CI has two cores.
parallel=${FUZZ_JOBS:-$(nproc)}

fuzz_one() {
  local name=$1 work="$dir/corpus/$1" log="$dir/fuzz_$1.log"
  # The corpus grows in the build tree; the seeds in the tree stay as they were.
  mkdir -p "$work"
  if "$dir/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$dir/artifacts/${name}-" \
      "$work" "fuzz/corpus/$name" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz: $name: ${runs:-?} executions in ${seconds} s, no crash" >"$log.result"
  else
    { echo "fuzz: $name: FAILED (see $log and $dir/artifacts/)"
      grep -m5 -E "ERROR|broken promise|SUMMARY" "$log" || true; } >"$log.result"
  fi
}

for name in "${targets[@]}"; do
  rm -f "$dir/fuzz_$name.log.result"
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  fuzz_one "$name" &
done
wait

failed=0
for name in "${targets[@]}"; do
  result="$dir/fuzz_$name.log.result"
  if [ -f "$result" ]; then cat "$result"; else echo "fuzz: $name: did not finish"; fi
  grep -q "no crash$" "$result" 2>/dev/null || failed=1
done
exit "$failed"
