#!/usr/bin/env bash
# The saver's CPU share and resident memory on full-HD and 4K screens, side by side with
# xscreensaver's maze hack on the same screen, and the time from a key press to the saver's exit.
# Each program runs alone on a private Xvfb for SECONDS (default 60) with its default settings.
#
#   bench/cpu_rss.sh [SECONDS] [WIDTHxHEIGHT ...]
#
# QUORVEL names the saver (default: build/main/platform/linux/quorvel); the maze hack is taken from
# /usr/libexec/xscreensaver/maze (Debian's xscreensaver-data-extra) and left out when missing.
# CPU is user plus system time over the wall time, in per cent of one core; RSS is sampled every
# second (largest sample) and the kernel's high-water mark; frame is one 32-bit screen image.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
shift || true
sizes=("$@")
((${#sizes[@]})) || sizes=(1920x1080 3840x2160)
quorvel=${QUORVEL:-$root/build/main/platform/linux/quorvel}
maze=/usr/libexec/xscreensaver/maze
key_presses=5

[[ -x $quorvel ]] || { echo "no saver at $quorvel: build it first" >&2; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-bench.XXXXXX")
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# A private settings folder: the defaults, whatever the user has stored.
export XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp
mkdir -p "$XDG_CONFIG_HOME"
ticks_per_second=$(getconf CLK_TCK)

start_xvfb() {
  : >"$tmp/display"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 "${1}x24" 3>"$tmp/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  pids+=("$xvfb_pid")
  local n i
  for i in $(seq 1 100); do
    n=$(tr -dc 0-9 <"$tmp/display")
    if [[ -n $n ]] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
      export DISPLAY=":$n"
      return 0
    fi
    sleep 0.1
  done
  echo "could not start Xvfb at $1" >&2
  exit 1
}

# User plus system clock ticks of a process.
ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
kib() { awk -v k="$2" '$1 == k ":" { print $2 }' "/proc/$1/status"; }

# measure NAME COMMAND...: one row of the table.
measure() {
  local name=$1
  shift
  "$@" >/dev/null 2>>"${QUORVEL_BENCH_LOG:-/dev/null}" &
  local pid=$! t0 t1 w0 w1 peak=0 rss i
  pids+=("$pid")
  sleep 1
  t0=$(ticks "$pid")
  w0=$(date +%s%N)
  for ((i = 0; i < seconds; ++i)); do
    sleep 1
    rss=$(kib "$pid" VmRSS)
    ((rss > peak)) && peak=$rss
  done
  t1=$(ticks "$pid")
  w1=$(date +%s%N)
  local hwm
  hwm=$(kib "$pid" VmHWM)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v s="$size" -v t="$((t1 - t0))" -v hz="$ticks_per_second" \
    -v w="$((w1 - w0))" -v p="$peak" -v h="$hwm" -v f="$frame" \
    'BEGIN { printf "| %s | %s | %.1f %% | %.1f MB | %.1f MB | %.1f MB |\n",
             s, n, 100 * t / hz / (w / 1e9), p / 1024, h / 1024, f / 1048576 }'
}

echo "| screen | program | CPU | RSS (largest sample) | RSS high-water | frame |"
echo "|---|---|---|---|---|---|"
for size in "${sizes[@]}"; do
  start_xvfb "$size"
  frame=$((${size%x*} * ${size#*x} * 4))
  measure quorvel "$quorvel" /s
  [[ -x $maze ]] && measure "maze hack" "$maze" -root
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
done

# Key to exit: from just before the key is handed to xdotool (one process for all presses, reading
# its commands from a pipe, so its start-up is not in the figure) until the saver has been reaped,
# after two seconds of drawing.
start_xvfb "${sizes[0]}"
mkfifo "$tmp/keys"
xdotool - <"$tmp/keys" &
pids+=($!)
exec 7>"$tmp/keys"
times=()
for ((i = 0; i < key_presses; ++i)); do
  "$quorvel" /s >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  for _ in $(seq 1 100); do
    xdotool search --onlyvisible --name '^QuorvelSaver$' >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 2
  t0=$(date +%s%N)
  echo "key shift" >&7
  wait "$pid" || true
  t1=$(date +%s%N)
  times+=($(((t1 - t0) / 1000000)).$(((t1 - t0) / 100000 % 10)))
done
exec 7>&-
printf '\nkey to exit at %s, ms, %d presses: %s\n' "${sizes[0]}" "$key_presses" \
  "$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')"
