# Twin monitors: two equal outputs of Xorg's dummy driver side by side, and 12 starts of the
# full-screen saver. Each time, once both monitors show a drawn maze, their two crops of one
# screenshot differ: every monitor's process draws a maze of its own, however close together
# they start. A key ends each run.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

starts=12
size=1024x768
monitors=("$size+0+0" "$size+1024+0")
q_start_xorg 2048x768
q_place_outputs 2048x768 "${monitors[@]}"
q_settings_home
(($(xrandr --listmonitors | grep -c '^ *[0-9]:') == 2)) ||
  q_fail "the server lists other monitors: $(xrandr --listmonitors)"
printf '[Settings]\nShowSolve=False\nGenSpeed=1\nMinCellSize=20\nMaxCellSize=20\n' >"$Q_INI"

for run in $(seq 1 "$starts"); do
  q_start_quorvel /s
  q_twins_differ q_screenshot "${monitors[0]}" "${monitors[1]}" "start$run"
  xdotool key a
  # Waited for in this shell: a command substitution could not collect the status.
  q_wait_exit "$Q_PID" 20 >"$Q_TMP/status"
  status=$(<"$Q_TMP/status")
  [[ $status == 0 ]] || q_fail "start $run: a key ended the saver with status $status"
done
if [[ -n ${QUORVEL_SHOTS:-} ]]; then
  mkdir -p "$QUORVEL_SHOTS" && cp "$Q_TMP/start$starts.png" "$QUORVEL_SHOTS/x11-twin-monitors.png"
fi
