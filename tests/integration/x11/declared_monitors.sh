# Monitors the user declared (xrandr --setmonitor NAME GEOMETRY none) on Xvfb's one output take
# the place of the server's automatic monitor that holds them: each shows a whole maze of its own,
# and the strip between them that no declared monitor covers is black, never the desktop.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

# -noreset: the declared monitors stay when the last client leaves.
q_start_xvfb -noreset -screen 0 3000x1000x24
monitors=(1000x1000+0+0 1500x1000+1500+0)
strip=500x1000+1000+0
xrandr --setmonitor QLeft 1000/300x1000/300+0+0 none >/dev/null 2>&1 &&
  xrandr --setmonitor QRight 1500/400x1000/300+1500+0 none >/dev/null 2>&1 ||
  q_fail "xrandr --setmonitor failed"
(($(xrandr --listmonitors | grep -c '^ *[0-9]:') == 3)) ||
  q_fail "the server does not list its own monitor beside the declared ones: $(xrandr --listmonitors)"
q_settings_home
xsetroot -solid "rgb:ff/00/ff"

q_start_quorvel /s
end=$((SECONDS + 60))
while ((SECONDS < end)); do
  q_screenshot "$Q_TMP/shot.png"
  ok=1
  for m in "${monitors[@]}"; do q_monitor_ok "$Q_TMP/shot.png" "$m" || ok=0; done
  convert "$Q_TMP/shot.png" -crop "$strip" +repage "$Q_TMP/strip.png"
  [[ $(q_colors "$Q_TMP/strip.png") == 0,0,0 ]] || ok=0
  ((ok)) && break
  sleep 0.3
done
[[ -n ${QUORVEL_KEEP_SHOTS:-} ]] && cp "$Q_TMP/shot.png" "$QUORVEL_KEEP_SHOTS/declared-monitors.png"
for m in "${monitors[@]}"; do
  q_monitor_ok "$Q_TMP/shot.png" "$m" || q_fail "monitor $m: $Q_WHY"
done
[[ $(q_colors "$Q_TMP/strip.png") == 0,0,0 ]] ||
  q_fail "the strip between the monitors shows $(q_colors "$Q_TMP/strip.png" | tr '\n' ' ')"
(($(xdotool search --onlyvisible --class '^quorvel$' | grep -c .) == 2)) ||
  q_fail "not one window per declared monitor"
xdotool key x
q_expect_exit "$Q_PID" 0
