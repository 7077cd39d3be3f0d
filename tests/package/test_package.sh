#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root and runs the installed client from there.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$build"
cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/*.deb)
# Read whole first: grep -q leaving early would kill dpkg-deb with SIGPIPE and fail the pipeline.
info=$(dpkg-deb --info "$deb")
grep -q 'Depends:.*libqt6widgets6' <<<"$info" || { echo "no Qt dependency declared"; exit 1; }
dpkg -x "$deb" "$scratch/root"
root="$scratch/root/usr"
for f in bin/orbrazidi bin/orbmarket lib/orbrazidi/liborbop32.so lib/orbrazidi/liborbbdt.so \
         share/orbrazidi/help/index.htm share/orbrazidi/help/orbCases.htm share/orbrazidi/help/supportindex.htm \
         share/orbrazidi/cases/demo.json share/applications/orbrazidi.desktop \
         share/icons/hicolor/scalable/apps/orbrazidi.svg; do
  compgen -G "$root/$f" >/dev/null || { echo "missing from the package: /usr/$f"; exit 1; }
done
"$root/bin/orbmarket" --help >/dev/null
shot="$scratch/option.png"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch" \
  "$root/bin/orbrazidi" --calculator option --screenshot "$shot" --after 1
[ -s "$shot" ] || { echo "the installed client saved no screenshot"; exit 1; }
echo "package $(basename "$deb") installs and runs"
