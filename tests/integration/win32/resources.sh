# The resources of quorvel.scr, read back from the file: the version record (1.3.0 from the
# project's version, the product name the system's screen-saver list looks for, a description),
# the list name in string 1, the icon with its eight sizes, and the manifest for the current common controls and
# per-monitor DPI awareness. Needs no Wine: windres of the cross toolchain decompiles them.
set -u
: "${QUORVEL_SCR:?set by CMake}" "${QUORVEL_WINDRES:?set by CMake}" "${QUORVEL_VERSION:?}"
rc=$("$QUORVEL_WINDRES" -i "$QUORVEL_SCR" -O rc) || { echo "FAIL: windres cannot read $QUORVEL_SCR" >&2; exit 1; }
commas=${QUORVEL_VERSION//./, }
expected=(
  "FILEVERSION $commas, 0"
  "PRODUCTVERSION $commas, 0"
  "VALUE \"ProductName\", \"SCRNSAVE:QuorvelSaver\""
  "VALUE \"FileVersion\", \"$QUORVEL_VERSION\""
  "VALUE \"ProductVersion\", \"$QUORVEL_VERSION\""
  "VALUE \"FileDescription\", \"Quorvel maze screen saver\""
  "1, \"QuorvelSaver\""
  "1 14 /* RT_GROUP_ICON */"
  "1 3 /* RT_ICON */"
  "Has 8 elements"
  '"\020\020\000\000", 1, 32,'
  '"\024\024\000\000", 1, 32,'
  '"\030\030\000\000", 1, 32,'
  '"\040\040\000\000", 1, 32,'
  '"\050\050\000\000", 1, 32,'
  '"\060\060\000\000", 1, 32,'
  '"\100\100\000\000", 1, 32,'
  '"\000\000\000\000", 1, 32,'
  "1 24 /* RT_MANIFEST */"
  "Microsoft.Windows.Common-Controls"
  "PerMonitorV2"
)
status=0
for line in "${expected[@]}"; do
  if ! grep -qF -- "$line" <<<"$rc"; then
    echo "FAIL: the resources lack: $line" >&2
    status=1
  fi
done
exit $status
