#!/usr/bin/env bash
# The saver's CPU share and resident memory on full-HD and 4K screens, side by side with
# xscreensaver's maze hack on the same screen, and the time from a key press to the saver's exit
# while a maze is carved and while it pauses. Each program runs alone on a private Xvfb for
# SECONDS (default 60); the programs of one screen size take turns on the same Xvfb.
#
#   bench/cpu_rss.sh [SECONDS] [WIDTHxHEIGHT ...]
#
# QUORVEL names the saver (default: build/main/platform/linux/quorvel); QUORVEL_SPUN, when set, a
# second build measured beside it (one configured with -DQUORVEL_SPUN_PACE=ON, the counted loop
# spun). QUORVEL_SETTINGS holds lines of the saver's settings file (e.g. $'GenSpeed=10'), the
# defaults otherwise; MAZE_ARGS the hack's options (e.g. '--solve-delay 100000'). The maze hack is
# taken from /usr/libexec/xscreensaver/maze (Debian's xscreensaver-data-extra) and left out when
# missing; QUORVEL_NO_KEYS=1 leaves out the key presses.
# CPU is user plus system time over the wall time, in per cent of one core, of the program and of
# the X server while it ran, and the two together; RSS is sampled every second (largest sample)
# and the kernel's high-water mark; frame is one 32-bit screen image.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
shift || true
sizes=("$@")
((${#sizes[@]})) || sizes=(1920x1080 3840x2160)
quorvel=${QUORVEL:-$root/build/main/platform/linux/quorvel}
spun=${QUORVEL_SPUN:-}
maze=/usr/libexec/xscreensaver/maze
read -r -a maze_args <<<"${MAZE_ARGS:-}"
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
mkdir -p "$XDG_CONFIG_HOME/Quorvel"
settings() { printf '[Settings]\n%s\n' "$1" >"$XDG_CONFIG_HOME/Quorvel/Quorvel.ini"; }
settings "${QUORVEL_SETTINGS:-}"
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
  x0=$(ticks "$xvfb_pid")
  w0=$(date +%s%N)
  for ((i = 0; i < seconds; ++i)); do
    sleep 1
    rss=$(kib "$pid" VmRSS)
    ((rss > peak)) && peak=$rss
  done
  t1=$(ticks "$pid")
  x1=$(ticks "$xvfb_pid")
  w1=$(date +%s%N)
  local hwm
  hwm=$(kib "$pid" VmHWM)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v s="$size" -v t="$((t1 - t0))" -v x="$((x1 - x0))" \
    -v hz="$ticks_per_second" -v w="$((w1 - w0))" -v p="$peak" -v h="$hwm" -v f="$frame" \
    'BEGIN { c = 100 / hz / (w / 1e9)
             printf "| %s | %s | %.2f %% | %.2f %% | %.2f %% | %.1f MiB | %.1f MiB | %.1f MiB |\n",
             s, n, t * c, x * c, (t + x) * c, p / 1024, h / 1024, f / 1048576 }'
}

echo "| screen | program | CPU | X server CPU | together | RSS (largest sample) | RSS high-water | frame |"
echo "|---|---|---|---|---|---|---|---|"
for size in "${sizes[@]}"; do
  start_xvfb "$size"
  frame=$((${size%x*} * ${size#*x} * 4))
  measure quorvel "$quorvel" /s
  [[ -n $spun ]] && measure "quorvel, counted loop spun" "$spun" /s
  [[ -x $maze ]] && measure "maze hack" "$maze" -root "${maze_args[@]}"
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
done

[[ ${QUORVEL_NO_KEYS:-0} == 1 ]] && exit 0

# Key to exit: from just before the key is handed to xdotool (one process for all presses, reading
# its commands from a pipe, so its start-up is not in the figure) until the saver has been reaped,
# after two seconds of drawing: once while the slowest carving of 2-pixel cells goes on, once
# while large cells, carved at once, pause.
start_xvfb "${sizes[0]}"
mkfifo "$tmp/keys"
xdotool - <"$tmp/keys" &
pids+=($!)
exec 7>"$tmp/keys"
key_times() {
  local times=() i pid t0 t1
  for ((i = 0; i < key_presses; ++i)); do
    "$1" /s >/dev/null 2>&1 &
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
  printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' '
}
for saver in "$quorvel" $spun; do
  settings $'GenSpeed=10\nMinCellSize=2\nMaxCellSize=2'
  carving=$(key_times "$saver")
  settings $'GenSpeed=1\nMinCellSize=50\nMaxCellSize=50\nShowSolve=False'
  pausing=$(key_times "$saver")
  printf '\nkey to exit at %s, ms, %d presses, %s\n  carving: %s\n  pausing: %s\n' \
    "${sizes[0]}" "$key_presses" "$(basename "$(dirname "$(dirname "$(dirname "$saver")")")")" \
    "$carving" "$pausing"
done
exec 7>&-
