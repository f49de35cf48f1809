# quorvel.scr /s while monitors come and go (a dummy X server's outputs switched with xrandr,
# then the system's notice of changed monitors): a monitor plugged in gets a maze of its own, one
# unplugged loses its part, and a change of mode restarts only the part of the monitor that
# changed. QUORVEL_CASE:
#   unplug   the second monitor goes: its part ends, the first monitor's saver goes on
#   plug     a second monitor comes: a new part covers it with a whole maze
#   mode     the second monitor takes another mode: a new part covers it in its new size
#   primary  the first monitor takes another mode: the leader's window follows it, the second
#            monitor's part goes on untouched
# Each case ends with a key, which ends every part.
source "$QUORVEL_WINE_LIB"
: "${QUORVEL_CASE:?}"

qw_begin_dummy_outputs
[[ $QUORVEL_CASE != plug ]] && qw_set_output DUMMY1 640x480 800 0
qw_set_setting ShowSolve False
qw_set_setting GenSpeed 1
qw_set_setting MinCellSize 20
qw_set_setting MaxCellSize 20

qw_start_saver /s
window=$(q_wait_window QuorvelSaver 30)

# leader_covers W H: the leader's window covers the first monitor, W x H at the origin.
leader_covers() {
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$window")
  grep -qx "WIDTH=$1" <<<"$geometry" && grep -qx "HEIGHT=$2" <<<"$geometry" &&
    grep -qx 'X=0' <<<"$geometry" && grep -qx 'Y=0' <<<"$geometry" ||
    q_fail "the leader's window does not cover the ${1}x$2 monitor: $geometry"
}

# wait_parts COUNT [NOT]: waits until COUNT parts run (none of them NOT); leaves them in parts.
wait_parts() {
  local i
  for i in $(seq 1 100); do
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

if [[ $QUORVEL_CASE == plug ]]; then
  qw_expect_whole_mazes before 800x600+0+0
  wait_parts 0
else
  qw_expect_whole_mazes before 800x600+0+0 640x480+800+0
  wait_parts 1
  part_covers 800,0,1440,480
fi
before=$parts

case $QUORVEL_CASE in
  unplug)
    qw_set_output DUMMY1 off
    wait_parts 0
    sleep 1
    qw_expect_running "$QW_PID" "after the second monitor went"
    leader_covers 800 600
    qw_expect_whole_mazes after 800x600+0+0
    ;;
  plug)
    qw_set_output DUMMY1 640x480 800 0
    wait_parts 1
    part_covers 800,0,1440,480
    qw_expect_whole_mazes after 800x600+0+0 640x480+800+0
    ;;
  mode)
    qw_set_output DUMMY1 800x600 800 0
    wait_parts 1 "$before"
    part_covers 800,0,1600,600
    leader_covers 800 600
    qw_expect_whole_mazes after 800x600+0+0 800x600+800+0
    ;;
  primary)
    qw_set_output DUMMY0 640x480 0 0
    for i in $(seq 1 50); do
      [[ $(xdotool getwindowgeometry --shell "$window") == *WIDTH=640* ]] && break
      sleep 0.1
    done
    leader_covers 640 480
    qw_expect_whole_mazes after 640x480+0+0 640x480+800+0
    [[ $(qw_part_pids) == "$before" ]] || q_fail "the second monitor's part was restarted"
    ;;
  *)
    q_fail "unknown case $QUORVEL_CASE"
    ;;
esac
xdotool key a
qw_expect_all_ended "after a key"
