# The compositor going away under the running saver ends it with status 1 and one line on stderr,
# as the X11 saver ends when its server goes.
source "$QUORVEL_LIB"
source "$QUORVEL_WAYLAND_LIB"

q_start_sway
q_nobody_bg "$QUORVEL" /s >"$Q_TMP/stdout.log" 2>"$Q_TMP/stderr.log"
Q_PID=$!
q_track "$Q_PID"
q_wait_toplevels QuorvelSaver 2
q_wait_maze_on HEADLESS-1
q_expect_alive "$Q_PID" "before the compositor went away"

kill "$Q_SWAY_PID"
q_expect_exit "$Q_PID" 1 10
err=$(<"$Q_TMP/stderr.log")
[[ $(wc -l <"$Q_TMP/stderr.log") == 1 && $err == "quorvel: the connection to the "* ]] ||
  q_fail "not one line of the saver's own on stderr: $err"
q_log "stderr: $err"
