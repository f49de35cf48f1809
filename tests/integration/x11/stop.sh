# quorvel --stop ends the user's running full-screen saver and nothing else, with status 0 either
# way: with no saver running it ends at once and shows nothing; with one running it waits until
# the saver has gone, while a windowed run, the options dialog and an xscreensaver hack of the
# same user go on.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
q_settings_home
export XDG_RUNTIME_DIR=$Q_TMP/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

q_start_quorvel --stop
q_expect_exit "$Q_PID" 0 3
[[ -z $(xdotool search --onlyvisible --class '^quorvel$' 2>/dev/null) ]] ||
  q_fail "--stop with no saver running showed a window"

q_start_quorvel --window
windowed=$Q_PID
q_wait_window Quorvel >/dev/null
q_start_quorvel /c
dialog=$Q_PID
q_wait_window Options >/dev/null
q_start_quorvel -root
hack=$Q_PID
q_start_quorvel /s
saver=$Q_PID
q_wait_window QuorvelSaver >/dev/null

"$QUORVEL" --stop &
stop=$!
q_track "$stop"
q_expect_exit "$stop" 0 5
# The saver has gone by the time --stop returns: ended by SIGTERM, cleanly.
q_alive "$saver" && q_fail "the saver still runs after --stop returned"
q_wait_exit "$saver" 1 >"$Q_TMP/saver-status"
[[ $(<"$Q_TMP/saver-status") == @(0|143) ]] ||
  q_fail "the saver ended with status $(<"$Q_TMP/saver-status") on --stop"
q_expect_alive "$windowed" "(the windowed one) on --stop"
q_expect_alive "$dialog" "(the options dialog) on --stop"
q_expect_alive "$hack" "(the xscreensaver hack) on --stop"
