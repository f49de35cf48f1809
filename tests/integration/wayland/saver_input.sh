# The full-screen saver covers both outputs with a maze and ends with status 0 on the input named
# by Q_INPUT: a key press, a click, a turn of the wheel (button4 to button7, which sway sends as
# axis events), or (with IgnoreMouse stored False) the fourth pointer motion and not the third. The
# pointer stands still on the first output when the saver's surfaces appear, which is no motion;
# the third motion crosses onto the second output's surface, which is one. For new_keyboard the
# seat has no keyboard until the saver runs: the first key of the keyboard that appears then (wtype
# makes a new one for its run, and holds the key a moment) ends the saver.
source "$QUORVEL_LIB"
source "$QUORVEL_WAYLAND_LIB"

[[ $Q_INPUT == new_keyboard ]] && Q_NO_KEYBOARD=1
q_start_sway
if [[ $Q_INPUT == motion ]]; then
  printf '[Settings]\nIgnoreMouse=False\n' >"$Q_INI"
fi
q_cursor set $((Q_OUT1_W - 24)) 300

q_start_quorvel /s
q_wait_toplevels QuorvelSaver 2
[[ $(q_toplevels QuorvelSaver | sort) == $'HEADLESS-1 1\nHEADLESS-2 1' ]] ||
  q_fail "the saver is not full screen on each output: $(q_toplevels QuorvelSaver)"
q_wait_maze_on HEADLESS-1
q_wait_maze_on HEADLESS-2
q_expect_alive "$Q_PID" "before any input"

case $Q_INPUT in
  key) q_nobody wtype -k Shift_L ;;
  click) q_cursor press button1 ;;
  wheel:*) q_cursor press "button${Q_INPUT#wheel:}" ;;
  new_keyboard) q_nobody wtype -P Shift_L -s 300 -p Shift_L ;;
  motion)
    for step in 1 2 3; do
      q_cursor move 10 0
    done
    sleep 1
    q_expect_alive "$Q_PID" "on the third pointer motion"
    q_cursor move 0 10
    ;;
  *) q_fail "unknown input '$Q_INPUT'" ;;
esac
q_expect_exit "$Q_PID" 0
