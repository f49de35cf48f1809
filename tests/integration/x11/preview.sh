# /p ID embeds the saver in the test's window: a child of that window's size, drawing a maze of
# 8-pixel cells, ignoring input, and ending with status 0 when the window is destroyed.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
q_settings_home
# Stored settings a preview must override: large cells, and the mouse not ignored.
printf '[Settings]\nMinCellSize=30\nMaxCellSize=40\nIgnoreMouse=False\n' >"$Q_INI"

q_parent_window 320 240
parent=$Q_PARENT
q_start_quorvel /p "$parent"

child=
for i in $(seq 1 50); do
  child=$(xwininfo -children -id "$parent" | awk '/"Preview"/ {print $1}')
  [[ -n $child ]] && break
  sleep 0.1
done
[[ -n $child ]] || q_fail "no embedded saver window inside the parent"
geometry=$(xwininfo -id "$child" | awk '/Width:/ {w=$2} /Height:/ {h=$2} /Map State:/ {m=$3} END {print w "x" h " " m}')
[[ $geometry == "320x240 IsViewable" ]] || q_fail "embedded window is '$geometry', expected 320x240 IsViewable"

Q_SHOT_WINDOW=$parent q_wait_cell_size "$Q_TMP/preview.png" 8

# Input never ends a preview.
xdotool mousemove --window "$parent" 10 10 mousemove --window "$parent" 60 60 \
  mousemove --window "$parent" 90 30 mousemove --window "$parent" 120 80
xdotool click 1 click 4 click 5
sleep 1
q_expect_alive "$Q_PID" "on input"

kill "$Q_PARENT_PID"
q_expect_exit "$Q_PID" 0
