#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers (warnings are errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/format.sh --check
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)"
# Tests run headless: no display, no sound device, never the player's own data folder.
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen EGL_PLATFORM=surfaceless
export SQUISH_DATA_DIR="$(mktemp -d)"
trap 'rm -rf "$SQUISH_DATA_DIR"' EXIT
ctest --preset ci -j "$(nproc)"
