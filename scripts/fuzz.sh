#!/usr/bin/env bash
# Builds the libFuzzer targets of the market server and of the client with
# clang (address and undefined-behaviour sanitizers) into build-fuzz/ and runs
# each for a set time, starting from its seed corpus, its dictionary if it
# has one (tests/fuzz/<target>.dict) and its past crashes under tests/fuzz/.
# What a run finds is kept in build-fuzz/corpus/; a crash is saved as
# build-fuzz/crashes/<target>-crash-* and fails the run: copy it into
# tests/fuzz/regressions/<target>/ once mended, so it is replayed by ctest.
#
#   scripts/fuzz.sh [--seconds N] [--build-only] [session_input|case_loader|frame_cutter|
#                   number_codec|process_message ...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=60
build_only=0
targets=()
while (($#)); do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --build-only) build_only=1; shift ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
((${#targets[@]})) || targets=(session_input case_loader frame_cutter number_codec process_message)

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link"
# Several fuzz runs may start at once (ctest -j): one builds, the others wait.
mkdir -p "$build"
exec 9>"$build/.lock"
flock 9
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORB_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
nice cmake --build "$build" -j2 --target $(printf 'fuzz_%s ' "${targets[@]}")
flock -u 9
((build_only)) && exit 0

mkdir -p "$build/crashes"
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  seeds=("$root/tests/fuzz/corpus/$target")
  [ -d "$root/tests/fuzz/regressions/$target" ] && seeds+=("$root/tests/fuzz/regressions/$target")
  dictionary=()
  [ -f "$root/tests/fuzz/$target.dict" ] && dictionary=(-dict="$root/tests/fuzz/$target.dict")
  echo "== fuzz_$target for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 nice -n 19 "$build/bin/fuzz_$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$target-" "${dictionary[@]}" "$corpus" "${seeds[@]}"
done
