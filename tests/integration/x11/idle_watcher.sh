# quorvel --idle on a real X server (Q_SERVER: xvfb, or xorg with the dummy driver), one case of
# the table a run (Q_CASE), with an idle time of a few seconds and a session bus of the test's
# own. Each case expects the saver (the watcher's child) to start within the idle time plus a
# margin, or not to start within twice the idle time, by polling. The cases:
#   starts       the saver starts one idle time after the start, shows a maze and maps no GLib;
#                again after input ends it; SIGTERM ends the watcher by the signal, with the
#                saver, and gives the user's own timeout back
#   input        pointer motion and keys every half second hold it off
#   reset        a client calling XResetScreenSaver holds it off until it ends
#   suspend      a client calling XScreenSaverSuspend holds it off until it ends
#   xdg          xdg-screensaver suspend on a window holds it off until resume
#   dbus_held    an org.freedesktop.ScreenSaver inhibit holds it off until UnInhibit, after
#                which a whole idle time passes before it starts
#   dbus_gone    an inhibitor that leaves the bus without UnInhibit (gdbus call, a killed
#                client) holds it off no longer
#   owned        with the name owned by another program the watcher says so and still starts
#                the saver
#   killed       the watcher killed (SIGKILL, no time to clean up): its saver ends with it
#   display      the X server killed: the watcher ends with status 1, the saver with it
#   bus          the session bus killed: the same
#   second       a second watcher for the display ends at once with status 0
#   xscreensaver with xscreensaver running the watcher gives way: one line, status 0
source "$QUORVEL_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/../idle_lib.sh"
source "$QUORVEL_X11_LIB"

T=2
# Generous: a loaded machine starts a saver slowly.
MARGIN=5
USER_TIMEOUT=1234

case ${Q_SERVER:?} in
  xvfb)
    q_start_xvfb
    SERVER_PID=$Q_XVFB_PID
    ;;
  xorg)
    q_start_xorg 1024x768
    SERVER_PID=$(pgrep -P $$ -x Xorg)
    ;;
esac
q_settings_home
export XDG_RUNTIME_DIR=$Q_TMP/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# xdg-screensaver's generic way, the X server's own saver, is what a desktop without one uses.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION
export USER=${USER:-root}

# start_bus: a session bus of the test's own; sets BUS_PID and DBUS_SESSION_BUS_ADDRESS.
start_bus() {
  : >"$Q_TMP/bus-address"
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$Q_TMP/bus-address" &
  BUS_PID=$!
  q_track "$BUS_PID"
  local i
  for i in $(seq 1 100); do
    [[ -s $Q_TMP/bus-address ]] && break
    sleep 0.1
  done
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$Q_TMP/bus-address")
  [[ -n $DBUS_SESSION_BUS_ADDRESS ]] || q_fail "the session bus did not start"
  export DBUS_SESSION_BUS_ADDRESS
}

server_timeout() { xset q | awk '/timeout:/ { print $2; exit }'; }

# start_watcher: quorvel --idle T in the background, once it has set the server's timeout; sets
# WATCHER.
start_watcher() {
  "$QUORVEL" --idle "$T" >>"$Q_TMP/watcher.log" 2>&1 &
  WATCHER=$!
  q_track "$WATCHER"
  local i
  for i in $(seq 1 100); do
    [[ $(server_timeout) == "$T" ]] && return 0
    q_alive "$WATCHER" || break
    sleep 0.1
  done
  q_fail "the watcher did not set the server's timeout: $(cat "$Q_TMP/watcher.log")"
}

press_key() { xdotool key shift; }

fidget() {
  xdotool mousemove_relative 3 2
  xdotool key shift
}

xset s "$USER_TIMEOUT" 0
start_bus
case ${Q_CASE:?} in
  starts)
    start_watcher
    expect_saver_within $((T + MARGIN)) "the watcher's start"
    awk -v e="$ELAPSED" -v t="$T" 'BEGIN { exit !(e >= t - 0.5) }' ||
      q_fail "the saver started after ${ELAPSED}s, before the idle time of ${T}s"
    q_wait_maze 20
    [[ -n ${QUORVEL_SHOTS:-} ]] && mkdir -p "$QUORVEL_SHOTS" &&
      cp "$Q_TMP/maze.png" "$QUORVEL_SHOTS/idle-$Q_SERVER-saver.png"
    # The saver the watcher starts is the program itself with /s: no GLib in it.
    ! grep -E 'lib(gio|glib|gobject)-2\.0' "/proc/$SAVER/maps" ||
      q_fail "the saver started by the watcher maps GLib"
    end_saver
    expect_saver_within $((T + MARGIN)) "the saver ended"
    kill -TERM "$WATCHER"
    expect_watcher_gone 143
    [[ $(server_timeout) == "$USER_TIMEOUT" ]] ||
      q_fail "the server's timeout is $(server_timeout) after the watcher, not the user's $USER_TIMEOUT"
    ;;
  input)
    start_watcher
    expect_no_saver $((2 * T)) "while the user types and moves the pointer" fidget
    expect_saver_within $((T + MARGIN)) "the last input"
    ;;
  reset | suspend)
    if [[ $Q_CASE == reset ]]; then args=(reset 500); else args=(suspend); fi
    "$QUORVEL_TEST_X_IDLE" "${args[@]}" >"$Q_TMP/client.log" 2>&1 &
    client=$!
    q_track "$client"
    for i in $(seq 1 100); do grep -q ready "$Q_TMP/client.log" && break; sleep 0.1; done
    start_watcher
    expect_no_saver $((2 * T)) "while a client calls XScreenSaver${Q_CASE^}"
    kill "$client"
    expect_saver_within $((T + MARGIN)) "the client ended"
    ;;
  xdg)
    q_test_window 200 150 IdleWindow
    start_watcher
    xdg-screensaver suspend "$Q_WINDOW" || q_fail "xdg-screensaver suspend failed"
    expect_no_saver $((2 * T)) "while xdg-screensaver suspends it"
    xdg-screensaver resume "$Q_WINDOW" || q_fail "xdg-screensaver resume failed"
    expect_saver_within $((T + MARGIN)) "xdg-screensaver resume"
    ;;
  dbus_held)
    start_watcher
    "$QUORVEL_TEST_INHIBITOR" inhibit >"$Q_TMP/inhibitor.log" 2>&1 &
    inhibitor=$!
    q_track "$inhibitor"
    for i in $(seq 1 100); do [[ -s $Q_TMP/inhibitor.log ]] && break; sleep 0.1; done
    grep -qx '[0-9]*' "$Q_TMP/inhibitor.log" || q_fail "no cookie: $(cat "$Q_TMP/inhibitor.log")"
    # Idle for longer than the idle time, inhibited all along.
    expect_no_saver $((2 * T)) "while an inhibit stands"
    kill -USR1 "$inhibitor"
    for i in $(seq 1 100); do grep -q released "$Q_TMP/inhibitor.log" && break; sleep 0.1; done
    grep -q released "$Q_TMP/inhibitor.log" || q_fail "UnInhibit failed: $(cat "$Q_TMP/inhibitor.log")"
    expect_saver_within $((T + MARGIN)) "UnInhibit"
    awk -v e="$ELAPSED" -v t="$T" 'BEGIN { exit !(e >= t - 0.5) }' ||
      q_fail "the saver started ${ELAPSED}s after UnInhibit: the idle time was not counted afresh"
    # A cookie given back twice, or one never given, is refused.
    ! gdbus call --session -d org.freedesktop.ScreenSaver -o /ScreenSaver \
      -m org.freedesktop.ScreenSaver.UnInhibit "$(head -n 1 "$Q_TMP/inhibitor.log")" \
      >/dev/null 2>&1 || q_fail "UnInhibit of an unknown cookie succeeded"
    ;;
  dbus_gone)
    start_watcher
    # gdbus leaves the bus as soon as its call returns: its inhibit goes with it.
    gdbus call --session -d org.freedesktop.ScreenSaver -o /ScreenSaver \
      -m org.freedesktop.ScreenSaver.Inhibit gdbus "a call that leaves" >/dev/null ||
      q_fail "Inhibit at /ScreenSaver failed"
    expect_saver_within $((T + MARGIN)) "an Inhibit whose caller left"
    end_saver
    "$QUORVEL_TEST_INHIBITOR" inhibit >"$Q_TMP/inhibitor.log" 2>&1 &
    inhibitor=$!
    q_track "$inhibitor"
    for i in $(seq 1 100); do [[ -s $Q_TMP/inhibitor.log ]] && break; sleep 0.1; done
    expect_no_saver $((2 * T)) "while an inhibit stands"
    kill -KILL "$inhibitor"
    expect_saver_within $((T + MARGIN)) "the inhibitor was killed"
    ;;
  owned)
    "$QUORVEL_TEST_INHIBITOR" own >"$Q_TMP/owner.log" 2>&1 &
    q_track $!
    for i in $(seq 1 100); do grep -q owned "$Q_TMP/owner.log" && break; sleep 0.1; done
    grep -q owned "$Q_TMP/owner.log" || q_fail "the name could not be owned: $(cat "$Q_TMP/owner.log")"
    start_watcher
    expect_saver_within $((T + MARGIN)) "the watcher's start"
    grep -q 'another program serves org.freedesktop.ScreenSaver' "$Q_TMP/watcher.log" ||
      q_fail "the watcher did not say that the name has an owner: $(cat "$Q_TMP/watcher.log")"
    ;;
  killed)
    start_watcher
    expect_saver_within $((T + MARGIN)) "the watcher's start"
    kill -KILL "$WATCHER"
    expect_watcher_gone 137
    ;;
  display | bus)
    start_watcher
    expect_saver_within $((T + MARGIN)) "the watcher's start"
    if [[ $Q_CASE == display ]]; then
      kill -KILL "$SERVER_PID"
    else
      kill -KILL "$BUS_PID"
    fi
    expect_watcher_gone 1
    ;;
  second)
    start_watcher
    "$QUORVEL" --idle 5 >"$Q_TMP/second.log" 2>&1 &
    second=$!
    q_track "$second"
    q_expect_exit "$second" 0 5
    grep -q 'an idle watcher runs for this display already' "$Q_TMP/second.log" ||
      q_fail "the second watcher did not say why it ended: $(cat "$Q_TMP/second.log")"
    q_expect_alive "$WATCHER" "(the first watcher) when a second one started"
    ;;
  xscreensaver)
    # It refuses to run as root: it runs as nobody, with a home of its own.
    home=$Q_TMP/home
    mkdir -p "$home"
    as_user=()
    if [[ $(id -u) == 0 ]]; then
      chmod 711 "$Q_TMP"
      chown nobody "$home"
      xhost +si:localuser:nobody >/dev/null
      as_user=(runuser -u nobody --)
    fi
    "${as_user[@]}" env -u XDG_CONFIG_HOME HOME="$home" DISPLAY="$DISPLAY" \
      xscreensaver -no-splash >"$Q_TMP/xscreensaver.log" 2>&1 &
    q_track $!
    # Its mark, on a window of its own, shows that it has set itself up.
    marked() {
      local w
      for w in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
        xprop -id "$w" _SCREENSAVER_VERSION 2>/dev/null | grep -q '"' && return 0
      done
      return 1
    }
    for i in $(seq 1 300); do marked && break; sleep 0.1; done
    marked ||
      q_fail "xscreensaver did not start: $(cat "$Q_TMP/xscreensaver.log")"
    "$QUORVEL" --idle "$T" >"$Q_TMP/watcher.log" 2>&1 &
    WATCHER=$!
    q_track "$WATCHER"
    q_expect_exit "$WATCHER" 0 5
    [[ $(grep -c . "$Q_TMP/watcher.log") == 1 ]] && grep -q xscreensaver "$Q_TMP/watcher.log" ||
      q_fail "not one line about xscreensaver: $(cat "$Q_TMP/watcher.log")"
    ;;
  *) q_fail "unknown case $Q_CASE" ;;
esac
exit 0
