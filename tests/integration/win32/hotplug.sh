# quorvel.scr /s while monitors come and go: a dummy X server's outputs switched with xrandr, and
# nothing told to the programs, as under Wine (with QW_NOTICE=yes they are told, as Windows tells
# them). The saver sees the changes itself: a monitor plugged in gets a maze of its own, one
# unplugged loses its part, a change of mode or place restarts only the part of the monitor that
# changed, and after every change each monitor is covered by a window of the saver, shows a whole
# maze and no desktop. QUORVEL_CASE:
#   unplug    the second monitor goes: its part ends, the first monitor's saver goes on
#   plug      a second monitor comes: a new part covers it with a whole maze
#   mode      the second monitor takes another mode: a new part covers it in its new size
#   primary   the first monitor takes another mode: the leader's window follows it, the second
#             monitor's part goes on untouched
#   sequence  under openbox: the second monitor off, on again at its place, moved, and given
#             another mode, a screenshot after each
#   activate_x, activate_wine
#             under openbox: an X program's window activated over the saver, or a Wine
#             program's window that takes the activation as it opens, ends the saver and every
#             part of it
# Each case but the last two ends with a key, which ends every part.
source "$QUORVEL_WINE_LIB"
: "${QUORVEL_CASE:?}"

if [[ $QUORVEL_CASE == plug ]]; then
  qw_begin_dummy_outputs
else
  qw_begin_dummy_outputs 640x480 800 0
fi
case $QUORVEL_CASE in
  sequence | activate_*) qw_start_openbox ;;
esac
qw_set_setting ShowSolve False
qw_set_setting GenSpeed 1
qw_set_setting MinCellSize 20
qw_set_setting MaxCellSize 20

qw_start_saver /s
window=$(q_wait_window QuorvelSaver 30) || exit 1

# wait_parts COUNT [NOT]: waits until COUNT parts run (none of them NOT); leaves them in parts.
wait_parts() {
  local deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    parts=$(qw_part_pids)
    (($(wc -w <<<"$parts") == $1)) && [[ -z ${2:-} || $parts != "$2" ]] && return 0
    sleep 0.1
  done
  q_fail "parts running: '$parts', expected $1 ${2:+other than $2}"
}

# part_covers RECT: the one part's command line names that monitor.
part_covers() {
  tr '\0' ' ' <"/proc/$parts/cmdline" | grep -q -- "--quorvel-part=$1," ||
    q_fail "the part does not cover $1: $(tr '\0' ' ' <"/proc/$parts/cmdline")"
}

# expect_shown NAME MONITOR...: each monitor covered by a window of the saver, with a whole maze
# and no desktop; a screenshot kept as NAME.
expect_shown() {
  local name=$1
  shift
  qw_expect_covered "$@"
  qw_expect_whole_mazes "$name" "$@"
  qw_expect_running "$QW_PID" "after the step $name"
  qw_shot "$name"
}

if [[ $QUORVEL_CASE == plug ]]; then
  expect_shown before 800x600+0+0
  wait_parts 0
else
  expect_shown before 800x600+0+0 640x480+800+0
  wait_parts 1
  part_covers 800,0,1440,480
fi
before=$parts

case $QUORVEL_CASE in
  unplug)
    qw_set_output DUMMY1 off
    wait_parts 0
    expect_shown after 800x600+0+0
    ;;
  plug)
    qw_set_output DUMMY1 640x480 800 0
    wait_parts 1
    part_covers 800,0,1440,480
    expect_shown after 800x600+0+0 640x480+800+0
    ;;
  mode)
    qw_set_output DUMMY1 800x600 800 0
    wait_parts 1 "$before"
    part_covers 800,0,1600,600
    expect_shown after 800x600+0+0 800x600+800+0
    ;;
  primary)
    qw_set_output DUMMY0 640x480 0 0
    expect_shown after 640x480+0+0 640x480+800+0
    [[ $(qw_part_pids) == "$before" ]] || q_fail "the second monitor's part was restarted"
    ;;
  sequence)
    qw_set_output DUMMY1 off
    wait_parts 0
    expect_shown off 800x600+0+0
    qw_set_output DUMMY1 640x480 800 0
    wait_parts 1
    expect_shown on 800x600+0+0 640x480+800+0
    qw_set_output DUMMY1 640x480 960 0
    wait_parts 1 "$parts"
    part_covers 960,0,1600,480
    expect_shown moved 800x600+0+0 640x480+960+0
    qw_set_output DUMMY1 800x600 800 0
    wait_parts 1 "$parts"
    part_covers 800,0,1600,600
    expect_shown mode 800x600+0+0 800x600+800+0
    ;;
  activate_x)
    xterm -T other-program >/dev/null 2>&1 &
    q_track $!
    other=$(q_wait_window other-program 30) || exit 1
    xdotool windowactivate "$other"
    qw_expect_all_ended "an X program's window activated over the saver"
    exit 0
    ;;
  activate_wine)
    wine notepad >>"$Q_TMP/wine.log" 2>&1 &
    q_track $!
    qw_expect_all_ended "a Wine program's window opened over the saver"
    exit 0
    ;;
  *)
    q_fail "unknown case $QUORVEL_CASE"
    ;;
esac
xdotool key a
qw_expect_all_ended "after a key"
