#!/usr/bin/env bash
# Configures and builds one build tree. Usage: build.sh [--sanitize] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=OFF
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=ON
  shift
fi
dir=${1:-build}
bench=ON
[ "$sanitize" = ON ] && bench=OFF

cmake -S . -B "$dir" -DVOSKARA_WERROR=ON -DVOSKARA_SANITIZE="$sanitize" -DVOSKARA_BENCH="$bench" >/dev/null
cmake --build "$dir" -j"$(nproc)"
