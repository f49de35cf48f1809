# quorvel --idle under headless sway 1.7, as the user nobody, one case of the table a run
# (Q_CASE), with an idle time of a few seconds. Sway 1.7 offers KDE's org_kde_kwin_idle and no
# ext-idle-notify-v1, so its timeouts are what start the saver here. Each case expects the saver
# (the watcher's child) to start within the idle time plus a margin, or not to start within
# twice the idle time, by polling. The cases:
#   starts     the compositor's timeout starts the saver, which shows a maze; a key ends it and
#              the next idle time starts it again; SIGTERM ends the watcher by the signal, with
#              the saver
#   input      keys typed with wtype every half second hold it off
#   inhibitor  a window with a zwp_idle_inhibit inhibitor holds it off until it goes
#   dbus       an org.freedesktop.ScreenSaver inhibit on the session bus holds it off until
#              UnInhibit
#   sway       sway killed: the watcher ends with status 1, the saver with it
source "$QUORVEL_LIB"
source "$QUORVEL_WAYLAND_LIB"

T=2
MARGIN=5

q_start_sway
cp "$QUORVEL_TEST_IDLE_INHIBITOR" "$QUORVEL_TEST_INHIBITOR" "$Q_TMP/bin/"
chmod a+rx "$Q_TMP/bin/"*
idle_inhibitor=$Q_TMP/bin/$(basename "$QUORVEL_TEST_IDLE_INHIBITOR")
bus_inhibitor=$Q_TMP/bin/$(basename "$QUORVEL_TEST_INHIBITOR")

# A session bus of the test's own, as nobody; every process below is told its address.
: >"$Q_SHOTS/bus-address"
q_nobody_bg dbus-daemon --session --nofork --nopidfile --print-address=1 >"$Q_SHOTS/bus-address"
q_track $!
for i in $(seq 1 100); do
  [[ -s $Q_SHOTS/bus-address ]] && break
  sleep 0.1
done
bus=$(head -n 1 "$Q_SHOTS/bus-address")
[[ -n $bus ]] || q_fail "the session bus did not start"
Q_EXTRA_ENV="DBUS_SESSION_BUS_ADDRESS=$bus"

start_watcher() {
  q_nobody_bg "$QUORVEL" --idle "$T" >>"$Q_TMP/watcher.log" 2>&1
  WATCHER=$!
  q_track "$WATCHER"
}

saver() { pgrep -P "$WATCHER" | head -n 1; }

# expect_saver_within SECONDS WHAT: the watcher's saver starts within the limit; sets SAVER.
expect_saver_within() {
  local from=$EPOCHREALTIME end=$((SECONDS + $1 + 1)) elapsed
  while ((SECONDS < end)); do
    SAVER=$(saver)
    if [[ -n $SAVER ]]; then
      elapsed=$(awk -v a="$from" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
      q_log "saver started ${elapsed}s after $2"
      awk -v e="$elapsed" -v l="$1" 'BEGIN { exit !(e <= l) }' ||
        q_fail "the saver started ${elapsed}s after $2, later than ${1}s"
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

type_key() { q_nobody wtype -k Shift_L >/dev/null 2>&1; }

# end_saver: types a key until the running saver has ended.
end_saver() {
  local i
  for i in $(seq 1 100); do
    q_alive "$SAVER" || return 0
    ((i % 10 == 1)) && type_key
    sleep 0.1
  done
  q_fail "the saver did not end on a key"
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

case ${Q_CASE:?} in
  starts)
    start_watcher
    expect_saver_within $((T + MARGIN)) "the watcher's start"
    q_wait_maze_on HEADLESS-1 20
    q_keep_shot "$Q_TMP/HEADLESS-1.png" idle-sway-saver.png
    end_saver
    expect_saver_within $((T + MARGIN)) "the saver ended"
    kill -TERM "$WATCHER"
    expect_watcher_gone 143
    ;;
  input)
    start_watcher
    expect_no_saver $((2 * T)) "while keys are typed" type_key
    expect_saver_within $((T + MARGIN)) "the last key"
    ;;
  inhibitor)
    q_nobody_bg "$idle_inhibitor" >"$Q_TMP/inhibitor.log" 2>&1
    inhibitor=$!
    q_track "$inhibitor"
    for i in $(seq 1 100); do grep -q ready "$Q_TMP/inhibitor.log" && break; sleep 0.1; done
    grep -q ready "$Q_TMP/inhibitor.log" || q_fail "no inhibitor: $(cat "$Q_TMP/inhibitor.log")"
    start_watcher
    expect_no_saver $((2 * T)) "while a window inhibits idle time"
    q_grim "$Q_TMP/inhibited.png" HEADLESS-1
    q_keep_shot "$Q_TMP/inhibited.png" idle-sway-inhibited.png
    kill "$inhibitor"
    expect_saver_within $((T + MARGIN)) "the inhibitor ended"
    ;;
  dbus)
    start_watcher
    for i in $(seq 1 100); do
      q_nobody gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
        -m org.freedesktop.DBus.NameHasOwner org.freedesktop.ScreenSaver 2>/dev/null |
        grep -q true && break
      sleep 0.1
    done
    q_nobody_bg "$bus_inhibitor" inhibit >"$Q_TMP/inhibitor.log" 2>&1
    inhibitor=$!
    q_track "$inhibitor"
    for i in $(seq 1 100); do [[ -s $Q_TMP/inhibitor.log ]] && break; sleep 0.1; done
    grep -qx '[0-9]*' "$Q_TMP/inhibitor.log" || q_fail "no cookie: $(cat "$Q_TMP/inhibitor.log")"
    expect_no_saver $((2 * T)) "while an inhibit stands"
    kill -USR1 "$inhibitor"
    expect_saver_within $((T + MARGIN)) "UnInhibit"
    ;;
  sway)
    start_watcher
    expect_saver_within $((T + MARGIN)) "the watcher's start"
    kill -KILL "$Q_SWAY_PID"
    expect_watcher_gone 1
    ;;
  *) q_fail "unknown case $Q_CASE" ;;
esac
exit 0
