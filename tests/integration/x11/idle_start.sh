# The recipe for a session without xscreensaver: the X server's idle timer (xset s SECONDS) and
# xss-lock, which runs the saver when it fires. After that idle time the saver covers the screen
# with no one starting it by hand, and a key ends it; a locker taking the screen from it is
# checked by screen_ownership.sh.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

command -v xss-lock >/dev/null || {
  echo "SKIP: xss-lock is not installed (scripts/bootstrap installs it)"
  exit 77
}
q_start_xvfb
q_settings_home
xsetroot -solid "rgb:ff/00/ff"

saver_windows() { xdotool search --onlyvisible --class '^quorvel$' 2>/dev/null | grep -c .; }

xset s 2
# Without a login manager (logind) on the machine xss-lock stops after it has run the saver once,
# which is all this test asks of it.
xss-lock --ignore-sleep -- "$QUORVEL" /s >"$Q_TMP/xss-lock.log" 2>&1 &
q_track $!
started=$SECONDS
end=$((SECONDS + 60))
until (($(saver_windows) > 0)) || ((SECONDS >= end)); do sleep 0.1; done
(($(saver_windows) > 0)) || q_fail "no saver after the idle time: $(cat "$Q_TMP/xss-lock.log")"
((SECONDS - started >= 1)) || q_fail "the saver came before the idle time"
q_wait_maze
xdotool key x
end=$((SECONDS + 20))
until (($(saver_windows) == 0)) || ((SECONDS >= end)); do sleep 0.1; done
(($(saver_windows) == 0)) || q_fail "the saver did not end on a key"
