#!/usr/bin/env bash
# Installs what the build, the game and the tests need, on Debian (bookworm or later).
#   tools/setup.sh          the build, the game and the tests
#   tools/setup.sh --fuzz   those and what the fuzz preset needs besides (clang, libFuzzer)
#   tools/setup.sh --web    those and what the web preset needs besides (emscripten)
#   tools/setup.sh --web-test  those and what the page's browser test needs (chromium, node)
# Runs apt-get as root, or through sudo. Packages already present are left alone.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config git ca-certificates python3
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libstb-dev libegl-dev libgles-dev
  libegl-mesa0 libgl1-mesa-dri
  fonts-dejavu-core clang-format
)
# The distribution's default clang and its runtime libraries, which hold libFuzzer and clang's
# sanitizers (on bookworm: clang-14 and libclang-rt-14-dev).
fuzz_packages=(clang libclang-rt-dev)
# Debian's emscripten (3.1.6 on bookworm) builds the web page offline: its C and C++ libraries
# come prebuilt, and it brings the node modules its linker runs.
web_packages=(emscripten)
# The page's test drives headless Chromium (WebGL2 on its software renderer) from node.
web_test_packages=(emscripten chromium nodejs)

case "${1:-}" in
  "") ;;
  --fuzz) packages+=("${fuzz_packages[@]}") ;;
  --web) packages+=("${web_packages[@]}") ;;
  --web-test) packages+=("${web_test_packages[@]}") ;;
  *) echo "setup: unknown option $1 (try --fuzz, --web or --web-test)" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "setup: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
echo "setup: installing ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
