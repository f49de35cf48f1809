# X errors: the traps keep the errors of the requests expected to fail (case by case in the test
# program), and an error of the saver's own requests ends the run with status 1 and one line on
# stderr naming the error and the request. The window drawn into going (destroyed by another
# program, or a window of another program) ends the run cleanly: what the saver sent that window
# meanwhile failing is no fault of its own.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
q_settings_home

# start_window NAME: q_test_window, tried again when the window's program ends at once: under a
# heavily loaded machine its connection to the server was seen refused now and then.
start_window() {
  local attempt i
  for attempt in 1 2 3; do
    : >"$Q_TMP/test-window"
    "$QUORVEL_TEST_WINDOW" 320 240 "$1" >"$Q_TMP/test-window" &
    Q_WINDOW_PID=$!
    q_track "$Q_WINDOW_PID"
    for i in $(seq 1 100); do
      [[ -s $Q_TMP/test-window ]] || ! q_alive "$Q_WINDOW_PID" && break
      sleep 0.1
    done
    if [[ -s $Q_TMP/test-window ]]; then
      Q_WINDOW=$(head -n 1 "$Q_TMP/test-window")
      q_wait_window "$1" >/dev/null || exit 1
      return 0
    fi
    q_log "attempt $attempt: the test window did not start"
  done
  q_fail "the test window did not start"
}

"$QUORVEL_TEST_X_ERRORS" traps >"$Q_TMP/traps.log" 2>&1 ||
  q_fail "the traps' cases failed: $(<"$Q_TMP/traps.log")"

"$QUORVEL_TEST_X_ERRORS" own-fault >"$Q_TMP/own.log" 2>"$Q_TMP/own-stderr.log" &
pid=$!
q_track "$pid"
q_expect_exit "$pid" 1 10
err=$(<"$Q_TMP/own-stderr.log")
[[ $(wc -l <"$Q_TMP/own-stderr.log") == 1 &&
  $err == "quorvel: X error BadWindow (invalid Window parameter) on X_MapWindow, resource 0x1234" ]] ||
  q_fail "not the one line naming the error on stderr: $err"
q_log "stderr: $err"

# A saver in an IPC namespace of its own has segments the server cannot reach: the attachment
# is refused, and the saver draws in ordinary memory. (Only where the test may make namespaces.)
if unshare --ipc true 2>/dev/null; then
  unshare --ipc "$QUORVEL" /s >"$Q_TMP/stdout.log" 2>"$Q_TMP/stderr.log" &
  Q_PID=$!
  q_track "$Q_PID"
  q_wait_window QuorvelSaver >/dev/null
  q_wait_maze
  xdotool key space
  q_expect_exit "$Q_PID" 0 10
  [[ ! -s $Q_TMP/stderr.log ]] || q_fail "unreachable segment: $(<"$Q_TMP/stderr.log")"
else
  q_log "no IPC namespace may be made here: the refused attachment is not tried"
fi

# The window drawn into goes while the maze is drawing at the highest speeds: the saver's own
# window destroyed by another program, xscreensaver's window, a preview's parent (and with it the
# preview). Held still meanwhile, the saver mostly puts its next steps on the window before it
# reads of its end; a few rounds, since it may also have been stopped between two steps.
printf '[Settings]\nGenSpeed=10\nSolveSpeed=10\n' >"$Q_INI"
for case in own hack preview; do
  for round in 1 2 3 4; do
    case $case in
      own)
        "$QUORVEL" /s >"$Q_TMP/stdout.log" 2>"$Q_TMP/stderr.log" &
        Q_PID=$!
        window=$(q_wait_window QuorvelSaver) || exit 1
        ;;
      hack)
        start_window QuorvelHack
        "$QUORVEL" -window-id "$Q_WINDOW" >"$Q_TMP/stdout.log" 2>"$Q_TMP/stderr.log" &
        Q_PID=$!
        ;;
      preview)
        start_window QuorvelParent
        "$QUORVEL" /p "$Q_WINDOW" >"$Q_TMP/stdout.log" 2>"$Q_TMP/stderr.log" &
        Q_PID=$!
        ;;
    esac
    q_track "$Q_PID"
    q_wait_maze
    kill -STOP "$Q_PID"
    if [[ $case == own ]]; then
      xdotool windowclose "$window"
    else
      kill "$Q_WINDOW_PID"
    fi
    sleep 0.2
    kill -CONT "$Q_PID"
    q_expect_exit "$Q_PID" 0 10
    [[ ! -s $Q_TMP/stderr.log ]] ||
      q_fail "$case, round $round: the saver reported: $(<"$Q_TMP/stderr.log")"
  done
done
