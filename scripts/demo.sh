#!/usr/bin/env bash
# Installs, builds and starts the main job: the reference market server with
# the demo case on 127.0.0.1:26888, and the client logged in to it.
#   --calc   also starts LibreOffice Calc (its own profile under build/) with the
#            workbook build/demo-sheet.ods linked to the client: the market data
#            and the trader's history flow into its sheets "Market Data" and
#            "History", and order codes typed into column A trade.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
withCalc=false
[ "${1:-}" = "--calc" ] && withCalc=true
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
bin="$root/build/bin"
case_file="${ORB_CASE:-$root/cases/demo.json}"
display=false
{ [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; } && display=true

pids=()
calcPort=2002
peer() { printf '%s\n' "$@" | /usr/bin/python3 "$root/tests/support/calc_peer.py" "$calcPort" >/dev/null 2>&1 || true; }
cleanUp() {
  if $withCalc; then peer 'terminate'; fi
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanUp EXIT

"$bin/orbmarket" --case "$case_file" --host 127.0.0.1 --port 26888 &
pids+=($!)
sleep 1

client=("$bin/orbrazidi" --host 127.0.0.1 --port 26888 --name student1 --connect)
if $withCalc; then
  sheet="$root/build/demo-sheet.ods"
  profile="file://$root/build/demo-calc-profile"
  accept="--accept=socket,host=127.0.0.1,port=$calcPort;urp;StarOffice.ComponentContext"
  # A window needs LibreOffice with a user interface (libreoffice-calc); the
  # installed one may have none, and then Calc runs headless.
  if $display && ls /usr/lib/libreoffice/program/libvclplug_*.so >/dev/null 2>&1; then
    soffice --calc --norestore "-env:UserInstallation=$profile" "$accept" &
    client+=(--calc "127.0.0.1:$calcPort" --link "$sheet")
  else
    soffice --headless --invisible --norestore --nologo --nodefault "-env:UserInstallation=$profile" "$accept" &
    client+=(--calc "127.0.0.1:$calcPort" --calc-headless --link "$sheet")
    # Calc shows nothing: print its market-data sheet now and then.
    (while sleep 5; do
      printf 'read\tdemo-sheet.ods\tMarket Data\tB1:J3\n' |
        /usr/bin/python3 "$root/tests/support/calc_peer.py" "$calcPort" 2>/dev/null |
        sed -n 's/^ok\t/Market Data sheet: /p' | tr '|' '\n'
    done) &
    pids+=($!)
  fi
fi

if $display; then
  "${client[@]}"
else
  shot="$root/demo.png"
  after=10
  $withCalc && after=30
  echo "No display found: running the client under xvfb-run; its windows are saved to $shot after $after seconds."
  xvfb-run -a -s "-screen 0 1280x800x24" "${client[@]}" --screenshot "$shot" --after "$after"
  echo "Saved $shot"
fi
