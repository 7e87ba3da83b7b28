#!/usr/bin/env bash
# Formats the C++ files with the tree's .clang-format.
#   tools/format.sh            formats the files changed since the last commit (and new ones)
#   tools/format.sh --all      formats every file
#   tools/format.sh --check    changes nothing; fails, naming the files, when any file is off
# The tree is written by clang-format 14 (Debian bookworm's); another major version may break
# lines differently, so --check only says so and passes there.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='\.(h|cpp)$'
case "${1:-}" in
  --check | --all) files=$(git ls-files | grep -E "$pattern" || true) ;;
  "") files=$( (git diff --name-only HEAD; git ls-files --others --exclude-standard) | grep -E "$pattern" | sort -u || true) ;;
  *) echo "format: unknown option $1 (try --all or --check)" >&2; exit 2 ;;
esac
[ -z "$files" ] && exit 0
if [ "${1:-}" = "--check" ]; then
  version=$(clang-format --version | grep -o 'version [0-9]*' | grep -o '[0-9]*$')
  if [ "$version" != 14 ]; then
    echo "format: clang-format $version is not the one the tree is written with (14): not checked" >&2
    exit 0
  fi
  off=$(printf '%s\n' $files | xargs -P "$(nproc)" -n 16 clang-format --dry-run --Werror 2>&1 |
    grep -oE '^[^:]+:[0-9]+:[0-9]+: error' | cut -d: -f1 | sort -u || true)
  if [ -n "$off" ]; then
    echo "format: not in the house style (run tools/format.sh --all, or clang-format -i FILE):" >&2
    printf '  %s\n' $off >&2
    exit 1
  fi
  exit 0
fi
for f in $files; do [ -f "$f" ] && clang-format -i "$f"; done
