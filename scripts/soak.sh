#!/usr/bin/env bash
# The kill tests, on the optimised build (build/, built first if needed):
# 1. the kill soak: N runs (default 20) of the headless game on one data dir, each killed with
#    SIGKILL at a random moment, each followed by checks that the store opens, that nothing was
#    set aside or logged as an error, and that the store holds the money and gems the game had
#    committed and shown before the kill (the game logs them, --log-commits);
# 2. the purchase soak: N runs of a script that takes calendar days and buys boosts and spins
#    with gems while prestige points accrue, killed at random moments, each kill and each state
#    the game committed checked for a cost without its good or a good without its cost;
# 3. the exact crash points (tests/crashpoints/sweep.sh): a kill at every write call of a
#    purchase, a spin bought in the gem shop, a spin of the wheel paid with gems, an import, a
#    restore, the backups and the first start;
#    --long kills at every sync, truncate, rename and unlink too.
# Usage: soak.sh [N] [SEED] [--long]
set -euo pipefail
cd "$(dirname "$0")/.."

long=()
args=()
for a in "$@"; do
  if [ "$a" = --long ]; then long=(--long); else args+=("$a"); fi
done
runs=${args[0]:-20}
seed=()
[ -n "${args[1]:-}" ] && seed=(--seed "${args[1]}")
dir=${BUILD_DIR:-build}
[ -d "$dir" ] || bash scripts/build.sh "$dir"
cmake --build "$dir" -j"${JOBS:-$(nproc)}" --target kill_soak voskara >/dev/null

status=0
"$dir/tests/kill_soak" --binary "$dir/voskara" --runs "$runs" "${seed[@]}" || status=1
"$dir/tests/kill_soak" --binary "$dir/voskara" --runs "$runs" "${seed[@]}" --purchases assets ||
  status=1
SWEEP_JOBS=${JOBS:-$(nproc)} bash tests/crashpoints/sweep.sh "${long[@]}" "$dir/voskara" || status=1
exit $status
