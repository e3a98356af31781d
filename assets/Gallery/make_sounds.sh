#!/usr/bin/env bash
# Regenerates the gallery's sound clips (Sounds/shot.wav, Sounds/reload.wav) with sox. The clips
# are committed; the build never runs this. Usage: assets/Gallery/make_sounds.sh
set -euo pipefail

out="$(cd "$(dirname "$0")/../Sounds" && pwd)"
export SOX_OPTS="-R"
fmt=(-r 22050 -b 16 -c 1)

# shot: a burst of noise with a low thump under it, over in a tenth of a second.
sox -n "${fmt[@]}" "$out/shot.wav" synth 0.14 whitenoise synth 0.14 sine mix 90 \
  lowpass 2600 overdrive 8 fade t 0.001 0.14 0.12 gain -n -3

# reload: two dry clicks of metal, the second a little higher.
sox -n "${fmt[@]}" /tmp/gallery_click1.wav synth 0.05 square 900 fade t 0.001 0.05 0.045
sox -n "${fmt[@]}" /tmp/gallery_click2.wav synth 0.06 square 1400 fade t 0.001 0.06 0.05 \
  pad 0.12 0
sox -m /tmp/gallery_click1.wav /tmp/gallery_click2.wav "${fmt[@]}" "$out/reload.wav" \
  highpass 500 gain -n -6
rm -f /tmp/gallery_click1.wav /tmp/gallery_click2.wav
