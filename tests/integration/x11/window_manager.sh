# Under a window manager the full-screen saver asks for the EWMH full-screen, above and
# skip-taskbar states, covers the whole screen, takes the keyboard from
# the window that had it, and ends with status 0 on a key press.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

command -v openbox >/dev/null || {
  echo "SKIP: openbox is not installed (scripts/bootstrap installs it)"
  exit 77
}
q_start_xvfb
q_settings_home
openbox --sm-disable >"$Q_TMP/openbox.log" 2>&1 &
q_track $!
# Patient: on a loaded machine the manager takes a while to announce itself.
for i in $(seq 1 300); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || q_fail "openbox did not start"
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
