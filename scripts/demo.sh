#!/usr/bin/env bash
# Installs, builds and starts the main job: the reference market server with
# the demo case on 127.0.0.1:26888, and the client logged in to it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
bin="$root/build/bin"
case_file="${ORB_CASE:-$root/cases/demo.json}"

"$bin/orbmarket" --case "$case_file" --host 127.0.0.1 --port 26888 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
sleep 1

client=("$bin/orbrazidi" --host 127.0.0.1 --port 26888 --name student1 --connect)
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "${client[@]}"
else
  shot="$root/demo.png"
  echo "No display found: running the client under xvfb-run; its windows are saved to $shot after 10 seconds."
  xvfb-run -a -s "-screen 0 1280x800x24" "${client[@]}" --screenshot "$shot" --after 10
  echo "Saved $shot"
fi
