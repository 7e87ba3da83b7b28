#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers (warnings are errors), builds the web page
# and runs every test, the page's own in headless Chromium among them.
#   tools/test.sh                       everything
#   SQUISH_WEB_TEST=off tools/test.sh   without the page: no emscripten or browser, its test skips
set -euo pipefail
cd "$(dirname "$0")/.."
web="${SQUISH_WEB_TEST:-required}"
case "$web" in
  required) tools/setup.sh --web-test ;;
  off) tools/setup.sh ;;
  *) echo "test: SQUISH_WEB_TEST is 'required' (the default) or 'off', not '$web'" >&2; exit 2 ;;
esac
tools/format.sh --check
# The compiler cache where there is one. Paths inside this tree are hashed relative to it, so
# another clone of the tree finds the same entries (the web build's, which carry no debug info).
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake --preset ci "${launcher[@]}" >/dev/null
cmake --build --preset ci -j "$(nproc)"
if [ "$web" = required ]; then
  cmake --preset web "${launcher[@]}" >/dev/null
  cmake --build --preset web -j "$(nproc)"
fi
# Tests run headless: no display, no sound device, never the player's own data folder. The page's
# test fails, rather than skips, when the page or its browser is missing (tests/web/page_test.sh).
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen EGL_PLATFORM=surfaceless
export SQUISH_DATA_DIR="$(mktemp -d)"
export SQUISH_WEB_TEST="$web"
trap 'rm -rf "$SQUISH_DATA_DIR"' EXIT
ctest --preset ci -j "$(nproc)"
