# The full-screen saver follows its outputs. An output added while it runs gets a window of its
# own and its part of one maze across all three; when that output goes away the other two go on
# with one maze laid out across them alone. Each change also resizes the other outputs (they are
# tiled windows of an outer compositor). The saver still ends with status 0 on a key.
source "$QUORVEL_LIB"
source "$QUORVEL_WAYLAND_LIB"

# frame_box OUTPUT: "WIDTH HEIGHT LEFT TOP" of the frame colour's bounding box in a screenshot of
# the output; nothing when it shows no maze.
frame_box() {
  local colors pair
  q_grim "$Q_TMP/$1.png" "$1"
  colors=$(q_colors "$Q_TMP/$1.png")
  for pair in "${Q_SCHEME_FRAME_WALL[@]}"; do
    grep -qx "${pair% *}" <<<"$colors" && grep -qx "${pair#* }" <<<"$colors" || continue
    convert "$Q_TMP/$1.png" -fill black +opaque "rgb(${pair% *})" -fill white \
      -opaque "rgb(${pair% *})" -format '%@' info: | tr 'x+' '  '
    return 0
  done
}

# wait_frame OUTPUT TEST WHAT: waits until TEST, arithmetic on the frame's box (w, h, x, y) and
# the output's width (ow), holds on that output.
wait_frame() {
  local end=$((SECONDS + 60)) w h x y ow
  while ((SECONDS < end)); do
    ow=$(q_output_width "$1")
    read -r w h x y < <(frame_box "$1")
    [[ -n $w && -n $ow ]] && (($2)) && return 0
    sleep 0.5
  done
  q_fail "$3 (frame box on $1: ${w:-none} ${h:-} ${x:-} ${y:-}, output width ${ow:-none})"
}

# wait_windows LIST: waits until the saver's windows are full screen on just these outputs.
wait_windows() {
  local end=$((SECONDS + 40)) shown
  while ((SECONDS < end)); do
    shown=$(q_toplevels QuorvelSaver | sort | paste -sd ' ')
    [[ $shown == "$1" ]] && return 0
    sleep 0.2
  done
  q_fail "the saver's windows are '$shown', not '$1'"
}

q_start_sway
q_start_nested_sway 2
q_start_quorvel /s
wait_windows "WL-1 1 WL-2 1"
q_wait_maze_on WL-1
q_wait_maze_on WL-2

q_nobody swaymsg create_output >/dev/null || q_fail "no third output"
wait_windows "WL-1 1 WL-2 1 WL-3 1"
q_wait_maze_on WL-3
# One maze across the three: its frame runs across the middle output from edge to edge.
wait_frame WL-2 'x == 0 && w == ow' "the maze does not run across the middle output"
q_wait_maze_on WL-1
q_wait_maze_on WL-3
q_grim "$Q_TMP/three.png"
q_keep_shot "$Q_TMP/three.png" wayland-output-added.png
q_expect_alive "$Q_PID" "when an output was added"

q_close_nested_output WL-3
wait_windows "WL-1 1 WL-2 1"
q_expect_alive "$Q_PID" "when an output was taken away"
# The maze now ends on the second output: its frame stops short of that output's right edge.
wait_frame WL-2 'x == 0 && w < ow' "the maze was not laid out anew over the two outputs left"
q_wait_maze_on WL-1
q_grim "$Q_TMP/two.png"
q_keep_shot "$Q_TMP/two.png" wayland-output-removed.png
q_expect_alive "$Q_PID" "after an output was taken away"

q_nobody wtype -k Shift_L
q_expect_exit "$Q_PID" 0
