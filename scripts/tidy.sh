#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over the program's C++
# source files in the build's compile_commands.json (the generated files of the
# build left out) and fails on any warning. By default the tests and benchmarks
# are left out too: the allowlist is held by the program's code; give a regex
# ("." for every file) to look at others. Run ./scripts/build.sh first: the
# sources include files the build generates. Slow, so not part of the test
# command.
#   scripts/tidy.sh [build-dir] [file-regex]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
filter=${2:-'^(?!.*/(tests|bench)/)'}
[ -f "$build/compile_commands.json" ] || {
    echo "no $build/compile_commands.json: run ./scripts/build.sh first" >&2
    exit 2
}
tidy=$(command -v clang-tidy-14 || command -v clang-tidy) || { echo "clang-tidy is not installed" >&2; exit 2; }

mapfile -t files < <(python3 - "$build/compile_commands.json" "$root" "$filter" <<'PY'
import json, re, sys
entries, root, pattern = json.load(open(sys.argv[1])), sys.argv[2] + '/', re.compile(sys.argv[3])
seen = set()
for e in entries:
    f = e['file']
    if f.startswith(root) and not f.startswith(root + 'build') and '/build/' not in f[len(root):] and pattern.search(f) and f not in seen:
        seen.add(f)
        print(f)
PY
)
((${#files[@]})) || { echo "no source file matches" >&2; exit 2; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# One clang-tidy per file, JOBS (2) at a time, each into its own log.
export tidy build out
printf '%s\0' "${files[@]}" | xargs -0 -P "${JOBS:-2}" -I{} sh -c \
    'nice "$tidy" -p "$build" --quiet "$1" >"$out/$(echo "$1" | tr / _).log" 2>/dev/null || true' _ {}
findings=$(cat "$out"/*.log | grep -c ': warning: \|: error: ' || true)
if [ "$findings" -gt 0 ]; then
    cat "$out"/*.log | grep -A3 ': warning: \|: error: '
    echo "clang-tidy: $findings findings in ${#files[@]} files" >&2
    exit 1
fi
echo "clang-tidy: ${#files[@]} files, no findings"
