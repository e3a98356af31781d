#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
# Usage: test.sh [--sanitize | --thread]
#   (none)      the optimised build players get (-O3) in build, so what is tested is what ships
#   --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer in build-asan
#   --thread    ThreadSanitizer over the tests of the code that runs threads, in build-tsan
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
if [ "${1:-}" = "--thread" ]; then
  export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
  bash scripts/build.sh --thread build-tsan
  ctest --test-dir build-tsan --output-on-failure -j"$(nproc)"
  exit
elif [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  bash scripts/build.sh --sanitize "$dir"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  # Leaks inside the system's font and display libraries are theirs, not ours.
  export LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir=build
  bash scripts/build.sh --release "$dir"
fi
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
