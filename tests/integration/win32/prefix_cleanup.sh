# Fixture of the Wine tests: removes the run's Wine prefix.
set -u
: "${QUORVEL_WINEPREFIX:?set by CMake}"
export WINEPREFIX=$QUORVEL_WINEPREFIX
wineserver -k >/dev/null 2>&1
wineserver -w >/dev/null 2>&1
rm -rf "$WINEPREFIX"
