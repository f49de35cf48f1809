# quorvel.scr /s under Wine: it shows a maze over the whole screen and ends with status 0 on the
# input of the case named by QUORVEL_CASE:
#   key:<keysym>   a key press (a letter, a modifier, a system key)
#   click          a mouse click
#   wheel:<button> a turn of the wheel (X buttons 4 and 5, WM_MOUSEWHEEL; 6 and 7, WM_MOUSEHWHEEL)
#   mouse_ignored  mouse moves do nothing with the stored default (IgnoreMouse true); a key ends it
#   mouse_fourth   with IgnoreMouse "False", the fourth mouse move ends it and not the third
# QUORVEL_SCREEN sets another screen size, to see the window and the maze follow it.
# QUORVEL_WM=openbox runs the case under a window manager: the saver window must take the keyboard
# focus there and stay out of the task bar.
source "$QUORVEL_WINE_LIB"
: "${QUORVEL_CASE:?}"

# QUORVEL_SCREEN, when set, is the size of the test's screen (default 1024x768).
screen=${QUORVEL_SCREEN:-1024x768}
qw_begin -screen 0 "${screen}x24"
[[ ${QUORVEL_WM:-} == openbox ]] && qw_start_openbox
[[ $QUORVEL_CASE == mouse_fourth ]] && qw_set_setting IgnoreMouse False

qw_start_saver /s
window=$(q_wait_window QuorvelSaver 30) || exit 1
q_wait_maze 30
if [[ ${QUORVEL_WM:-} == openbox ]]; then
  states=$(xprop -id "$window" _NET_WM_STATE)
  [[ $states == *_NET_WM_STATE_SKIP_TASKBAR* ]] ||
    q_fail "the saver window is not kept out of the task bar: $states"
  focus=
  for i in $(seq 1 100); do
    focus=$(xdotool getwindowfocus 2>/dev/null)
    [[ $focus == "$window" ]] && break
    sleep 0.1
  done
  [[ $focus == "$window" ]] || q_fail "the saver window $window has no keyboard focus ($focus has)"
fi
geometry=$(xdotool getwindowgeometry --shell "$window")
grep -qx "WIDTH=${screen%x*}" <<<"$geometry" && grep -qx "HEIGHT=${screen#*x}" <<<"$geometry" &&
  grep -qx 'X=0' <<<"$geometry" && grep -qx 'Y=0' <<<"$geometry" ||
  q_fail "the saver window does not cover the $screen screen: $geometry"
qw_maze_spans "$Q_TMP/maze.png" || q_fail "the maze does not span the saver window"
qw_shot saver

# Pointer positions well apart, none of them where the pointer rests at the start.
moves=("100 100" "300 200" "500 300" "700 400" "200 600" "900 700")
move() {
  # shellcheck disable=SC2086
  xdotool mousemove $1
  sleep 0.4
}

case $QUORVEL_CASE in
  key:*)
    xdotool key "${QUORVEL_CASE#key:}"
    qw_expect_exit "$QW_PID" 0 15 "after the key ${QUORVEL_CASE#key:}"
    ;;
  click)
    xdotool click 1
    qw_expect_exit "$QW_PID" 0 15 "after a click"
    ;;
  wheel:*)
    xdotool click "${QUORVEL_CASE#wheel:}"
    qw_expect_exit "$QW_PID" 0 15 "after the wheel button ${QUORVEL_CASE#wheel:}"
    ;;
  mouse_ignored)
    for m in "${moves[@]}"; do move "$m"; done
    sleep 1
    qw_expect_running "$QW_PID" "six mouse moves with IgnoreMouse at its default"
    xdotool key a
    qw_expect_exit "$QW_PID" 0 15 "after a key"
    ;;
  mouse_fourth)
    for m in "${moves[@]:0:3}"; do move "$m"; done
    sleep 1
    qw_expect_running "$QW_PID" "three mouse moves with IgnoreMouse False"
    move "${moves[3]}"
    qw_expect_exit "$QW_PID" 0 15 "after the fourth mouse move"
    ;;
  *)
    q_fail "unknown case $QUORVEL_CASE"
    ;;
esac
