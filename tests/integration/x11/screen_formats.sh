# The saver shows its maze whatever the server's pixels are like, and ends on a key: Q_FORMAT
# "shared" (24-bit, MIT-SHM: the maze is drawn in a shared segment), "unshared" (the server
# offers no MIT-SHM: ordinary memory and XPutImage) or "depth16" (16-bit pixels: a converted copy
# with 5 and 6-bit channels, so the scheme's exact colours cannot appear, only many of them).
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

case $Q_FORMAT in
  shared) q_start_xvfb -screen 0 800x600x24 ;;
  unshared) q_start_xvfb -screen 0 800x600x24 -extension MIT-SHM ;;
  depth16) q_start_xvfb -screen 0 800x600x16 ;;
  *) q_fail "unknown format '$Q_FORMAT'" ;;
esac
q_settings_home

q_start_quorvel /s
q_wait_window QuorvelSaver >/dev/null
if [[ $Q_FORMAT == depth16 ]]; then
  shown=0
  for i in $(seq 1 80); do
    q_screenshot "$Q_TMP/maze.png"
    # Black, the frame, the walls, the passages and the markers: a maze, not a cleared screen.
    if (($(q_colors "$Q_TMP/maze.png" | wc -l) >= 4)); then
      shown=1
      break
    fi
    sleep 0.5
  done
  ((shown)) || q_fail "no maze on the 16-bit screen: $(q_colors "$Q_TMP/maze.png" | tr '\n' ' ')"
else
  q_wait_maze
fi

# A System V segment in the saver's mappings is the shared image.
segments=$(grep -c SYSV "/proc/$Q_PID/maps" || true)
case $Q_FORMAT in
  shared) ((segments >= 1)) || q_fail "the image is not in shared memory" ;;
  unshared) ((segments == 0)) || q_fail "a shared segment although the server offers none" ;;
esac

q_expect_alive "$Q_PID" "before any input"
xdotool key shift
q_expect_exit "$Q_PID" 0
