# Twin outputs: two equal sway outputs side by side, and 12 starts of the full-screen saver. Each
# time, once both outputs show a drawn maze, their two crops of one screenshot differ: every
# output's process draws a maze of its own, however close together they start. A key ends each
# run.
source "$QUORVEL_LIB"
source "$QUORVEL_WAYLAND_LIB"

starts=12
Q_OUT2_W=$Q_OUT1_W Q_OUT2_H=$Q_OUT1_H
q_start_sway
size=${Q_OUT1_W}x$Q_OUT1_H
printf '[Settings]\nShowSolve=False\nGenSpeed=1\nMinCellSize=20\nMaxCellSize=20\n' >"$Q_INI"

shoot_layout() { q_grim "$1"; }
for run in $(seq 1 "$starts"); do
  q_start_quorvel /s
  q_wait_toplevels QuorvelSaver 2
  q_twins_differ shoot_layout "$size+0+0" "$size+$Q_OUT1_W+0" "start$run"
  q_nobody wtype -k Shift_L
  # Waited for in this shell: a command substitution could not collect the status.
  q_wait_exit "$Q_PID" 20 >"$Q_TMP/status"
  status=$(<"$Q_TMP/status")
  [[ $status == 0 ]] || q_fail "start $run: a key ended the saver with status $status"
done
q_keep_shot "$Q_TMP/start$starts.png" wayland-twin-outputs.png
