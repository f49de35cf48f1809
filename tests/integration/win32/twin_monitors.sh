# quorvel.scr /s on twin monitors (two equal monitors side by side), started 12 times. Each time,
# once both monitors show a drawn maze, their two crops of one screenshot differ: the leader and
# the part it starts for the second monitor each draw a maze of their own, however close
# together they read the clock. A key ends each run, and every process of it.
source "$QUORVEL_WINE_LIB"

starts=12
monitors=(1024x768+0+0 1024x768+1024+0)
qw_begin_monitors 2048x768 "${monitors[@]}"
qw_set_setting ShowSolve False
qw_set_setting GenSpeed 1
qw_set_setting MinCellSize 20
qw_set_setting MaxCellSize 20

for run in $(seq 1 "$starts"); do
  qw_start_saver /s
  q_wait_window QuorvelSaver 30 >/dev/null
  q_twins_differ q_screenshot "${monitors[0]}" "${monitors[1]}" "start$run"
  xdotool key a
  qw_expect_all_ended "start $run: after a key"
done
if [[ -n ${QUORVEL_SHOTS:-} ]]; then
  mkdir -p "$QUORVEL_SHOTS" && cp "$Q_TMP/start$starts.png" "$QUORVEL_SHOTS/win32-twin-monitors.png"
fi
