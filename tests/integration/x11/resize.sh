# A window the saver draws into changes size: a new maze fills the new size. Q_CASE picks the
# window: xscreensaver's (-window-id), a preview's parent (/p), the windowed mode's own, or the
# full-screen saver's when the screen changes size (RandR).
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
q_settings_home
cell=10
from=(320 240)
to=(640 480)
case $Q_CASE in
  hack)
    q_test_window 320 240 QuorvelHack
    target=$Q_WINDOW
    q_start_quorvel -window-id "$target" -min-cell-size $cell -max-cell-size $cell
    ;;
  preview)
    q_test_window 320 240 QuorvelParent
    target=$Q_WINDOW
    cell=8  # a preview's own cell size
    q_start_quorvel /p "$target"
    ;;
  window)
    q_start_openbox
    q_start_quorvel --window --geometry 320x240+30+30 -min-cell-size $cell -max-cell-size $cell
    target=$(q_wait_window Quorvel) || exit 1
    ;;
  screen)
    from=(1024 768)
    to=(800 600)
    q_start_quorvel /s -min-cell-size $cell -max-cell-size $cell
    target=$(q_wait_window QuorvelSaver) || exit 1
    ;;
esac

q_wait_maze_fills "$target" "${from[@]}" $cell
cp "$Q_TMP/filled.png" "$Q_TMP/before.png"
if [[ $Q_CASE == screen ]]; then
  # Xvfb offers one mode; a smaller one is added and chosen, as when a monitor is unplugged.
  xrandr --newmode q800x600 40 800 801 802 803 600 601 602 603 &&
    xrandr --addmode screen q800x600 && xrandr --output screen --mode q800x600 ||
    q_fail "xrandr could not change the screen's size"
else
  xdotool windowsize "$target" "${to[@]}"
fi
for i in $(seq 1 100); do
  [[ $(q_client_size "$target") == "${to[0]}x${to[1]}" ]] && break
  sleep 0.1
done
[[ $(q_client_size "$target") == "${to[0]}x${to[1]}" ]] ||
  q_fail "the window did not take ${to[0]}x${to[1]}"
if [[ $Q_CASE == preview ]]; then
  # The embedded saver window follows its parent.
  for i in $(seq 1 100); do
    child=$(xwininfo -children -id "$target" | awk '/"Preview"/ {print $1}')
    [[ -n $child && $(q_client_size "$child") == 640x480 ]] && break
    sleep 0.1
  done
  [[ $(q_client_size "$child") == 640x480 ]] || q_fail "the preview did not follow its parent"
fi
q_wait_maze_fills "$target" "${to[@]}" $cell
if [[ -n ${QUORVEL_KEEP_SHOTS:-} ]]; then
  cp "$Q_TMP/before.png" "$QUORVEL_KEEP_SHOTS/resize-$Q_CASE-before.png"
  cp "$Q_TMP/filled.png" "$QUORVEL_KEEP_SHOTS/resize-$Q_CASE-after.png"
fi
q_expect_alive "$Q_PID" "after the resize"
kill -TERM "$Q_PID"
q_expect_exit "$Q_PID" 143
