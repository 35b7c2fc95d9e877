#!/usr/bin/env bash
# Runs a Windows program under Wine: the Windows build's emulator for its unit tests and the
# runner of the end-to-end tests. WINEPREFIX comes from the caller (the test build names one,
# which scripts/test-windows.sh prepares); Wine's own chatter is off unless WINEDEBUG says
# otherwise, and no .NET or browser engine is ever offered for installation.
set -euo pipefail
: "${WINEPREFIX:?set WINEPREFIX to the Wine prefix to run in}"
export WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Debian's wine64 package keeps the loader out of PATH; the wine package adds a wrapper.
wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
exec "$wine" "$@"
