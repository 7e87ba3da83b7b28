#!/usr/bin/env bash
# Installs what is missing, builds the optimised game and runs it. Options go to the game
# (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target squish
exec build/release/app/squish "$@"
