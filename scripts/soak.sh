#!/usr/bin/env bash
# The kill soak: N runs (default 20) of the headless game on one data dir, each killed with
# SIGKILL at a random moment, each followed by checks that the store opens, that nothing was set
# aside or logged as an error, and that the store holds the money and gems the game had committed
# and shown before the kill (the game logs them, --log-commits). Builds build/ first if needed.
# Usage: soak.sh [N] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-20}
dir=${BUILD_DIR:-build}
[ -d "$dir" ] || bash scripts/build.sh "$dir"
cmake --build "$dir" -j"${JOBS:-$(nproc)}" --target kill_soak voskara >/dev/null
args=(--binary "$dir/voskara" --runs "$runs")
[ -n "${2:-}" ] && args+=(--seed "$2")
"$dir/tests/kill_soak" "${args[@]}"
