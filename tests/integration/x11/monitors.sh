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
desktop=255,0,255
xsetroot -solid "rgb:ff/00/ff"

if [[ $Q_WM == openbox ]]; then
  q_start_openbox
fi

# count_color FILE r,g,b: how many pixels of the image have that colour.
count_color() {
  convert "$1" -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" -colorspace gray \
    -format '%[fx:round(mean*w*h)]' info:
}

# frame_line FILE r,g,b GEOMETRY: the share, in percent, of the line GEOMETRY of the image that
# has the frame's colour.
frame_line() {
  convert "$1" -crop "$3" +repage -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
    -colorspace gray -format '%[fx:round(mean*100)]' info:
}

# monitor_ok SHOT MONITOR: the monitor's part of the screenshot shows a whole maze and no desktop;
# why not is left in $why.
monitor_ok() {
  local shot=$1 m=$2 crop=$Q_TMP/crop.png colors pair frame wall box bw bh bx by
  local mw=${m%%x*} rest=${m#*x}
  local mh=${rest%%+*}
  convert "$shot" -crop "$m" +repage "$crop"
  why="$(count_color "$crop" "$desktop") desktop pixels"
  [[ $(count_color "$crop" "$desktop") == 0 ]] || return 1
  colors=$(q_colors "$crop")
  frame=
  for pair in "${Q_SCHEME_FRAME_WALL[@]}"; do
    if grep -qx "${pair% *}" <<<"$colors" && grep -qx "${pair#* }" <<<"$colors"; then
      frame=${pair% *} wall=${pair#* }
      break
    fi
  done
  why="no maze"
  [[ -n $frame ]] || return 1
  why="no walls"
  (($(count_color "$crop" "$wall") > 0)) || return 1
  box=$(convert "$crop" -fill black +opaque "rgb($frame)" -fill white -opaque "rgb($frame)" \
    -format %@ info:)
  bw=${box%%x*} rest=${box#*x} bh=${rest%%+*} rest=${rest#*+} bx=${rest%%+*} by=${rest#*+}
  why="the maze spans ${bw}x${bh} of ${mw}x${mh}"
  ((bw * 4 >= mw * 3 && bh * 4 >= mh * 3)) || return 1
  # A maze laid out over more than this monitor is cut at its edge: a side of its frame is missing.
  local top bottom left right
  top=$(frame_line "$crop" "$frame" "${bw}x1+$bx+$by")
  bottom=$(frame_line "$crop" "$frame" "${bw}x1+$bx+$((by + bh - 1))")
  left=$(frame_line "$crop" "$frame" "1x$bh+$bx+$by")
  right=$(frame_line "$crop" "$frame" "1x$bh+$((bx + bw - 1))+$by")
  why="frame sides top $top% bottom $bottom% left $left% right $right%"
  ((top >= 90 && bottom >= 90 && left >= 90 && right >= 90)) || return 1
  # The standard scheme's marks have colours of their own: both are on the monitor.
  if [[ $frame == 192,192,192 ]]; then
    why="the standard scheme's marks are not both shown"
    grep -qx 0,255,0 <<<"$colors" && grep -qx 255,0,0 <<<"$colors" || return 1
  fi
  return 0
}

# wait_mazes WHAT: screenshots until every monitor shows a whole maze; the last one is kept in
# $Q_TMP/$WHAT.png for a person to look at.
wait_mazes() {
  local shot=$Q_TMP/$1.png end=$((SECONDS + 40)) m ok
  while ((SECONDS < end)); do
    q_screenshot "$shot"
    ok=1
    for m in "${monitors[@]}"; do
      monitor_ok "$shot" "$m" || {
        ok=0
        break
      }
    done
    ((ok)) && return 0
    sleep 0.3
  done
  [[ -n ${QUORVEL_KEEP_SHOTS:-} ]] && cp "$shot" "$QUORVEL_KEEP_SHOTS/${Q_SERVER:-xvfb}-$Q_LAYOUT-$Q_WM-$1.png"
  q_fail "$1: monitor $m: $why"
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
if [[ $Q_WM == openbox ]]; then
  for window in $(xdotool search --onlyvisible --class '^quorvel$'); do
    [[ $(xprop -id "$window" _NET_WM_STATE) == *_NET_WM_STATE_FULLSCREEN* ]] ||
      q_fail "window $window is not in the full-screen state"
  done
fi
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
