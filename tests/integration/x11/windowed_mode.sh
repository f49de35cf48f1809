# quorvel --window under a window manager: a decorated window titled Quorvel that the mouse and
# other keys leave running and that Q_CLOSE (escape, q or its close box) ends with status 0.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
q_start_openbox
q_settings_home
q_start_quorvel --window --geometry 400x300+40+50
window=$(q_wait_window Quorvel) || exit 1
q_wait_maze_fills "$window" 400 300

[[ $(q_client_size "$window") == 400x300 ]] || q_fail "window is $(q_client_size "$window")"
# The manager framed it: a title bar above the client.
extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //')
top=$(cut -d, -f3 <<<"$extents" | tr -d ' ')
((top > 0)) || q_fail "no window frame (extents '$extents')"
# Neither a full-screen saver nor kept above others.
state=$(xprop -id "$window" _NET_WM_STATE)
[[ $state != *FULLSCREEN* && $state != *ABOVE* ]] || q_fail "window state is '$state'"

xdotool windowactivate --sync "$window" >/dev/null 2>&1
xdotool mousemove --window "$window" 30 30 mousemove --window "$window" 200 150 \
  mousemove --window "$window" 100 90 mousemove --window "$window" 300 200 click 1 click 4 \
  click 5
xdotool key a space Return F1
sleep 1
q_expect_alive "$Q_PID" "on the mouse or other keys"

case $Q_CLOSE in
  escape) xdotool key Escape ;;
  q) xdotool key q ;;
  closebox) wmctrl -i -c "$window" ;;
esac
q_expect_exit "$Q_PID" 0
