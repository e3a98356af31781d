#!/usr/bin/env bash
# Runs every GoogleTest program of a build with its tests in random order, once per seed, so a
# test that leans on what an earlier one left behind fails here. GoogleTest reads the order from
# the environment, so ctest runs each program as usual, with its own settings.
# Usage: shuffle.sh [BUILD_DIR] [SEED...]   (defaults: build, seeds 1 2 3)
# JOBS=N runs that many programs at once (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${1:-build}
shift || true
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3)

failed=()
for seed in "${seeds[@]}"; do
  echo "== seed $seed"
  if ! GTEST_SHUFFLE=1 GTEST_RANDOM_SEED="$seed" \
      ctest --test-dir "$dir" -R '^test_' --output-on-failure -j"${JOBS:-3}"; then
    failed+=("$seed")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "shuffled runs failed with seed(s): ${failed[*]}" >&2
  exit 1
fi
echo "every seed passed: ${seeds[*]}"
