#!/usr/bin/env bash
# The kill -9 loop (tests/slimes/save_kill_loop_test.cpp): a child process saves the preferences
# and the save file in a loop through the game's own code and is killed with SIGKILL at random
# moments; after every kill each file must hold its old or its new content whole, and a temporary
# the kill left must never be read. The tests run it with 300 kills (about 7 s in the ci build).
#   tools/kill_loop.sh                     300 kills, in the ci build
#   tools/kill_loop.sh 5000                that many kills
#   tools/kill_loop.sh --preset release 1000
set -euo pipefail
cd "$(dirname "$0")/.."
preset=ci
kills=300
while [ $# -gt 0 ]; do
  case "$1" in
    --preset)
      [ -n "${2:-}" ] || { echo "kill_loop: --preset needs a name (dev, ci or release)" >&2; exit 2; }
      preset=$2
      shift 2
      ;;
    -h | --help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *)
      [[ "$1" =~ ^[1-9][0-9]*$ ]] || { echo "kill_loop: the number of kills is a whole number above 0, not $1" >&2; exit 2; }
      kills=$1
      shift
      ;;
  esac
done
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target squish_slimes_tests >/dev/null
start=$SECONDS
SQUISH_KILL_LOOP_KILLS=$kills "build/$preset/tests/squish_slimes_tests" --gtest_filter='KillLoop.*' --gtest_brief=1
echo "kill_loop: $kills kills in $((SECONDS - start)) s"
