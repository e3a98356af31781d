#!/usr/bin/env bash
# Builds the Debian package of the game: an optimised build of the program, its icons and its
# man page only (no tests, no benchmarks), with Debian's hardening flags, then CPack. The binary
# goes to /usr/games, as section games asks.
# Usage: [JOBS=N] package.sh [--check] [BUILD_DIR]; the .deb lands in BUILD_DIR.
#   --check  then hold the package to Debian's and the desktops' rules: lintian with no error
#            or warning, the software-centre entry and the menu entry validated (as CI does)
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
if [ "${1:-}" = "--check" ]; then
  check=true
  shift
fi
dir=${1:-build-package}

# Debian's own flags, with bindnow on top of its defaults (fortify, stack protector, relro).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DVOSKARA_WERROR=ON -DVOSKARA_TESTS=OFF \
  -DVOSKARA_BENCH=OFF -DVOSKARA_INSTALL_BINDIR=games -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "${launcher[@]}" >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}" --target voskara voskara_desktop_files
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/voskara_*.deb)
echo "$deb"

if $check; then
  # Info tags are advice; an error or a warning fails the check.
  lintian --fail-on error,warning --display-info "$deb"
  appstreamcli validate --no-net packaging/voskara.metainfo.xml
  desktop-file-validate packaging/voskara.desktop
  echo "package.sh: $deb passes lintian, appstreamcli and desktop-file-validate"
fi
