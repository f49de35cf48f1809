# The full-screen saver owns the screen while it runs, without a window manager
# and under openbox, fluxbox (its tool bar), IceWM (its task bar) and xfwm4 (compositing on Xvfb):
#   typed    a terminal opened after the saver, which the window manager gives the focus, gets none
#            of the keys typed: the first key ends the saver
#   focused  likewise for a terminal that another client gives the focus while the saver runs
#   later    an ordinary window and a small override-redirect popup mapped later never show: in
#            none of 10 screenshots is a pixel of them, of the desktop or of a task bar, and each
#            monitor shows a whole maze (both marks where the scheme tells them) in at least one
#   locker   a locker started while the saver runs (i3lock -n) gets the keyboard within its own
#            retries and covers the screen; the saver is gone
# Q_SERVER: "xvfb" (one monitor) or "xorg" (the dummy driver's two outputs, as root); Q_WM: none, openbox, fluxbox, icewm or xfwm4; Q_CASE: one of the above.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

# A colour no scheme has, for the windows of other programs.
foreign=255,128,1
foreign_hex='#ff8001'
case $Q_SERVER in
  xvfb)
    monitors=(1280x1024+0+0)
    q_start_xvfb -screen 0 1280x1024x24
    ;;
  xorg)
    monitors=(1280x1024+0+0 1920x1080+1280+0)
    q_start_xorg
    q_place_outputs 3200x1080 "${monitors[@]}"
    # xfwm4's compositor paints nothing beyond the first of the dummy driver's outputs, not even
    # its own windows: there it runs as a plain window manager.
    Q_COMPOSITOR=off
    ;;
  *) q_fail "unknown server '$Q_SERVER'" ;;
esac
[[ $Q_CASE == locker ]] && ! command -v i3lock >/dev/null && {
  echo "SKIP: i3lock is not installed (scripts/bootstrap installs it)"
  exit 77
}
q_settings_home
xsetroot -solid "rgb:ff/00/ff"
q_start_wm "$Q_WM"

# saver_windows: how many windows of the saver are mapped.
saver_windows() { xdotool search --onlyvisible --class '^quorvel$' 2>/dev/null | grep -c .; }

# wait_mazes: screenshots until every monitor shows a whole maze.
wait_mazes() {
  local shot=$Q_TMP/start.png end=$((SECONDS + 60)) m ok
  while ((SECONDS < end)); do
    q_screenshot "$shot"
    ok=1
    for m in "${monitors[@]}"; do q_monitor_ok "$shot" "$m" || ok=0; done
    ((ok)) && return 0
    sleep 0.3
  done
  q_fail "the saver never showed a whole maze on every monitor: $Q_WHY"
}

# keep_shot FILE NAME: a copy for a person to look at, where QUORVEL_KEEP_SHOTS names a folder.
keep_shot() {
  [[ -n ${QUORVEL_KEEP_SHOTS:-} ]] && cp "$1" "$QUORVEL_KEEP_SHOTS/own-$Q_SERVER-$Q_WM-$2.png"
  return 0
}

# start_terminal: a terminal whose typed lines go to $typed; leaves its window in $terminal.
start_terminal() {
  typed=$Q_TMP/typed
  : >"$typed"
  xterm -title QuorvelTyped -geometry 80x24+100+100 -e sh -c "cat > '$typed'" 2>/dev/null &
  q_track $!
  terminal=$(q_wait_window QuorvelTyped 60) || exit 1
}

# expect_nothing_typed: the saver ended on the first key, and the terminal got none of it: once
# the terminal has the keyboard again, the line it is given holds only what was typed since.
expect_nothing_typed() {
  q_expect_exit "$Q_PID" 0 20
  local end=$((SECONDS + 30))
  xdotool windowfocus --sync "$terminal" 2>/dev/null
  xdotool key Return
  while ((SECONDS < end)) && [[ ! -s $typed ]]; do sleep 0.2; done
  [[ -s $typed ]] || q_fail "the terminal never got the line typed after the saver"
  [[ $(od -An -c "$typed" | tr -d ' ') == '\n' ]] ||
    q_fail "the terminal behind the saver got keys typed at it: $(od -An -c "$typed")"
}

q_start_quorvel /s
wait_mazes
case $Q_CASE in
  typed)
    start_terminal
    if [[ $Q_WM != none ]]; then
      # The window manager hands the new window the focus, as it would to any program's.
      end=$((SECONDS + 30))
      until [[ $(xdotool getwindowfocus 2>/dev/null) == "$terminal" ]] || ((SECONDS >= end)); do
        sleep 0.2
      done
    fi
    xdotool key x
    expect_nothing_typed
    ;;
  focused)
    start_terminal
    xdotool windowfocus --sync "$terminal" || q_fail "the terminal could not be given the focus"
    xdotool key x
    expect_nothing_typed
    ;;
  later)
    xclock -title QuorvelLater -geometry 900x600+300+100 -bg "$foreign_hex" -fg "$foreign_hex" \
      -hd "$foreign_hex" -hl "$foreign_hex" >/dev/null 2>&1 &
    q_track $!
    "$QUORVEL_TEST_X_PROBE" popup 300x150+1100+500 &
    q_track $!
    q_wait_window QuorvelLater 60 >/dev/null
    q_wait_window QuorvelPopup 60 >/dev/null
    whole=0
    for i in $(seq 1 10); do
      shot=$Q_TMP/later-$i.png
      q_screenshot "$shot"
      for colour in "$foreign" 255,0,255; do
        n=$(q_count_color "$shot" "$colour")
        ((n == 0)) || { keep_shot "$shot" later; q_fail "shot $i: $n pixels of $colour"; }
      done
      ok=1
      for m in "${monitors[@]}"; do q_monitor_ok "$shot" "$m" || ok=0; done
      ((ok)) && whole=$i
      sleep 0.3
    done
    keep_shot "$shot" later
    ((whole > 0)) || q_fail "no shot of 10 shows every monitor whole: $Q_WHY"
    q_alive "$Q_PID" || q_fail "the saver ended by itself"
    xdotool key x
    q_expect_exit "$Q_PID" 0 20
    ;;
  locker)
    i3lock -n -c ff8001 >"$Q_TMP/i3lock.log" 2>&1 &
    locker=$!
    q_track "$locker"
    q_expect_exit "$Q_PID" 0 20
    area=$(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1] * d[2]}')
    end=$((SECONDS + 30))
    while ((SECONDS < end)); do
      q_alive "$locker" || q_fail "the locker ended: $(cat "$Q_TMP/i3lock.log")"
      q_screenshot "$Q_TMP/locked.png"
      (($(saver_windows) == 0)) && [[ $("$QUORVEL_TEST_X_PROBE" grab 0) == held ]] &&
        (($(q_count_color "$Q_TMP/locked.png" "$foreign") == area)) && break
      sleep 0.3
    done
    keep_shot "$Q_TMP/locked.png" locker
    q_alive "$locker" || q_fail "the locker ended: $(cat "$Q_TMP/i3lock.log")"
    (($(saver_windows) == 0)) || q_fail "$(saver_windows) saver windows left over the locker"
    [[ $("$QUORVEL_TEST_X_PROBE" grab 0) == held ]] || q_fail "the locker holds no grab"
    n=$(q_count_color "$Q_TMP/locked.png" "$foreign")
    ((n == area)) || q_fail "the locker covers only $n of $area pixels of the screen"
    ;;
  *) q_fail "unknown case '$Q_CASE'" ;;
esac
