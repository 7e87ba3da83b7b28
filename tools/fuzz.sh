#!/usr/bin/env bash
# Installs what is missing (tools/setup.sh --fuzz), builds the fuzz preset and runs fuzzers.
#   tools/fuzz.sh                        every fuzzer, 60 s each
#   tools/fuzz.sh save_file color_code   those fuzzers (fuzz/<name>_fuzz.cpp)
#   tools/fuzz.sh --seconds 10           each for 10 s
#   tools/fuzz.sh NAME -- -jobs=4        what follows -- goes to libFuzzer
# The seeds in fuzz/corpus/<name> are only read. New inputs go to build/fuzz/corpus/<name>, kept
# from run to run; a crash, a leak or a timeout is written to build/fuzz/artifacts/<name>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60
names=()
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds)
      [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "fuzz: --seconds needs a whole number above 0" >&2; exit 2; }
      seconds=$2
      shift 2
      ;;
    --) shift; extra=("$@"); break ;;
    -*) echo "fuzz: unknown option $1 (try --seconds N, or -- before libFuzzer's options)" >&2; exit 2 ;;
    *) names+=("$1"); shift ;;
  esac
done
if [ ${#names[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    names+=("$name")
  done
fi
for name in "${names[@]}"; do
  if [ ! -f "fuzz/${name}_fuzz.cpp" ]; then
    echo "fuzz: no fuzzer named $name (fuzz/${name}_fuzz.cpp)" >&2
    exit 2
  fi
done

tools/setup.sh --fuzz
cmake --preset fuzz >/dev/null
targets=()
for name in "${names[@]}"; do targets+=("squish_fuzz_$name"); done
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}"

failed=()
for name in "${names[@]}"; do
  corpus=build/fuzz/corpus/$name
  artifacts=build/fuzz/artifacts/$name
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "fuzz: $name for $seconds s (new inputs in $corpus)" >&2
  # libFuzzer writes new inputs into the first folder only; the seed folder after it is read.
  if ! "build/fuzz/fuzz/squish_fuzz_$name" -max_total_time="$seconds" -artifact_prefix="$artifacts/" \
    "${extra[@]}" "$corpus" "${seeds[@]}"; then
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: ${failed[*]} failed; the inputs that did it are in build/fuzz/artifacts/" >&2
  exit 1
fi
echo "fuzz: ${names[*]}: nothing found" >&2
