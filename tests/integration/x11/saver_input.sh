# The full-screen saver shows a maze and ends with status 0 on the input named by Q_INPUT: a key
# press, a click, a turn of the wheel (buttons 4 to 7), or (with IgnoreMouse stored False) the
# fourth pointer motion and not before. A tap on a touch screen reaches the saver as the server's
# emulated button 1, which is the click.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
q_settings_home
if [[ $Q_INPUT == motion ]]; then
  printf '[Settings]\nIgnoreMouse=False\n' >"$Q_INI"
fi
xdotool mousemove 500 400

q_start_quorvel /s
window=$(q_wait_window QuorvelSaver) || exit 1
[[ $(xdotool getwindowgeometry "$window") == *"Geometry: 1024x768"* ]] ||
  q_fail "the saver window does not cover the screen: $(xdotool getwindowgeometry "$window")"
q_wait_maze
q_expect_alive "$Q_PID" "before any input"

case $Q_INPUT in
  key) xdotool key shift ;;
  click) xdotool click 1 ;;
  wheel:*) xdotool click "${Q_INPUT#wheel:}" ;;
  motion)
    for step in 1 2 3; do
      xdotool mousemove $((500 + 10 * step)) 400
    done
    sleep 1
    q_expect_alive "$Q_PID" "on the third pointer motion"
    xdotool mousemove 600 420
    ;;
  *) q_fail "unknown input '$Q_INPUT'" ;;
esac
q_expect_exit "$Q_PID" 0
