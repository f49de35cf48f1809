# Under a window manager the full-screen saver's window is one the manager leaves alone (override-
# redirect: never moved, framed or stacked under its own windows), covers the whole screen, takes
# the keyboard from the window that had it, and ends with status 0 on a key press.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
q_settings_home
q_start_openbox
q_parent_window 300 200 # an ordinary window that has the keyboard

q_start_quorvel /s
window=$(q_wait_window QuorvelSaver) || exit 1
xwininfo -id "$window" | grep -q 'Override Redirect State: yes' ||
  q_fail "the window manager may move or restack the saver window"
geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}')
[[ $geometry == 1024x768+0+0 ]] || q_fail "the saver window is $geometry, not the whole screen"
q_wait_maze
xdotool key a
q_expect_exit "$Q_PID" 0
