#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and runs it. Options go to the game
# (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
# --help and -h answer at once, from the text the program prints for them (app/usage.txt is
# compiled into it), without installing or building anything.
for arg in "$@"; do
  case "$arg" in
    --help | -h) cat app/usage.txt; exit 0 ;;
  esac
done
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target squish
exec build/release/app/squish "$@"
