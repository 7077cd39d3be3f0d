#!/usr/bin/env bash
# The client's command line without any display: help and version print and
# succeed, a plain start says in one line how to run it and fails, a
# screenshot still works.
set -uo pipefail
client=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$scratch"
fail() { echo "FAIL: $*"; exit 1; }

out=$("$client" --help 2>&1) || fail "--help exited $?: $out"
grep -q -- '--screenshot' <<<"$out" || fail "--help does not list the options: $out"
out=$("$client" --version 2>&1) || fail "--version exited $?: $out"
[ "$out" = "orbRazidi 8.5" ] || fail "--version printed: $out"

"$client" >"$scratch/out" 2>"$scratch/err"
status=$?
[ "$status" -ne 0 ] || fail "a start without a display succeeded"
[ "$status" -lt 128 ] || fail "a start without a display crashed ($status)"
[ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "not one line: $(cat "$scratch/err")"
grep -q 'xvfb-run' "$scratch/err" || fail "no advice: $(cat "$scratch/err")"

"$client" --calculator option --screenshot "$scratch/shot.png" --after 0 >/dev/null 2>&1 ||
  fail "a screenshot without a display failed"
[ -s "$scratch/shot.png" ] || fail "no screenshot saved"
echo "command line behaves without a display"
