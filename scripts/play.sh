#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh --release build
exec build/voskara "$@"
