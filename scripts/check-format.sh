#!/usr/bin/env bash
# Fails when a tracked C++ file differs from the house .clang-format; names
# each file and line. Fix with: clang-format -i <file>.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror
