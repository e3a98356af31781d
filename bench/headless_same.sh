#!/usr/bin/env bash
# What two builds leave behind after the same headless play, for showing that a change to the
# frame's cost changed nothing the player keeps. Runs an hour of `--headless --seconds 3600` and
# a scripted session of taps, holds and time away, each from an empty data dir with the wall
# clock held at one instant (bench/fixed_clock.c, preloaded), and prints one digest a run of the
# store (as `prefs dump` writes it), the analytics events, the scheduled notifications, the
# remote configuration cache and the names of the backups. Then it times the hour three times
# on the real clock. The advertising id is random by design and left out.
#
# Usage: bench/headless_same.sh [VOSKARA] > digests.txt   (VOSKARA defaults to build/voskara)
# Compare the output of two builds with diff: only the timing lines may differ.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=$(realpath "${1:-$here/../build/voskara}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cc -shared -fPIC -O2 -o "$work/fixed_clock.so" "$here/fixed_clock.c" -ldl

cat > "$work/session.txt" <<'SCRIPT'
wait 2
tap addMoneyButton
tap addMoneyButton
tap addMoneyButton
hold Row_0_-1/upgrade_bt 3
wait 300
hold Row_1_-1/upgrade_bt 2
pause
advance-clock 7200
resume
wait 120
quit
SCRIPT

digest() {
  local dir=$1
  {
    echo "store $("$game" prefs dump --data-dir "$dir" | sha256sum)"
    for f in events.jsonl notifications.json remote_config_cache.json; do
      if [ -f "$dir/$f" ]; then echo "$f $(sha256sum < "$dir/$f")"; else echo "$f absent"; fi
    done
    echo "backups $(ls "$dir/backups" 2>/dev/null | tr '\n' ' ')"
  } | sed 's/  -$//'
}

run() {
  local name=$1
  shift
  LD_PRELOAD="$work/fixed_clock.so" "$game" --headless --network off --data-dir "$work/$name" "$@" \
    >/dev/null 2>"$work/$name.err" || { cat "$work/$name.err" >&2; exit 1; }
  echo "== $name"
  digest "$work/$name"
}

run hour --seconds 3600
run session --script "$work/session.txt"

for i in 1 2 3; do
  rm -rf "$work/timed"
  start=$(date +%s.%N)
  "$game" --headless --network off --data-dir "$work/timed" --seconds 3600 >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "timing: an hour in $(echo "$end - $start" | bc) s"
done
