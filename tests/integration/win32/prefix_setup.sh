# Fixture of the Wine tests: one fresh Wine prefix for the whole run (wineboot is slow). The
# tests reset the saver's registry key themselves.
set -u
: "${QUORVEL_WINEPREFIX:?set by CMake}"
export WINEPREFIX=$QUORVEL_WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
wineserver -k >/dev/null 2>&1
rm -rf "$WINEPREFIX"
mkdir -p "$(dirname "$WINEPREFIX")"
wine wineboot -i >/dev/null 2>&1 || { echo "FAIL: wineboot could not create $WINEPREFIX" >&2; exit 1; }
# Wine draws the window frames itself, as Windows does: the tests' Xvfb runs no window manager.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 ||
  { echo "FAIL: could not configure the Wine prefix" >&2; exit 1; }
wineserver -w
[[ -d $WINEPREFIX/drive_c ]] || { echo "FAIL: no drive_c in $WINEPREFIX" >&2; exit 1; }
