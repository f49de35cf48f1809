# On an output of scale 2 the saver draws at the output's own resolution: its screenshot (taken at
# that resolution) shows the maze with walls one device pixel wide, which a picture drawn at the
# logical size and enlarged by the compositor cannot have.
source "$QUORVEL_LIB"
source "$QUORVEL_WAYLAND_LIB"

q_start_sway
q_nobody swaymsg output HEADLESS-2 scale 2 >/dev/null || q_fail "the output cannot be scaled"
q_start_quorvel /s
q_wait_toplevels QuorvelSaver 2
q_wait_maze_on HEADLESS-2
q_wait_maze_on HEADLESS-1
q_keep_shot "$Q_TMP/HEADLESS-2.png" wayland-scale-2.png
[[ $(identify -format %wx%h "$Q_TMP/HEADLESS-2.png") == "${Q_OUT2_W}x${Q_OUT2_H}" ]] ||
  q_fail "the scaled output's picture is not at its device resolution"

colors=$(q_colors "$Q_TMP/HEADLESS-2.png")
wall=
for pair in "${Q_SCHEME_FRAME_WALL[@]}"; do
  if grep -qx "${pair% *}" <<<"$colors" && grep -qx "${pair#* }" <<<"$colors"; then
    wall=${pair#* }
    break
  fi
done
# Runs of the wall colour along the pixel rows: a vertical wall crossing a row is one pixel wide.
thin=$(convert "$Q_TMP/HEADLESS-2.png" -depth 8 txt:- | awk -v want="$wall" '
  /^#/ { next }
  {
    split($1, xy, /[,:]/); y = xy[2] + 0
    match($0, /\([^)]*\)/); rgb = substr($0, RSTART + 1, RLENGTH - 2); gsub(/ /, "", rgb)
    split(rgb, c, ","); hit = (c[1] "," c[2] "," c[3] == want)
    if (y != row) { if (run == 1) ++thin; run = 0; row = y }
    if (hit) ++run; else { if (run == 1) ++thin; run = 0 }
  }
  END { print thin + 0 }')
((thin > 0)) || q_fail "no wall one device pixel wide on the scale-2 output (wall colour $wall)"
kill -TERM "$Q_PID"
q_expect_exit "$Q_PID" 143
