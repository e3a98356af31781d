#!/usr/bin/env bash
# Remakes docs/balance.md: the shipped catalogue played by the greedy and the daily player
# models of `voskara simulate`, with their charts and milestone tables. Run it after a change to
# prices, rewards or the gem shop and commit what changed: the tables show the effect in the diff.
# Usage: balance.sh [BUILD_DIR]   (default build; needs gnuplot-nox for the charts)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
game="$build/voskara"
[ -x "$game" ] || { echo "balance: no $game; build first (scripts/build.sh $build)" >&2; exit 1; }
command -v gnuplot >/dev/null || { echo "balance: gnuplot is missing (Debian: gnuplot-nox)" >&2; exit 1; }

out=docs/balance
greedy_hours=12
player_hours=72
seed=1

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for strategy in greedy player; do
  hours=greedy_hours
  [ "$strategy" = player ] && hours=player_hours
  "$game" simulate --hours "${!hours}" --strategy "$strategy" --seed "$seed" \
    --out "$scratch/$strategy" 2>/dev/null
  mkdir -p "$out/$strategy"
  for f in economy.png guns.png milestones.csv guns.csv; do
    cp "$scratch/$strategy/$f" "$out/$strategy/$f"
  done
done

# A milestone table, unlocks left out (each one follows its gun's completion within a second).
table() {
  echo "| Game hours | Event | Gun | Prestige level |"
  echo "|---:|---|---:|---:|"
  awk -F, 'NR > 1 && $2 != "unlock" { printf "| %.2f | %s | %d | %s |\n", $1, $2, $3, $4 }' "$1"
}

guns() {
  echo "| Gun | Hours to build (first time) |"
  echo "|---:|---:|"
  awk -F, 'NR > 1 { printf "| %d | %.2f |\n", $1, $2 }' "$1"
}

{
  cat <<TEXT
# Balance: the shipped catalogue, played

Made by \`scripts/balance.sh\` with \`voskara simulate\` (seed $seed): the real game, headless,
played through the automation script's own pointer commands by two player models. Remake it after
any change to prices, rewards or the gem shop and commit it with the change; the tables below are
what a reviewer reads in the diff.

- **greedy** ($greedy_hours game hours): always buys the purchase with the best income per price
  (part rows at their best buy step, the parts' income slots), closes and collects every window,
  and takes the prestige once its points would double the income multiplier.
- **player** ($player_hours game hours): the same choices in a daily shape: 20 minutes of play,
  3 hours away, back to collect the offline earnings and the daily reward; watches a video for a
  doubled reward three times in ten.

When the game stays on a finished gun, both open the gun choice panel for the next one and pay
its unlock with money once the wallet covers it; a gun that asks for videos is unlocked only by
the daily player. Neither plays the shooting gallery or spends gems in the shop: what they show
is the income path of the part rows, the slots, offline earnings, unlocks and prestige.

## greedy

![Money and income, greedy](balance/greedy/economy.png)

![Hours per gun, greedy](balance/greedy/guns.png)

$(guns "$out/greedy/guns.csv")

$(table "$out/greedy/milestones.csv")

## player

![Money and income, player](balance/player/economy.png)

![Hours per gun, player](balance/player/guns.png)

$(guns "$out/player/guns.csv")

$(table "$out/player/milestones.csv")

## Reading the numbers

Game hours count the time away too. "complete" is the frame the last part of a gun was bought;
the prestige level is the lasting level after the reset (one point per minute of play). The full
timeline and the run as a replayable script come from running \`voskara simulate\` yourself:
\`timeline.csv\`, \`milestones.csv\`, \`actions.txt\` (feed it to \`voskara --headless --script\`).
TEXT
} > docs/balance.md
echo "balance: wrote docs/balance.md and $out/"
