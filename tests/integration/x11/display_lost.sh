# The X server going away under the running saver ends it with status 1 and one line on stderr.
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
[[ $(wc -l <"$Q_TMP/stderr.log") == 1 ]] ||
  q_fail "not one line on stderr: $(cat "$Q_TMP/stderr.log")"
q_log "stderr: $(cat "$Q_TMP/stderr.log")"
