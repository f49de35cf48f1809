# A window the saver draws into changes size: a new maze fills the new size. Q_CASE picks the
# window: xscreensaver's (-window-id), a preview's parent (/p), or the windowed mode's own.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
q_settings_home
cell=10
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
    command -v openbox >/dev/null || exit 77
    openbox >/dev/null 2>&1 &
    q_track $!
    q_start_quorvel --window --geometry 320x240+30+30 -min-cell-size $cell -max-cell-size $cell
    target=$(q_wait_window Quorvel)
    ;;
esac

q_wait_maze_fills "$target" 320 240 $cell
cp "$Q_TMP/filled.png" "$Q_TMP/before.png"
xdotool windowsize "$target" 640 480
for i in $(seq 1 100); do
  [[ $(q_client_size "$target") == 640x480 ]] && break
  sleep 0.1
done
[[ $(q_client_size "$target") == 640x480 ]] || q_fail "the window did not take 640x480"
if [[ $Q_CASE == preview ]]; then
  # The embedded saver window follows its parent.
  for i in $(seq 1 100); do
    child=$(xwininfo -children -id "$target" | awk '/"Preview"/ {print $1}')
    [[ -n $child && $(q_client_size "$child") == 640x480 ]] && break
    sleep 0.1
  done
  [[ $(q_client_size "$child") == 640x480 ]] || q_fail "the preview did not follow its parent"
fi
q_wait_maze_fills "$target" 640 480 $cell
if [[ -n ${QUORVEL_KEEP_SHOTS:-} ]]; then
  cp "$Q_TMP/before.png" "$QUORVEL_KEEP_SHOTS/resize-$Q_CASE-before.png"
  cp "$Q_TMP/filled.png" "$QUORVEL_KEEP_SHOTS/resize-$Q_CASE-after.png"
fi
q_expect_alive "$Q_PID" "after the resize"
kill -TERM "$Q_PID"
q_expect_exit "$Q_PID" 0
