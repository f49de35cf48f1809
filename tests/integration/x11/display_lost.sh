# The X server going away under the running saver ends it with status 1 and one line on stderr
# that says so, the same as when a Wayland compositor goes.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
q_settings_home
"$QUORVEL" /s >"$Q_TMP/stdout.log" 2>"$Q_TMP/stderr.log" &
Q_PID=$!
q_track "$Q_PID"
q_wait_window QuorvelSaver >/dev/null
q_wait_maze
q_expect_alive "$Q_PID" "before the server went away"

kill "$Q_XVFB_PID"
q_expect_exit "$Q_PID" 1 10
err=$(<"$Q_TMP/stderr.log")
[[ $(wc -l <"$Q_TMP/stderr.log") == 1 && $err == "quorvel: the connection to the "* ]] ||
  q_fail "not one line of the saver's own on stderr: $err"
q_log "stderr: $err"
