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
source "$(dirname "${BASH_SOURCE[0]}")/../idle_lib.sh"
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

press_key() { q_nobody wtype -k Shift_L >/dev/null 2>&1; }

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
    expect_no_saver $((2 * T)) "while keys are typed" press_key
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
