# quorvel --stop ends the user's running full-screen saver and nothing else, with status 0 either
# way: with no saver running it ends at once and shows nothing; with one running it waits until
# the saver has gone, while a windowed run, the options dialog and an xscreensaver hack of the
# same user go on. It finds the saver whichever name of the display each was given, and without
# XDG_RUNTIME_DIR too, whatever another user left at the lock's path in /tmp.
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

# q_stop_saver WHAT [VAR=VALUE...]: a full-screen saver, then --stop in the environment given, which
# must end it.
q_stop_saver() {
  local what=$1
  shift
  q_start_quorvel /s
  local saver=$Q_PID
  q_wait_window QuorvelSaver >/dev/null
  env "$@" "$QUORVEL" --stop &
  local stop=$!
  q_track "$stop"
  q_expect_exit "$stop" 0 5
  q_alive "$saver" && q_fail "--stop ($what) left the saver running"
  q_wait_exit "$saver" 1 >/dev/null
}

number=${DISPLAY#:}
number=${number%%.*}
for spelling in "unix:$number" ":$number.0" "$(hostname):$number" ":0$number"; do
  q_stop_saver "DISPLAY=$spelling" DISPLAY="$spelling"
done

# No runtime folder: the lock lives in the user's cache folder. What stands at the path older
# versions used in /tmp keeps no stop request from the saver.
unset XDG_RUNTIME_DIR
export HOME=$Q_TMP/home
mkdir -m 700 "$HOME"
old=/tmp/quorvel-$(id -u)-saver-x11__$number.lock
trap 'rm -rf "$old"; q_cleanup' EXIT
for obstacle in folder link "open file" "another user's file"; do
  rm -rf "$old"
  case $obstacle in
    folder) mkdir "$old" ;;
    link) ln -s "$Q_TMP/elsewhere" "$old" ;;
    "open file")
      echo 1 >"$old"
      chmod 644 "$old"
      ;;
    "another user's file")
      [[ $(id -u) == 0 ]] || continue
      echo 1 >"$old"
      chmod 600 "$old"
      chown nobody "$old"
      ;;
  esac
  q_stop_saver "a $obstacle at $old"
done
[[ -n $(ls "$HOME/.cache/quorvel/"*-saver-x11__"$number".lock 2>/dev/null) ]] ||
  q_fail "no lock in the cache folder: $(ls -la "$HOME/.cache/quorvel" 2>&1)"
