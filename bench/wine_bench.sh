#!/usr/bin/env bash
# The Windows saver under Wine and Xvfb (1024 x 768):
#   steps    the steps per second the saver window shows at the smallest delay against the raster
#            alone (quorvel-step-bench, three turns each)
#   exits    the time from a key press, a button press and the fourth mouse move to the end of
#            quorvel.scr /s (median and largest of five runs each) on a bare X server, once with
#            Wine's windows unmanaged as in the tests' prefix and once managed as Wine has them by
#            default, and under openbox; counted from the moment xdotool has sent the input and
#            returned, and, as an upper bound, from xdotool's start (which includes its start-up)
#   memory   the peak resident memory (VmHWM at the end of a run) of quorvel.scr /s with 2-pixel
#            cells for each generator, on Xvfb at 1920 x 1080 and 3840 x 2160, less that of an
#            empty program (quorvel-wine-idle) on the same server, against what the saver may add:
#            a frame plus 12 MiB (depth-first, Prim), a frame, Kruskal's walls and links plus
#            4 MiB (bench/peak_memory.sh --mark); QUORVEL_WINE_MEMORY_SECONDS a run (default 20)
# Usage: bench/wine_bench.sh WIN32_BUILD_DIR [steps|exits|memory|all]
# QUORVEL_WINE_SETUPS names the exits' setups (default "unmanaged managed openbox");
# QUORVEL_WINE_SETTINGS holds settings for the exits' runs, KEY=VALUE separated by blanks (e.g.
# "GenSpeed=10 MinCellSize=2 MaxCellSize=2" for a key pressed while the slowest carving goes on).
# The Wine prefix is made once in WIN32_BUILD_DIR/bench-wineprefix.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
win32=${1:?usage: wine_bench.sh WIN32_BUILD_DIR [steps|exits|all]}
what=${2:-all}
win32=$(cd "$win32" && pwd)
export QUORVEL_LIB=$root/tests/integration/lib.sh
export QUORVEL_WINEPREFIX=$win32/bench-wineprefix
export QUORVEL_SCR=$win32/platform/win32/quorvel.scr
step_bench=$win32/bench/quorvel-step-bench.exe
runs=5

[[ -d $QUORVEL_WINEPREFIX/drive_c ]] || bash "$root/tests/integration/win32/prefix_setup.sh" ||
  exit 1
source "$root/tests/integration/win32/wine_lib.sh"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# median_max MS...: "median <m>, largest <x>".
median_max() {
  local sorted
  sorted=($(printf '%s\n' "$@" | sort -n))
  echo "median ${sorted[$((${#sorted[@]} / 2))]}, largest ${sorted[-1]}"
}

# exit_ms CASE: one run of the saver ended by CASE (key, click, move); prints the milliseconds
# to the end of the process from xdotool's return and from its start.
exit_ms() {
  local setting
  for setting in ${QUORVEL_WINE_SETTINGS:-}; do qw_set_setting "${setting%%=*}" "${setting#*=}"; done
  [[ $1 == move ]] && qw_set_setting IgnoreMouse False
  qw_start_saver /s
  q_wait_window QuorvelSaver 30 >/dev/null
  q_wait_maze 30
  if [[ $1 == move ]]; then
    local m
    for m in "100 100" "300 200" "500 300"; do
      # shellcheck disable=SC2086
      xdotool mousemove $m
      sleep 0.4
    done
  fi
  local start sent
  start=$(now_ms)
  case $1 in
    key) xdotool keydown a ;;
    click) xdotool mousedown 1 ;;
    move) xdotool mousemove 700 400 ;;
  esac
  sent=$(now_ms)
  wait "$QW_PID"
  local end
  end=$(now_ms)
  echo "$((end - sent)) $((end - start))"
  case $1 in
    key) xdotool keyup a ;;
    click) xdotool mouseup 1 ;;
  esac
  wine reg delete "$QW_KEY" /f >/dev/null 2>&1
}

exits() {
  local wm kind i after since pair
  for wm in ${QUORVEL_WINE_SETUPS:-unmanaged managed openbox}; do
    qw_begin
    [[ $wm == openbox ]] && qw_start_openbox
    [[ $wm == managed ]] && wine reg add 'HKCU\Software\Wine\AppDefaults\quorvel.scr\X11 Driver' \
      /v Managed /t REG_SZ /d Y /f >/dev/null 2>&1
    for kind in key click move; do
      after=()
      since=()
      for i in $(seq 1 $runs); do
        pair=$(exit_ms $kind)
        after+=("${pair% *}")
        since+=("${pair#* }")
      done
      echo "exit after $kind, $wm: ms after xdotool returned:" \
        "$(median_max "${after[@]}"); ms since it started: $(median_max "${since[@]}")"
    done
    qw_stop_wineserver
    q_cleanup
    Q_PIDS=()
    Q_TMP=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-it.XXXXXX")
  done
}

steps() {
  qw_begin
  wine "$step_bench" 4 3 3 2>>"$Q_TMP/wine.log" | tr -d '\r' |
    awk '{n[$1]++; v[$1, n[$1]] = $2}
         END {for (k in n) {s = ""; for (i = 1; i <= n[k]; i++) s = s " " v[k, i];
                            print k " steps per second:" s}}'
}

# vmhwm_mib PID: the process's peak resident memory in MiB.
vmhwm_mib() { awk '$1 == "VmHWM:" { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

# run_peak SECONDS PROGRAM ARGS...: the Windows program's peak after SECONDS, then it is ended.
run_peak() {
  local seconds=$1 pid peak
  shift
  wine "$@" >>"$Q_TMP/wine.log" 2>&1 &
  pid=$!
  q_track "$pid"
  sleep "$seconds"
  peak=$(vmhwm_mib "$pid")
  kill "$pid"
  wait "$pid" 2>/dev/null
  echo "$peak"
}

memory() {
  local seconds=${QUORVEL_WINE_MEMORY_SECONDS:-20} size idle alg peak mark
  echo "| screen | program | peak, MiB | added to the empty program's | may add |"
  echo "|---|---|---|---|---|"
  for size in 1920x1080 3840x2160; do
    qw_begin -screen 0 "${size}x24"
    idle=$(run_peak "$seconds" "$win32/bench/quorvel-wine-idle.exe")
    echo "| $size | empty program | $idle | | |"
    qw_set_setting MinCellSize 2
    qw_set_setting MaxCellSize 2
    for alg in 1 2 3; do
      qw_set_setting Algorithm "$alg"
      peak=$(run_peak "$seconds" "$QUORVEL_SCR" /s)
      mark=$(bash "$root/bench/peak_memory.sh" --mark x11 "${size%x*}" "${size#*x}" "$alg" 2)
      mark=$(awk -v m="$mark" 'BEGIN { printf "%.1f", m }')
      awk -v a="$alg" -v s="$size" -v p="$peak" -v i="$idle" -v m="$mark" 'BEGIN {
        split("depth-first Prim Kruskal", n, " ")
        printf "| %s | %s, 2-pixel cells | %.1f | %.1f | %.1f |\n", s, n[a], p, p - i, m }'
    done
    wine reg delete "$QW_KEY" /f >/dev/null 2>&1
    qw_stop_wineserver
    q_cleanup
    Q_PIDS=()
    Q_TMP=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-it.XXXXXX")
  done
}

case $what in
  steps) steps ;;
  exits) exits ;;
  memory) memory ;;
  all) steps && exits ;;
  *) echo "unknown measurement $what" >&2 && exit 2 ;;
esac
