#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
# Usage: test.sh [--sanitize]
#   (none)      the optimised build players get (-O3) in build, so what is tested is what ships
#   --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer in build-asan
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
  bash scripts/build.sh --release "$dir"
fi
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
