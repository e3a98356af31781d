#!/usr/bin/env bash
# Installs what the game needs, builds the game alone and starts it; arguments go to the game.
# The tests, benchmarks and fuzzers are scripts/test.sh's business, not a player's first start.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --game
bash scripts/build.sh --game build
exec build/voskara "$@"
