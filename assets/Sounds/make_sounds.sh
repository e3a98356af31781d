#!/usr/bin/env bash
# Regenerates the game's sound clips with sox. The clips are committed; the build never runs this.
# Usage: assets/Sounds/make_sounds.sh  (writes next to itself)
set -euo pipefail

out="$(cd "$(dirname "$0")" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Plucked notes draw noise; fixed seeds make a rerun give the same files.
export SOX_OPTS="-R"
rate=22050
fmt=(-r "$rate" -b 16 -c 1)

# A tone of several partials summed to one channel: tone FILE SECONDS TYPE FREQ...
tone() {
  local file=$1 seconds=$2 type=$3
  shift 3
  local parts=()
  for f in "$@"; do parts+=("$type" "$f"); done
  sox -c "$#" -r "$rate" -n -b 16 -c 1 "$file" synth "$seconds" "${parts[@]}" remix - gain -n -3
}

# ammo: a bright two-step clink, like a coin dropped on a counter.
tone "$tmp/a1.wav" 0.05 sine 1318.5 2637 3955.5
tone "$tmp/a2.wav" 0.10 sine 1975.5 3951 5926.5
sox "$tmp/a1.wav" "$tmp/a1f.wav" fade t 0.002 0.05 0.012
sox "$tmp/a2.wav" "$tmp/a2f.wav" fade t 0.001 0.10 0.085
sox "$tmp/a1f.wav" "$tmp/a2f.wav" "${fmt[@]}" "$out/ammo.wav" \
  highpass 600 reverb 15 50 20 fade t 0 0.15 0.02 norm -3

# reward: a plucked major arpeggio up to the octave, each note ringing into the next.
notes=(%3 %7 %10 %15 %19)
i=0
mixes=()
for n in "${notes[@]}"; do
  sox -n "${fmt[@]}" "$tmp/r$i.wav" synth 0.45 pluck "$n" fade t 0.003 0.45 0.3 \
    pad "$(echo "$i * 0.09" | bc -l)" 0
  mixes+=("$tmp/r$i.wav")
  i=$((i + 1))
done
sox -m "${mixes[@]}" "$tmp/reward_dry.wav" gain -n -6
sox "$tmp/reward_dry.wav" "${fmt[@]}" "$out/reward.wav" \
  gain -3 reverb 35 50 60 trim 0 0.6 fade t 0 0.6 0.2 norm -3

# upgrade: a quick rising square sweep, softened and given a little grit.
tone "$tmp/u1.wav" 0.25 square 330:1320 495:1980
sox "$tmp/u1.wav" "${fmt[@]}" "$out/upgrade.wav" \
  lowpass 3500 overdrive 6 gain -4 fade t 0.005 0.25 0.12 reverb 20 50 30 norm -3

# music: C - Am - F - G, four seconds each, a soft pad, a bass note and a plucked arpeggio.
# Every chord fades in and out inside its own four seconds so the loop joins without a seam.
chords=("-9 -5 -2" "-12 -9 -5" "-16 -12 -9" "-14 -10 -7")
parts=()
c=0
for chord in "${chords[@]}"; do
  read -r r t f <<<"$chord"
  pad=()
  for s in $r $t $f; do pad+=(sine "%$s" triangle "%$((s + 12))"); done
  sox -c 6 -r "$rate" -n -b 16 -c 1 "$tmp/pad$c.wav" synth 4 "${pad[@]}" remix - gain -n -3 \
    fade t 0.8 4 1.2 vol 0.35
  sox -n "${fmt[@]}" "$tmp/bass$c.wav" synth 4 sine "%$((r - 12))" fade t 0.05 4 1.5 vol 0.5
  arp=()
  k=0
  for s in $r $t $f $((r + 12)) $f $t $r $t; do
    sox -n "${fmt[@]}" "$tmp/arp${c}_$k.wav" synth 0.5 pluck "%$((s + 12))" fade t 0.005 0.5 0.4
    arp+=("$tmp/arp${c}_$k.wav")
    k=$((k + 1))
  done
  sox "${arp[@]}" "$tmp/arp$c.wav" vol 0.3
  sox -m "$tmp/pad$c.wav" "$tmp/bass$c.wav" "$tmp/arp$c.wav" "$tmp/chord$c.wav" gain -n -3
  parts+=("$tmp/chord$c.wav")
  c=$((c + 1))
done
sox "${parts[@]}" "$tmp/music_dry.wav" gain -n -6
sox "$tmp/music_dry.wav" "${fmt[@]}" "$tmp/music.wav" \
  lowpass 5000 gain -3 reverb 40 50 70 fade t 0.02 16 0.3 norm -12
sox "$tmp/music.wav" -C 3 "$out/music.ogg"
