#!/usr/bin/env bash
# Holds the tree to its .clang-format (clang-format 14, the version Debian 12 ships).
#   format.sh          rewrites every C++ file that does not follow it
#   format.sh --check  changes nothing; lists the files that do not follow it and fails
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --format
tool=clang-format-14
command -v "$tool" >/dev/null 2>&1 || tool=clang-format
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.cc' '*.hpp')
if [ "${1:-}" = "--check" ]; then
  bad=()
  for f in "${files[@]}"; do
    "$tool" --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
  done
  if [ ${#bad[@]} -gt 0 ]; then
    printf 'format: %s does not follow .clang-format\n' "${bad[@]}" >&2
    echo "format: ${#bad[@]} file(s); run bash scripts/format.sh to fix them" >&2
    exit 1
  fi
  echo "format: ${#files[@]} files follow .clang-format"
else
  "$tool" -i "${files[@]}"
fi
