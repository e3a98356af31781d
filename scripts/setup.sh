#!/usr/bin/env bash
# Installs the Debian packages Voskara builds and runs with. Safe to run again: it asks apt only
# for what is missing, and does nothing when everything is there.
# Usage: setup.sh [--game|--format]
#   --game    only what building and playing the game needs (scripts/play.sh)
#   --format  only the formatter (scripts/format.sh)
set -euo pipefail

packages=(
  build-essential cmake pkg-config git ccache
  libsqlite3-dev nlohmann-json3-dev libfmt-dev libcli11-dev libcurl4-openssl-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libbullet-dev
  fonts-dejavu-core fonts-noto-cjk libfontconfig-dev
)
if [ "${1:-}" = "--format" ]; then
  packages=(clang-format-14)
elif [ "${1:-}" != "--game" ]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev sox
    gnuplot-nox  # the charts of voskara simulate and docs/balance.md
    clang-14 libclang-rt-14-dev  # libFuzzer and the sanitizer runtimes for scripts/fuzz.sh
    clang-format-14  # scripts/format.sh --check
    lintian appstream desktop-file-utils  # the checks of scripts/package.sh --check
    man-db bsdextrautils  # the man page test renders the page as man does
  )
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
