# Under a window manager the full-screen saver asks for the EWMH full-screen, above and
# skip-taskbar states, covers the whole screen, takes the keyboard from
# the window that had it, and ends with status 0 on a key press.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
q_settings_home
q_start_openbox
q_parent_window 300 200 # an ordinary window that has the keyboard

q_start_quorvel /s
window=$(q_wait_window QuorvelSaver)
states=$(xprop -id "$window" _NET_WM_STATE)
for state in FULLSCREEN ABOVE SKIP_TASKBAR; do
  [[ $states == *"_NET_WM_STATE_$state"* ]] || q_fail "the saver window lacks $state: $states"
done
geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}')
[[ $geometry == 1024x768+0+0 ]] || q_fail "the saver window is $geometry, not the whole screen"
q_wait_maze
xdotool key a
q_expect_exit "$Q_PID" 0
