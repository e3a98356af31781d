#!/usr/bin/env bash
# Configures and builds one build tree. Usage: build.sh [--sanitize | --release] [BUILD_DIR]
#   --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer, no benchmarks
#   --release   the optimised build players get (-O3, no debug information)
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=OFF
type=RelWithDebInfo
case "${1:-}" in
  --sanitize) sanitize=ON; shift ;;
  --release) type=Release; shift ;;
esac
dir=${1:-build}
bench=ON
[ "$sanitize" = ON ] && bench=OFF

# ccache, where installed, keeps a second build (or a second clone) from compiling again what did
# not change; paths are taken relative to the clone so two clones share it.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B "$dir" "${launcher[@]}" -DCMAKE_BUILD_TYPE="$type" -DVOSKARA_WERROR=ON -DVOSKARA_SANITIZE="$sanitize" \
  -DVOSKARA_BENCH="$bench" >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}"
