#!/usr/bin/env bash
# Configures and builds one build tree. Usage: build.sh [--sanitize | --release | --game] [BUILD_DIR]
#   --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer, no benchmarks
#   --release   the optimised build players get (-O3, no debug information), with its tests
#   --game      the game alone, optimised, warnings not fatal: what scripts/play.sh needs
#   --thread    ThreadSanitizer, only the tests of the code that runs threads
# JOBS=N limits the parallel compile jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=OFF
tsan=OFF
type=RelWithDebInfo
werror=ON
tests=ON
bench=ON
target=()
case "${1:-}" in
  --sanitize) sanitize=ON; bench=OFF; shift ;;
  --release) type=Release; shift ;;
  --game) type=Release; werror=OFF; tests=OFF; bench=OFF; target=(--target voskara voskara_desktop_files); shift ;;
  --thread) tsan=ON; bench=OFF; shift ;;
esac
dir=${1:-build}

# ccache, where installed, keeps a second build (or a second clone) from compiling again what did
# not change; paths are taken relative to the clone so two clones share it.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B "$dir" "${launcher[@]}" -DCMAKE_BUILD_TYPE="$type" -DVOSKARA_WERROR="$werror" \
  -DVOSKARA_SANITIZE="$sanitize" -DVOSKARA_TSAN="$tsan" -DVOSKARA_TESTS="$tests" -DVOSKARA_BENCH="$bench" >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}" "${target[@]}"
