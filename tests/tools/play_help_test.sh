#!/usr/bin/env bash
# tools/play.sh --help and -h print the game's options without installing or building anything,
# and they print exactly what the program prints for --help.
#   play_help_test.sh SQUISH      (SQUISH: the built program)
set -euo pipefail
squish=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
# Every tool an install or a build would run first fails here, naming itself.
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
for tool in cmake ninja apt-get sudo dpkg-query; do
  printf '#!/bin/sh\necho "play_help_test: tools/play.sh ran %s" >&2\nexit 1\n' "$tool" >"$fake/$tool"
  chmod +x "$fake/$tool"
done
expected=$("$squish" --help)
for flag in --help -h; do
  got=$(PATH="$fake:$PATH" "$root/tools/play.sh" "$flag")
  if [ "$got" != "$expected" ]; then
    echo "play_help_test: tools/play.sh $flag does not print what squish --help prints:" >&2
    diff <(echo "$expected") <(echo "$got") >&2 || true
    exit 1
  fi
done
echo "play_help_test: tools/play.sh --help and -h print the program's help without building"
