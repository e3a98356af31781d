#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
# Usage: test.sh [--sanitize | --release]
#   --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer in build-asan
#   --release   the optimised build (-O3) in build
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  bash scripts/build.sh --sanitize "$dir"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  # Leaks inside the system's font and display libraries are theirs, not ours.
  export LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir=build
  bash scripts/build.sh ${1:+"$1"} "$dir"
fi
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
