#!/usr/bin/env bash
# The exact crash points: each scenario runs once to count its write calls, then once per call
# with SIGKILL delivered as that call starts (strace's fault injection), so every write point of
# a scripted purchase, a spin bought in the gem shop, a spin of the wheel paid with gems, an
# import, a restore, the backups and the first start is a kill point. After each kill: the store opens (the program's own read-only dump, which
# refuses a damaged store), nothing was set aside, the keys the scenario changes hold either all
# their old values or all their new ones, and every backup that appeared opens and holds either
# the store before the run or the store after the kill.
#
# Usage: sweep.sh [--long] [--jobs N] BINARY [SCENARIO...]
#   The short form kills at every write call (write, pwrite64, writev); --long also at every
#   sync, truncate, rename and unlink. Scenarios: purchase spin wheel import restore backup
#   first-start. SWEEP_JOBS (or --jobs) runs that many points at once (default 2); SWEEP_KEEP=1
#   keeps the working folder and says where it is.
set -euo pipefail

long=0
jobs=${SWEEP_JOBS:-2}
while [ $# -gt 0 ]; do
  case "$1" in
    --long) long=1; shift ;;
    --jobs) jobs=$2; shift 2 ;;
    --point) break ;;
    *) break ;;
  esac
done

here=$(cd "$(dirname "$0")" && pwd)
calls="write pwrite64 writev"
[ "$long" = 1 ] && calls="$calls fsync fdatasync ftruncate rename renameat renameat2 unlink unlinkat"

dump() { "$bin" prefs dump --data-dir "$1" 2>/dev/null; }

# The command of a scenario, with the data dir it acts on.
command_of() {
  local scenario=$1 dir=$2 fix=$3
  case "$scenario" in
    purchase | spin | wheel | wheel-still)
      echo "$bin --headless --culture en-US --script $fix/../$scenario.txt --data-dir $dir"
      ;;
    import) echo "$bin saves import $fix/../import.json --data-dir $dir" ;;
    restore) echo "$bin saves restore $(cat "$fix/../restore-name") --data-dir $dir" ;;
    backup) echo "$bin --headless --culture en-US --seconds 0.2 --data-dir $dir" ;;
    first-start) echo "$bin --headless --culture en-US --seconds 2 --data-dir $dir" ;;
  esac
}

# The keys a scenario changes in one go, as a jq array; "all" for every key of the store.
keys_of() {
  case "$1" in
    # A spin of the wheel paid with gems, and its prize: whatever the run changes that the same
    # run without the spin does not (the keys are found, so a prize stored under a new key counts).
    wheel) cat "$2/keys.json" ;;
    # A part's step: its progress, price and income, and the wallet's income.
    purchase) echo '["countMoneyInSeconds0-1","curMoneyInSecond","curPrice_0-1","curProgres0-1","lvl0-1"]' ;;
    # A spin from the gem shop: the gems and the spin.
    spin) echo '["curGems","howSpin"]' ;;
    import | restore) echo all ;;
    *) echo none ;;
  esac
}

# A game that was away ten seconds or more greets the player with its offline window, which
# would take the script's taps: a scenario that plays starts from a game that has just closed.
just_closed() {
  case "$1" in
    purchase | spin | wheel | wheel-still | backup)
      "$bin" --headless --culture en-US --seconds 0.05 --data-dir "$2" >/dev/null 2>&1
      ;;
  esac
}

# A started game with its first days behind it: the fixture most scenarios start from.
played_store() {
  "$bin" --headless --culture en-US --seconds 2 --data-dir "$1" >/dev/null 2>&1
}

setup() {
  local scenario=$1 root=$2
  local fix=$root/fixture
  mkdir -p "$fix"
  case "$scenario" in
    purchase)
      played_store "$fix"
      printf 'wait 1.2\ntap Row_0_-1/upgrade_bt\nwait 0.5\n' >"$root/purchase.txt"
      ;;
    spin)
      played_store "$fix"
      printf 'wait 1\ntap store_bt\nwait 1\ntap storeItem_spin_1/buy_bt\nwait 0.5\n' >"$root/spin.txt"
      ;;
    wheel)
      played_store "$fix"
      "$bin" prefs set howSpin 0 --type int --data-dir "$fix" >/dev/null
      printf 'wait 1\ntap luckySpin_bt\nwait 1\ntap spin_diamonds_bt\nwait 4.5\ntap GetReward_bt\nwait 1\n' \
        >"$root/wheel.txt"
      printf 'wait 1\ntap luckySpin_bt\nwait 1\nwait 4.5\nwait 1\n' >"$root/wheel-still.txt"
      ;;
    import)
      played_store "$fix"
      # Another save to import: the same game a purchase later, with more gems.
      local other=$root/other
      played_store "$other"
      "$bin" prefs set curGems 777 --type int --data-dir "$other" >/dev/null
      "$bin" prefs set curMoney 123456 --type string --data-dir "$other" >/dev/null
      "$bin" saves export "$root/import.json" --data-dir "$other" >/dev/null
      ;;
    restore)
      played_store "$fix"
      "$bin" prefs set curGems 555 --type int --data-dir "$fix" >/dev/null
      # The oldest backup holds the game before that change.
      "$bin" saves list --data-dir "$fix" | tail -1 | cut -f1 >"$root/restore-name"
      ;;
    backup) played_store "$fix" ;;
    first-start) ;;
  esac
}

# One kill point: copies the fixture, runs the command killed before call number $n of $call,
# and checks what it left. Prints one line per fault.
point() {
  local root=$1 scenario=$2 call=$3 n=$4
  local fix=$root/fixture dir=$root/point-$call-$n
  cp -a "$fix" "$dir"
  just_closed "$scenario" "$dir"
  # What the run starts from, and the backups it had.
  local before=$dir.before.json
  if [ -e "$dir/prefs.sqlite" ]; then dump "$dir" >"$before"; else echo '{}' >"$before"; fi
  mkdir -p "$dir.backups"
  cp -a "$dir/backups/." "$dir.backups/" 2>/dev/null
  local cmd
  cmd=$(command_of "$scenario" "$dir" "$fix")
  # In a subshell, so the shell's own "Killed" notice goes with its stderr.
  # shellcheck disable=SC2086
  (strace -f -qq -o /dev/null -e trace="$call" -e inject="$call":signal=KILL:when="$n" \
    $cmd >/dev/null 2>"$dir.stderr" || true) 2>/dev/null
  local where="$scenario: killed before $call #$n"
  if ls "$dir" | grep -q '\.broken-'; then
    echo "$where: the store was set aside"
    return
  fi
  local after
  if ! after=$(dump "$dir"); then
    echo "$where: the store does not open: $("$bin" prefs dump --data-dir "$dir" 2>&1 >/dev/null)"
    return
  fi
  local keys
  keys=$(keys_of "$scenario" "$root")
  [ "$keys" = all ] && [ "$after" = "$(cat "$root/B.json")" ] && touch "$root/done-$call-$n"
  if [ "$keys" = all ]; then
    if [ "$after" != "$(cat "$before")" ] && [ "$after" != "$(cat "$root/B.json")" ]; then
      echo "$where: the store is neither the one before nor the one after: $(jq -c --slurpfile a "$before" --slurpfile b "$root/B.json" \
        '. as $s | [keys[] | select($s[.] != $a[0][.] and $s[.] != $b[0][.])] | .[:5]' <<<"$after") differ from both"
    fi
  elif [ "$keys" != none ]; then
    local torn
    torn=$(jq -c --argjson k "$keys" --slurpfile a "$before" --slurpfile b "$root/B.json" '
      . as $s | def pick($o): [$k[] | {(.): $o[.]}] | add;
      if pick($s) == pick($a[0]) or pick($s) == pick($b[0]) then empty
      else {after: pick($s), before: pick($a[0]), done: pick($b[0])} end' <<<"$after")
    [ -n "$torn" ] && echo "$where: one side of the transaction without the other: $torn"
    # Counted by the caller: kills late enough must find the scenario's work done.
    jq -e --argjson k "$keys" --slurpfile b "$root/B.json" \
      '. as $s | all($k[]; $s[.] == $b[0][.])' <<<"$after" >/dev/null && touch "$root/done-$call-$n"
  fi
  # Every backup that is new (or changed) opens and is the store before the run or after it.
  local b name
  for b in "$dir"/backups/*.sqlite; do
    [ -e "$b" ] || continue
    name=$(basename "$b")
    if [ -e "$dir.backups/$name" ] && cmp -s "$b" "$dir.backups/$name"; then continue; fi
    local look=$dir.look-$name
    mkdir -p "$look"
    cp "$b" "$look/prefs.sqlite"
    local held
    if ! held=$(dump "$look"); then
      echo "$where: the backup $name does not open"
    elif [ "$held" != "$(cat "$before")" ] && [ "$held" != "$after" ]; then
      echo "$where: the backup $name holds neither the store before the run nor the one after it: $(jq -c --slurpfile a "$before" --argjson s "$after" \
        '. as $h | [keys[] | select($h[.] != $a[0][.] and $h[.] != $s[.])] | .[:5]' <<<"$held") differ from both"
    fi
  done
  if [ "$scenario" = first-start ]; then
    # What a first start left must carry the next one (after the backups were looked at:
    # this start takes its own).
    if ! "$bin" --headless --culture en-US --seconds 1 --data-dir "$dir" --log "$dir.log" \
      >/dev/null 2>&1 || grep -q '^E: ' "$dir.log" || ls "$dir" | grep -q '\.broken-'; then
      echo "$where: the next start fails: $(grep '^E: ' "$dir.log" | head -2)"
    fi
  fi
  rm -rf "$dir" "$dir".*
}

if [ "${1:-}" = --point ]; then
  # A check that cannot run says so in its line; it never stops the other points.
  set +e
  bin=$2
  point "$3" "$4" "$5" "$6"
  exit 0
fi

command -v strace >/dev/null || { echo "sweep.sh: strace is needed (apt-get install strace)"; exit 2; }
bin=$(realpath "${1:?usage: sweep.sh [--long] [--jobs N] BINARY [SCENARIO...]}")
shift
scenarios=("$@")
[ ${#scenarios[@]} -eq 0 ] && scenarios=(purchase spin wheel import restore backup first-start)

work=$(mktemp -d "${TMPDIR:-/tmp}/voskara-sweep-XXXXXX")
[ -n "${SWEEP_KEEP:-}" ] && echo "sweep: working in $work" || trap 'rm -rf "$work"' EXIT
faults=0
for scenario in "${scenarios[@]}"; do
  root=$work/$scenario
  mkdir -p "$root"
  setup "$scenario" "$root"
  # A read-only command still creates a store where there is none: the first start's stays empty.
  if [ -e "$root/fixture/prefs.sqlite" ]; then dump "$root/fixture" >"$root/A.json"; else echo '{}' >"$root/A.json"; fi
  # The run without a kill: what the scenario does, and how many calls it makes.
  ref=$root/reference
  cp -a "$root/fixture" "$ref"
  just_closed "$scenario" "$ref"
  [ -e "$ref/prefs.sqlite" ] && dump "$ref" >"$root/reference-before.json"
  traced=$(echo "$calls" | tr ' ' ',')
  # shellcheck disable=SC2046
  if ! strace -f -qq -o "$root/trace" -e trace="$traced" \
    $(command_of "$scenario" "$ref" "$root/fixture") >/dev/null 2>"$root/reference.stderr"; then
    echo "$scenario: the run without a kill fails: $(tail -2 "$root/reference.stderr")"
    faults=$((faults + 1))
    continue
  fi
  dump "$ref" >"$root/B.json"
  if [ "$scenario" = wheel ]; then
    still=$root/still
    cp -a "$root/fixture" "$still"
    just_closed wheel-still "$still"
    dump "$still" >"$root/still-before.json"
    # shellcheck disable=SC2046
    $(command_of wheel-still "$still" "$root/fixture") >/dev/null 2>&1
    dump "$still" >"$root/still.json"
    jq -c --slurpfile a "$root/reference-before.json" --slurpfile s0 "$root/still-before.json" \
      --slurpfile s "$root/still.json" '. as $b |
      # The close time, the calendar date, the play timer and the money move with the clock and
      # the earning tick, whether they moved in the run without the spin or not.
      ["timeWhenClose", "LastRewardDate", "PrestigeTime", "curMoney"] as $clock |
      [($b + $a[0]) | keys[] | select($b[.] != $a[0][.] and $s[0][.] == $s0[0][.])
        | select(. as $k | $clock | index($k) | not)]' \
      "$root/B.json" >"$root/keys.json"
    echo "wheel: the spin changes $(cat "$root/keys.json")"
  fi
  keys=$(keys_of "$scenario" "$root")
  if [ "$keys" != none ] && [ "$keys" != all ] &&
    [ "$(jq -c --argjson k "$keys" '[$k[] as $x | .[$x]]' "$root/A.json")" = \
      "$(jq -c --argjson k "$keys" '[$k[] as $x | .[$x]]' "$root/B.json")" ]; then
    echo "$scenario: the run changed none of $keys; the scenario tests nothing"
    faults=$((faults + 1))
    continue
  fi
  if [ "$keys" = all ] && cmp -s "$root/A.json" "$root/B.json"; then
    echo "$scenario: the run changed nothing; the scenario tests nothing"
    faults=$((faults + 1))
    continue
  fi
  # strace counts each call per thread: the most any thread made is the last point.
  points=()
  for call in $calls; do
    most=$(awk -v c="$call" '{ split($2, a, "("); if (a[1] == c) n[$1]++ }
      END { m = 0; for (t in n) if (n[t] > m) m = n[t]; print m }' "$root/trace")
    for ((i = 1; i <= most; i++)); do points+=("$call $i"); done
  done
  found=$(printf '%s\n' "${points[@]}" |
    xargs -P "$jobs" -L 1 bash "$here/sweep.sh" --point "$bin" "$root" "$scenario" || true)
  count=$(printf '%s\n' "$found" | grep -c . || true)
  done_points=$(find "$root" -maxdepth 1 -name 'done-*' | wc -l)
  if [ "$keys" != none ] && [ "$done_points" -eq 0 ]; then
    found=$(printf '%s\n%s' "$found" "$scenario: no kill came after the work was done: the points test nothing" | grep .)
    count=$((count + 1))
  fi
  echo "$scenario: ${#points[@]} kill points, $count faults ($done_points found the work done)"
  if [ "$count" -gt 0 ]; then
    printf '%s\n' "$found" | head -5
    faults=$((faults + count))
  fi
done
[ "$faults" -eq 0 ]
