#!/usr/bin/env bash
# The saver's peak resident memory (the kernel's high-water mark, VmHWM, read from
# /proc/PID/status at the end of each run, so no moment between samples is missed) for each
# generator with 2-pixel cells and with the default cell sizes, on a private Xvfb and on a private
# headless sway, each figure beside its mark:
#   depth-first and Prim: one frame plus 12 MiB on X11, two frames plus 12 MiB on Wayland;
#   Kruskal: the same frames, its wall list and its links at the largest grid the screen holds
#   (3 bytes a wall and a link), plus 4 MiB.
#
#   bench/peak_memory.sh [SECONDS] [RUNS] [WIDTHxHEIGHT ...]
#
# SECONDS a run (default 30), RUNS runs of each case (default 3; the table gives min, median and
# max), sizes by default 1920x1080 and 3840x2160. QUORVEL names the saver (default:
# build/main/platform/linux/quorvel); PEAK_PLATFORMS says which of "x11 wayland" to run (both by
# default; Wayland needs sway, and root to run it as nobody). On Wayland the saver is the leader
# showing the first output, of the size measured; the second output's part is another process.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mark_only=()
[[ ${1:-} == --mark ]] && { mark_only=("$@"); set --; }
seconds=${1:-30}
runs=${2:-3}
shift 2 || shift $#
sizes=("$@")
((${#sizes[@]})) || sizes=(1920x1080 3840x2160)
quorvel=${QUORVEL:-$root/build/main/platform/linux/quorvel}
platforms=${PEAK_PLATFORMS:-x11 wayland}
((${#mark_only[@]})) || [[ -x $quorvel ]] || { echo "no saver at $quorvel: build it first" >&2; exit 1; }

mib=1048576
# The largest margin divisor of the layout: the smallest margin is a 24th of each side.
margin_divisor=24
# Bytes of one of Kruskal's walls and links up to 2^23 cells, and above.
small_entry=3 large_entry=4 large_grid=$((1 << 23))

# mark PLATFORM WIDTH HEIGHT ALGORITHM SMALLEST_CELL: the mark in MiB.
mark() {
  local frames=1 w=$2 h=$3 cell=$5
  [[ $1 == wayland ]] && frames=2
  if [[ $4 != 3 ]]; then
    awk -v f="$frames" -v w="$w" -v h="$h" 'BEGIN { printf "%.1f", f * w * h * 4 / 1048576 + 12 }'
    return
  fi
  local cols=$(((w - w / margin_divisor) / cell)) rows=$(((h - h / margin_divisor) / cell))
  local cells=$((cols * rows)) entry=$small_entry
  ((cells >= large_grid)) && entry=$large_entry
  local walls=$((2 * cells - cols - rows))
  awk -v f="$frames" -v w="$w" -v h="$h" -v e="$entry" -v walls="$walls" -v cells="$cells" \
    'BEGIN { printf "%.1f", (f * w * h * 4 + e * walls + e * (cells + 1)) / 1048576 + 4 }'
}

# bench/peak_memory.sh --mark PLATFORM WIDTH HEIGHT ALGORITHM SMALLEST_CELL: the mark alone
# (bench/wine_bench.sh's memory uses it; PLATFORM x11 counts one frame).
if ((${#mark_only[@]})); then
  mark "${mark_only[@]:1}"
  echo
  exit 0
fi

kib() { awk -v k="$2" '$1 == k ":" { print $2 }' "/proc/$1/status"; }

# stats FIGURES...: min, median and max.
stats() {
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 }
    END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%.1f | %.1f | %.1f", v[1], m, v[NR] }'
}

# cases: ALGORITHM LABEL SETTINGS (the smallest cell size last, for the mark).
cases=(
  "1|depth-first, 2-pixel cells|MinCellSize=2,MaxCellSize=2|2"
  "2|Prim, 2-pixel cells|MinCellSize=2,MaxCellSize=2|2"
  "3|Kruskal, 2-pixel cells|MinCellSize=2,MaxCellSize=2|2"
  "1|depth-first, default cells||2"
  "2|Prim, default cells||2"
  "3|Kruskal, default cells||2"
)

# settings_text ALGORITHM SETTINGS: the settings file's lines.
settings_text() {
  printf 'Algorithm=%s\n' "$1"
  [[ -n $2 ]] && tr ',' '\n' <<<"$2"
  return 0
}

if [[ -z ${PEAK_NO_HEADER:-} ]]; then
  echo "| platform | screen | maze | peak, MiB: min | median | max | mark | within |"
  echo "|---|---|---|---|---|---|---|---|"
fi

row() {
  local platform=$1 size=$2 label=$3 mark=$4
  shift 4
  local worst
  worst=$(printf '%s\n' "$@" | sort -n | tail -n 1)
  printf '| %s | %s | %s | %s | %s | %s |\n' "$platform" "$size" "$label" "$(stats "$@")" "$mark" \
    "$(awk -v p="$worst" -v m="$mark" 'BEGIN { print (p <= m ? "yes" : "no") }')"
}

if [[ " $platforms " == *" x11 "* ]]; then
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-peak.XXXXXX")
  pids=()
  trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null; rm -rf "$tmp"' EXIT
  export XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp
  mkdir -p "$XDG_CONFIG_HOME/Quorvel"
  for size in "${sizes[@]}"; do
    : >"$tmp/display"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "${size}x24" 3>"$tmp/display" >/dev/null 2>&1 &
    xvfb=$!
    pids+=("$xvfb")
    for _ in $(seq 1 100); do
      n=$(tr -dc 0-9 <"$tmp/display")
      [[ -n $n ]] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break
      sleep 0.1
    done
    export DISPLAY=":$n"
    for c in "${cases[@]}"; do
      IFS='|' read -r algorithm label settings cell <<<"$c"
      { echo '[Settings]'; settings_text "$algorithm" "$settings"; } \
        >"$XDG_CONFIG_HOME/Quorvel/Quorvel.ini"
      peaks=()
      for ((r = 0; r < runs; ++r)); do
        "$quorvel" /s >/dev/null 2>&1 &
        pid=$!
        pids+=("$pid")
        sleep "$seconds"
        peaks+=("$(awk -v k="$(kib "$pid" VmHWM)" 'BEGIN { printf "%.1f", k / 1024 }')")
        kill "$pid"
        wait "$pid" 2>/dev/null || true
      done
      row X11 "$size" "$label" "$(mark x11 "${size%x*}" "${size#*x}" "$algorithm" "$cell")" \
        "${peaks[@]}"
    done
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
  done
fi

if [[ -n ${PEAK_WAYLAND_SIZE:-} ]]; then
  # One screen size on Wayland, in a shell of its own: the tests' helpers end only the children
  # of the shell that started them.
  size=$PEAK_WAYLAND_SIZE
  set +e
  source "$root/tests/integration/lib.sh"
  source "$root/tests/integration/wayland/wayland_lib.sh"
  Q_OUT1_W=${size%x*} Q_OUT1_H=${size#*x}
  QUORVEL=$quorvel
  q_start_sway >/dev/null
  for c in "${cases[@]}"; do
    IFS='|' read -r algorithm label settings cell <<<"$c"
    { echo '[Settings]'; settings_text "$algorithm" "$settings"; } >"$Q_INI"
    chown "$Q_NOBODY" "$Q_INI"
    peaks=()
    for ((r = 0; r < runs; ++r)); do
      q_start_quorvel /s
      sleep "$seconds"
      peaks+=("$(awk -v k="$(kib "$Q_PID" VmHWM)" 'BEGIN { printf "%.1f", k / 1024 }')")
      kill "$Q_PID"
      wait "$Q_PID" 2>/dev/null || true
    done
    row Wayland "$size" "$label" \
      "$(mark wayland "${size%x*}" "${size#*x}" "$algorithm" "$cell")" "${peaks[@]}"
  done
  exit 0
fi

if [[ " $platforms " == *" wayland "* ]]; then
  export QUORVEL_VIRTUAL_POINTER=${QUORVEL_VIRTUAL_POINTER:-$(dirname "$(dirname "$(dirname "$quorvel")")")/tests/integration/wayland/quorvel_virtual_pointer}
  for size in "${sizes[@]}"; do
    PEAK_WAYLAND_SIZE=$size PEAK_PLATFORMS=none PEAK_NO_HEADER=1 bash "${BASH_SOURCE[0]}" "$seconds" "$runs"
  done
fi
