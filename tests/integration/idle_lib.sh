# The checks both idle-watcher tests (X11 and Wayland) make of a watcher they started: its saver
# is its child process. Source it after lib.sh; the test sets WATCHER to the watcher's process and
# defines press_key, one key press as its display takes it.

saver() { pgrep -P "$WATCHER" | head -n 1; }

# expect_saver_within SECONDS WHAT: the watcher's saver starts within the limit; sets SAVER and
# ELAPSED (seconds since the call).
expect_saver_within() {
  local from=$EPOCHREALTIME
  local end=$((SECONDS + $1 + 1))
  while ((SECONDS < end)); do
    SAVER=$(saver)
    if [[ -n $SAVER ]]; then
      ELAPSED=$(awk -v a="$from" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
      q_log "saver started ${ELAPSED}s after $2"
      awk -v e="$ELAPSED" -v l="$1" 'BEGIN { exit !(e <= l) }' ||
        q_fail "the saver started ${ELAPSED}s after $2, later than ${1}s"
      return 0
    fi
    q_alive "$WATCHER" || q_fail "the watcher ended: $(cat "$Q_TMP/watcher.log")"
    sleep 0.1
  done
  q_fail "no saver within ${1}s of $2: $(cat "$Q_TMP/watcher.log")"
}

# expect_no_saver SECONDS WHAT [EACH]: no saver starts for that long; runs EACH every half second.
expect_no_saver() {
  local end=$((SECONDS + $1))
  while ((SECONDS < end)); do
    [[ -z $(saver) ]] || q_fail "the saver started $2"
    q_alive "$WATCHER" || q_fail "the watcher ended: $(cat "$Q_TMP/watcher.log")"
    [[ -n ${3:-} ]] && $3
    sleep 0.5
  done
}

# end_saver: presses a key until the running saver has ended (the watcher has reaped it).
end_saver() {
  local i
  for i in $(seq 1 100); do
    q_alive "$SAVER" || return 0
    ((i % 10 == 1)) && press_key
    sleep 0.1
  done
  q_fail "the saver did not end on a key press"
}

# expect_watcher_gone STATUS: the watcher ends with STATUS, and the saver it ran with it.
expect_watcher_gone() {
  q_expect_exit "$WATCHER" "$1" 10
  local i
  for i in $(seq 1 50); do
    q_alive "$SAVER" || return 0
    sleep 0.1
  done
  q_fail "the saver (process $SAVER) outlived the watcher"
}
