#!/usr/bin/env bash
# Includes run only downward between the layers. Prints every offending
# include as file:line:text and exits non-zero when there is one.
#   - a client file outside any ui/ folder includes no ui/ path and no
#     QtWidgets header (windows, and only windows, live under ui/);
#   - net/wire/ includes only net/wire/ and the standard library;
#   - server/ and pricing/ include no client folder (net/wire/ is shared);
#   - no client file includes server/.
# app/ is the program itself, on top of every layer; tests/ and bench/ may
# include anything.
set -euo pipefail
cd "$(dirname "$0")/.."

client='(app|automation|calc|charts|common|dispatch|excel|info|messaging|net|trading)/'
# The QtWidgets headers, as installed; the module's own include path too.
widgetsDir="$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)/QtWidgets"
widgets=$(find "$widgetsDir" -maxdepth 1 -type f -name 'Q*' ! -name '*.h' -printf '%f\n' | paste -sd'|')
[ -n "$widgets" ] || { echo "no QtWidgets headers found in $widgetsDir" >&2; exit 2; }

status=0
# includes FILE...: every include line of the files, as file:line:text.
includes() { (($#)) && grep -HnE '^[[:space:]]*#[[:space:]]*include' "$@" || true; }
# report: every line read is an offence.
report() {
    local line
    while IFS= read -r line; do
        echo "$line"
        status=1
    done
}

core=() wire=() outside=() clientFiles=()
while IFS= read -r f; do
    case $f in
    net/wire/*) wire+=("$f") ;;
    server/* | pricing/*) outside+=("$f") ;;
    tests/* | bench/*) ;;
    app/* | */ui/*) clientFiles+=("$f") ;;
    *) clientFiles+=("$f") core+=("$f") ;;
    esac
done < <(git ls-files '*.h' '*.cpp')

report < <(includes "${core[@]}" | grep -E "[<\"]([a-z]+/)*ui/|<(QtWidgets[/>]|($widgets)>)" || true)
report < <(includes "${wire[@]}" | grep -vE '#include ("net/wire/[^"]*"|<[a-z0-9_]+(\.h)?>)' || true)
report < <(includes "${outside[@]}" | grep -E "\"$client" | grep -v '"net/wire/' || true)
report < <(includes "${clientFiles[@]}" | grep -E '"server/' || true)
exit $status
