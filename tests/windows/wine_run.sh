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
# Wine's helpers (services, the desktop of this display) start with the first program and
# outlive it, holding on to that program's output, which the tests read to its end. Started
# first on /dev/null, they leave the program's output to end with the program.
if [ -n "${DISPLAY:-}" ]; then
  "$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
fi
exec "$wine" "$@"
