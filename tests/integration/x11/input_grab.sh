# The full-screen saver takes the keyboard and the pointer before it shows, and waits a little for
# another client's grab to end. Q_CASE:
#   held   another client keeps both for good: the saver never shows, says so in one line on
#          stderr and ends with status 0
#   brief  another client lets go a moment after the saver started: the saver shows, and its
#          first key ends it
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
q_settings_home
xsetroot -solid "rgb:ff/00/ff"

saver_windows() { xdotool search --onlyvisible --class '^quorvel$' 2>/dev/null | grep -c .; }

# grab SECONDS: another client holds the keyboard and the pointer for that long from now on.
grab() {
  "$QUORVEL_TEST_X_PROBE" grab "$1" >"$Q_TMP/grab" &
  q_track $!
  local end=$((SECONDS + 20))
  until [[ -s $Q_TMP/grab ]] || ((SECONDS >= end)); do sleep 0.05; done
  [[ $(<"$Q_TMP/grab") == grabbed ]] || q_fail "the other client got no grab: $(<"$Q_TMP/grab")"
}

case $Q_CASE in
  held)
    grab 600
    q_start_quorvel /s
    while q_alive "$Q_PID"; do
      (($(saver_windows) == 0)) || q_fail "the saver showed without the keyboard"
      sleep 0.05
    done
    q_expect_exit "$Q_PID" 0
    (($(grep -c . "$Q_TMP/quorvel.log") == 1)) && grep -q keyboard "$Q_TMP/quorvel.log" ||
      q_fail "the saver did not say why in one line: $(cat "$Q_TMP/quorvel.log")"
    q_screenshot "$Q_TMP/after.png"
    [[ $(q_colors "$Q_TMP/after.png") == 255,0,255 ]] || q_fail "the screen changed"
    ;;
  brief)
    grab 0.3
    q_start_quorvel /s
    q_wait_maze
    xdotool key x
    q_expect_exit "$Q_PID" 0
    ;;
  *) q_fail "unknown case '$Q_CASE'" ;;
esac
