# One maze across both outputs: each output shows the frame and wall colours of one scheme, and
# the frame's top line runs on without a break from the first output into the second, which two
# mazes, each with its own margin, would not. A second /s ends at once with status 0 and leaves
# the first running.
source "$QUORVEL_LIB"
source "$QUORVEL_WAYLAND_LIB"

q_start_sway
q_start_quorvel /s
first=$Q_PID
q_wait_toplevels QuorvelSaver 2
q_wait_maze_on HEADLESS-1
q_wait_maze_on HEADLESS-2

q_grim "$Q_TMP/layout.png"
q_keep_shot "$Q_TMP/layout.png" wayland-two-outputs.png
colors=$(q_colors "$Q_TMP/HEADLESS-1.png")
frame=
for pair in "${Q_SCHEME_FRAME_WALL[@]}"; do
  if grep -qx "${pair% *}" <<<"$colors" && grep -qx "${pair#* }" <<<"$colors"; then
    frame=${pair% *}
    break
  fi
done
# first_row X: the first row of the frame colour in column X of the whole layout's picture.
first_row() {
  convert "$Q_TMP/layout.png" -crop "1x$Q_OUT2_H+$1+0" -depth 8 txt:- |
    awk -v want="\\($frame[,)]" '{ c = $0; gsub(/ /, "", c) }
      c ~ want { split($1, p, /[,:]/); print p[2]; exit }'
}
left=$(first_row $((Q_OUT1_W - 2)))
right=$(first_row $((Q_OUT1_W + 1)))
[[ -n $left && $left == "$right" ]] ||
  q_fail "the frame does not run across the outputs (rows '$left' and '$right', colour $frame)"

q_start_quorvel /s
q_expect_exit "$Q_PID" 0 10
q_expect_alive "$first" "when a second saver started"
kill -TERM "$first"
q_expect_exit "$first" 143
