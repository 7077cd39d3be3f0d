#!/usr/bin/env bash
# Builds the client's libFuzzer targets (clang-14, address and undefined-behaviour sanitizers) and
# runs each for a set time at the lowest priority, from the seed corpus in tests/fuzz/client/corpus
# plus what earlier runs found (build/fuzz-client/work). Prints each target's runs and coverage; a
# crash, or an input that takes over 25 s (the machine may be loaded), leaves its input in
# build/fuzz-client/ (crash-*, timeout-*, oom-*) and makes the script fail.
# Usage: scripts/fuzz-client.sh [-t SECONDS (600)] [TARGET...]   (targets: fuzz_frame_cutter ...)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=600
while getopts "t:" opt; do
  case $opt in
  t) seconds=$OPTARG ;;
  *) sed -n '2,6p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
targets=("$@")
((${#targets[@]})) || targets=(fuzz_frame_cutter fuzz_number_codec fuzz_process_message)

nice -n 19 "$root/scripts/build.sh" --target fuzz_client >/dev/null
fuzz="$root/build/fuzz-client"
failed=0
for target in "${targets[@]}"; do
  corpus=${target#fuzz_}
  mkdir -p "$fuzz/work/$corpus" "$fuzz/logs"
  log="$fuzz/logs/$target.log"
  dict=()
  [ -f "$root/tests/fuzz/client/$corpus.dict" ] && dict=(-dict="$root/tests/fuzz/client/$corpus.dict")
  echo "== $target for ${seconds}s"
  if ! nice -n 19 "$fuzz/bin/$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$fuzz/" "${dict[@]}" \
      "$fuzz/work/$corpus" "$root/tests/fuzz/client/corpus/$corpus" >"$log" 2>&1; then
    failed=1
    echo "   FAILED: see $log and the crash input in $fuzz/"
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::peak_rss_mb' "$log" | sed 's/^/   /' || true
done
exit $failed
