#!/usr/bin/env bash
# How quickly a key ends the full-screen saver at each screen size: RUNS times (default 20) on a
# private Xvfb of each size, the saver is started, left to carve for a moment, and sent a key by
# quorvel-exit-probe through XTEST (and XSync, so that the server has it at once); from the moment
# the key was sent, the time until the saver's windows have left the screen (the server reported
# them unmapped or destroyed) and until its process has ended. Prints min, median and max of both in
# milliseconds, one row per size.
#
#   bench/exit_time.sh [RUNS] [WIDTHxHEIGHT ...]
#
# BUILD names the build (default build/main): its platform/linux/quorvel and
# bench/quorvel-exit-probe are used. QUORVEL_SETTINGS holds lines of the saver's settings
# file, by default 2-pixel cells carved at speed 10, whose grid is the largest; SETTLE the seconds
# the saver draws before the key (default 1.5). TWIN=1 declares two monitors, the screen's left and
# right halves (xrandr --setmonitor), so that the saver runs in two parts, one a process of its
# own: then the windows are gone when both parts' windows are.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-20}
shift || true
sizes=("$@")
((${#sizes[@]})) || sizes=(1920x1080 3840x2160)
build=${BUILD:-$root/build/main}
quorvel=$build/platform/linux/quorvel
probe=$build/bench/quorvel-exit-probe
settle=${SETTLE:-1.5}

for program in "$quorvel" "$probe"; do
  [[ -x $program ]] || { echo "no $program: build it first" >&2; exit 1; }
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-exit.XXXXXX")
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# A private settings folder: these settings, whatever the user has stored.
export XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp
mkdir -p "$XDG_CONFIG_HOME/Quorvel"
printf '[Settings]\n%s\n' "${QUORVEL_SETTINGS:-$'GenSpeed=10\nMinCellSize=2\nMaxCellSize=2'}" \
  >"$XDG_CONFIG_HOME/Quorvel/Quorvel.ini"

start_xvfb() {
  : >"$tmp/display"
  # -noreset: declared monitors stay when the last client leaves.
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${1}x24" 3>"$tmp/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  pids+=("$xvfb_pid")
  local n
  for _ in $(seq 1 100); do
    n=$(tr -dc 0-9 <"$tmp/display")
    if [[ -n $n ]] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
      export DISPLAY=":$n"
      [[ ${TWIN:-0} == 1 ]] && declare_halves "${1%x*}" "${1#*x}"
      return 0
    fi
    sleep 0.1
  done
  echo "could not start Xvfb at $1" >&2
  exit 1
}

declare_halves() {
  local half=$(($1 / 2))
  xrandr --setmonitor QLeft "$half/300x$2/300+0+0" none >/dev/null &&
    xrandr --setmonitor QRight "$half/300x$2/300+$half+0" none >/dev/null ||
    { echo "xrandr --setmonitor failed" >&2; exit 1; }
}

# min, median and max of the numbers on stdin.
spread() {
  sort -g | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.2f | %.2f | %.2f", v[1], m, v[NR] }'
}

echo "| screen | runs | windows gone, ms: min | median | max | process ended, ms: min | median | max |"
echo "|---|---|---|---|---|---|---|---|"
for size in "${sizes[@]}"; do
  start_xvfb "$size"
  : >"$tmp/times"
  for ((i = 0; i < runs; ++i)); do
    "$quorvel" /s >/dev/null 2>&1 &
    pid=$!
    pids+=("$pid")
    # The probe waits for the window itself; the saver first draws for a moment.
    sleep "$settle"
    if ! "$probe" "$pid" QuorvelSaver >>"$tmp/times"; then
      echo "run $i at $size: no figure" >&2
      kill "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
  done
  printf '| %s | %d | %s | %s |\n' "${size/x/ × }" "$(wc -l <"$tmp/times")" \
    "$(cut -d' ' -f1 "$tmp/times" | spread)" "$(cut -d' ' -f2 "$tmp/times" | spread)"
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
done
