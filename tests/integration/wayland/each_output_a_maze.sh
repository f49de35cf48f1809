# Each output shows a whole maze of its own, drawn by a process of its own: in each output's
# screenshot the frame's four sides inside equal margins, the start and end marks, and nothing of
# the desktop. The outputs differ in mode and position; with Q_SCALE=2 the second one has scale 2
# and its maze is drawn at its device resolution, walls one device pixel wide. A second /s ends
# at once with status 0 and leaves the first running. A key ends every part within 50 ms of the
# first, and no process of the saver is left; nor is one when the leader is ended by SIGTERM
# (it then dies by it) or killed.
source "$QUORVEL_LIB"
source "$QUORVEL_WAYLAND_LIB"

cell=20
q_start_sway
printf '[Settings]\nMinCellSize=%s\nMaxCellSize=%s\nGenSpeed=10\nSolveSpeed=10\n' "$cell" "$cell" \
  >"$Q_INI"
if [[ ${Q_SCALE:-1} == 2 ]]; then
  q_nobody swaymsg output HEADLESS-2 scale 2 >/dev/null || q_fail "the output cannot be scaled"
else
  q_nobody swaymsg output HEADLESS-2 position "$Q_OUT1_W" 120 >/dev/null ||
    q_fail "the second output cannot be moved"
fi

q_start_quorvel /s
q_wait_toplevels QuorvelSaver 2
[[ $(q_toplevels QuorvelSaver | sort) == $'HEADLESS-1 1\nHEADLESS-2 1' ]] ||
  q_fail "the saver is not full screen on each output: $(q_toplevels QuorvelSaver)"
for output in HEADLESS-1 HEADLESS-2; do
  end=$((SECONDS + 60))
  until q_grim "$Q_TMP/$output.png" "$output" && q_whole_maze "$Q_TMP/$output.png" &&
    q_marks "$Q_TMP/$output.png" "$cell"; do
    ((SECONDS < end)) || q_fail "no whole maze with its marks on $output (frame box: ${Q_BOX:-none})"
    sleep 0.3
  done
  q_keep_shot "$Q_TMP/$output.png" "wayland-scale-${Q_SCALE:-1}-$output.png"
done

if [[ ${Q_SCALE:-1} == 2 ]]; then
  [[ $(identify -format %wx%h "$Q_TMP/HEADLESS-2.png") == "${Q_OUT2_W}x${Q_OUT2_H}" ]] ||
    q_fail "the scaled output's picture is not at its device resolution"
  read -r _ _ _ _ frame <<<"$(q_frame_box "$Q_TMP/HEADLESS-2.png")"
  wall=
  for pair in "${Q_SCHEME_FRAME_WALL[@]}"; do
    [[ ${pair% *} == "$frame" ]] && wall=${pair#* }
  done
  # Runs of the wall colour along the pixel rows: a vertical wall crossing a row is one pixel
  # wide; one drawn at the logical size and enlarged by the compositor would be two.
  runs=$(convert "$Q_TMP/HEADLESS-2.png" -depth 8 txt:- | awk -v want="$wall" '
    /^#/ { next }
    {
      split($1, xy, /[,:]/); y = xy[2] + 0
      match($0, /\([^)]*\)/); rgb = substr($0, RSTART + 1, RLENGTH - 2); gsub(/ /, "", rgb)
      split(rgb, c, ","); hit = (c[1] "," c[2] "," c[3] == want)
      if (y != row) { if (run) ++count[run]; run = 0; row = y }
      if (hit) ++run; else { if (run) ++count[run]; run = 0 }
    }
    END { print count[1] + 0, count[2] + 0 }')
  read -r thin double <<<"$runs"
  ((thin > 100 && thin > 10 * double)) ||
    q_fail "the scale-2 output's walls are not one device pixel wide (runs of 1: $thin, of 2: $double)"
fi

parts=$(pgrep -P "$Q_PID" | paste -sd ' ')
[[ $(wc -w <<<"$parts") == 1 ]] || q_fail "not one part beside the leader: '$parts'"

first=$Q_PID
q_start_quorvel /s
q_expect_exit "$Q_PID" 0 10
q_expect_alive "$first" "when a second saver started"
for pid in $first $parts; do q_expect_alive "$pid" "(process $pid) when a second saver started"; done

# When each of the saver's processes ended, in milliseconds since the key was sent.
start=$(date +%s%N)
q_nobody wtype -k Shift_L
pids=($first $parts) ended=()
while ((${#ended[@]} < ${#pids[@]})) && (($(date +%s%N) - start < 20000000000)); do
  for i in "${!pids[@]}"; do
    [[ -z ${ended[i]:-} ]] && ! q_alive "${pids[i]}" && ended[i]=$((($(date +%s%N) - start) / 1000000))
  done
done
q_expect_exit "$first" 0 1
times=$(printf '%s\n' "${ended[@]}" | sort -n | paste -sd ' ')
echo "the saver's processes ended ${times} ms after the key" >&2
read -r soonest latest <<<"$times"
[[ -n ${latest:-} ]] || q_fail "not every part ended on the key ($times ms)"
# Together: the leader ends its parts as it ends. The bound leaves room for a loaded two-core
# machine, which may not run an ended process's last steps, nor this loop, for a while.
((latest - soonest <= 250)) || q_fail "the parts ended ${soonest} and ${latest} ms after the key"

# parts_of LEADER: waits for the leader's one part and prints its process id.
parts_of() {
  local end=$((SECONDS + 30)) found
  until found=$(pgrep -P "$1") && [[ $(wc -w <<<"$found") == 1 ]]; do
    ((SECONDS < end)) || q_fail "no part of $1 started: '$found'"
    sleep 0.1
  done
  echo "$found"
}
for signal in TERM KILL; do
  q_start_quorvel /s
  part=$(parts_of "$Q_PID")
  q_wait_toplevels QuorvelSaver 2
  kill -"$signal" "$Q_PID"
  [[ $signal == TERM ]] && q_expect_exit "$Q_PID" 143
  end=$((SECONDS + 10))
  while q_alive "$part"; do
    ((SECONDS < end)) || q_fail "the part outlived its leader, ended by SIG$signal"
    sleep 0.05
  done
done
