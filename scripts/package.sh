#!/usr/bin/env bash
# Builds the Debian package of the game: an optimised build of the program and its icon only (no
# tests, no benchmarks), then CPack. Usage: [JOBS=N] package.sh [BUILD_DIR]; the .deb lands in
# BUILD_DIR.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${1:-build-package}
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DVOSKARA_WERROR=ON -DVOSKARA_BENCH=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}" --target voskara voskara_icon
(cd "$dir" && cpack -G DEB)
ls "$dir"/*.deb
