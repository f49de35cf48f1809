# The full-screen saver on several monitors: each monitor shows a whole maze of its own (the
# frame closed on all four sides within the monitor, walls, the marks when the scheme's own colours
# tell them) and no pixel of the desktop, without a window manager and under openbox; a key ends
# every part, the fourth pointer move counts over all monitors, and a killed leader takes every
# part and window along. Q_LAYOUT: "offset" (1920x1080
# at 0,560 beside 2560x1440 at 1920,0), "side" (1280x1024 beside 1920x1080) or "stacked"
# (2560x1440 over 1920x1080 at 320,1440); Q_WM: "none" or "openbox"; Q_SERVER: "xvfb" (its
# monitors set with xrandr --setmonitor) or "xorg" (Xorg's dummy driver, as root, its outputs
# given modes and placed with xrandr, as a machine's real outputs are).
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

case $Q_LAYOUT in
  offset) screen=4480x1640 monitors=(1920x1080+0+560 2560x1440+1920+0) ;;
  side) screen=3200x1080 monitors=(1280x1024+0+0 1920x1080+1280+0) ;;
  stacked) screen=2560x2520 monitors=(2560x1440+0+0 1920x1080+320+1440) ;;
  *) q_fail "unknown layout '$Q_LAYOUT'" ;;
esac
if [[ $Q_WM == openbox ]] && ! command -v openbox >/dev/null; then
  echo "SKIP: openbox is not installed (scripts/bootstrap installs it)"
  exit 77
fi
case ${Q_SERVER:-xvfb} in
  xvfb)
    # -noreset: the monitors set below stay when the last client leaves.
    q_start_xvfb -noreset -screen 0 "${screen}x24"
    # The first monitor takes the server's one output, the others none: RandR then lists exactly
    # these.
    output=screen
    for m in "${monitors[@]}"; do
      w=${m%%x*} rest=${m#*x} h=${rest%%+*} xy=${rest#*+}
      xrandr --setmonitor "Q$w$h" "$w/300x$h/200+$xy" "$output" >/dev/null 2>&1 ||
        q_fail "xrandr --setmonitor $m failed"
      output=none
    done
    ;;
  xorg)
    q_start_xorg
    q_place_outputs "$screen" "${monitors[@]}"
    ;;
  *) q_fail "unknown server '$Q_SERVER'" ;;
esac
q_settings_home
(($(xrandr --listmonitors | grep -c '^ *[0-9]:') == ${#monitors[@]})) ||
  q_fail "the server lists other monitors: $(xrandr --listmonitors)"
# The desktop in a colour no scheme has: any pixel of it on a monitor is one the saver left bare.
xsetroot -solid "rgb:ff/00/ff"

if [[ $Q_WM == openbox ]]; then
  q_start_openbox
fi

# wait_mazes WHAT: screenshots until every monitor shows a whole maze; the last one is kept in
# $Q_TMP/$WHAT.png for a person to look at.
wait_mazes() {
  local shot=$Q_TMP/$1.png end=$((SECONDS + 40)) m ok
  while ((SECONDS < end)); do
    q_screenshot "$shot"
    ok=1
    for m in "${monitors[@]}"; do
      q_monitor_ok "$shot" "$m" || {
        ok=0
        break
      }
    done
    ((ok)) && return 0
    sleep 0.3
  done
  [[ -n ${QUORVEL_KEEP_SHOTS:-} ]] && cp "$shot" "$QUORVEL_KEEP_SHOTS/${Q_SERVER:-xvfb}-$Q_LAYOUT-$Q_WM-$1.png"
  q_fail "$1: monitor $m: $Q_WHY"
}

# saver_windows: the visible windows of the saver.
saver_windows() { xdotool search --onlyvisible --class '^quorvel$' 2>/dev/null | grep -c .; }

# ended PID: gone, or a zombie nobody reaps (a container's first process may not).
ended() { ! kill -0 "$1" 2>/dev/null || grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }

# start_saver: the saver, its parts (one per further monitor) in $parts.
start_saver() {
  q_start_quorvel /s
  local i
  for i in $(seq 1 $(($(q_limit 60) * 10))); do
    (($(saver_windows) == ${#monitors[@]})) && break
    sleep 0.1
  done
  (($(saver_windows) == ${#monitors[@]})) ||
    q_fail "$(saver_windows) saver windows for ${#monitors[@]} monitors"
  parts=($(pgrep -P "$Q_PID"))
  ((${#parts[@]} == ${#monitors[@]} - 1)) || q_fail "${#parts[@]} parts beside the leader"
}

start_saver
wait_mazes running
[[ -n ${QUORVEL_KEEP_SHOTS:-} ]] && cp "$Q_TMP/running.png" "$QUORVEL_KEEP_SHOTS/${Q_SERVER:-xvfb}-$Q_LAYOUT-$Q_WM.png"

# A key, wherever the keyboard is, ends every part.
start=$(date +%s%N)
xdotool key a
q_expect_exit "$Q_PID" 0 5
q_log "the leader ended $((($(date +%s%N) - start) / 1000000)) ms after the key was sent"
for part in "${parts[@]}"; do
  ended "$part" || q_fail "part $part still runs after the saver ended"
done
(($(saver_windows) == 0)) || q_fail "$(saver_windows) saver windows left after a key"

# A leader killed outright takes its parts and their windows along.
start_saver
kill -KILL "$Q_PID"
wait "$Q_PID" 2>/dev/null
for i in $(seq 1 50); do
  left=0
  for part in "${parts[@]}"; do ended "$part" || left=1; done
  ((left == 0 && $(saver_windows) == 0)) && break
  sleep 0.1
done
((left == 0)) || q_fail "a part outlived its killed leader"
(($(saver_windows) == 0)) || q_fail "$(saver_windows) saver windows left by a killed leader"

# The fourth pointer move ends the saver however the moves fall on the monitors: two on the
# first, two on the second.
printf '[Settings]\nIgnoreMouse=False\n' >"$Q_INI"
centre() {
  local m=$1 w=${1%%x*} rest=${1#*x}
  local h=${rest%%+*} xy=${rest#*+}
  echo "$((${xy%+*} + w / 2)) $((${xy#*+} + h / 2))"
}
read -r ax ay <<<"$(centre "${monitors[0]}")"
read -r bx by <<<"$(centre "${monitors[1]}")"
xdotool mousemove "$ax" "$ay"
start_saver
sleep 0.5
xdotool mousemove $((ax + 10)) "$ay"
xdotool mousemove $((ax + 20)) "$ay"
xdotool mousemove "$bx" "$by"
sleep 1
q_expect_alive "$Q_PID" "on the third pointer move"
xdotool mousemove $((bx + 10)) "$by"
q_expect_exit "$Q_PID" 0 20
for part in "${parts[@]}"; do
  ended "$part" || q_fail "part $part still runs after the fourth move"
done
