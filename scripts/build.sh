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

cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="$type" -DVOSKARA_WERROR=ON -DVOSKARA_SANITIZE="$sanitize" \
  -DVOSKARA_BENCH="$bench" >/dev/null
cmake --build "$dir" -j"$(nproc)"
