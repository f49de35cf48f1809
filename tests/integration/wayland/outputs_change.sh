# The full-screen saver follows its outputs, a process per output: an output added while it runs
# gets a part of its own with a whole maze; an output whose mode changes gets its part restarted
# (a new process, a whole maze at the new size) while the other parts go on; the leader's own
# output changing is followed by the leader itself; an output taken away loses its part.
# The saver still ends with status 0 on a key, and no part is left.
source "$QUORVEL_LIB"
source "$QUORVEL_WAYLAND_LIB"

# parts: the leader's parts, by process id, one a line.
parts() { pgrep -P "$Q_PID" | sort; }

# wait_parts COUNT WHAT: waits until the leader has COUNT parts; sets PARTS.
wait_parts() {
  local end=$((SECONDS + 30))
  until PARTS=$(parts) && [[ $(grep -c . <<<"$PARTS") == "$1" ]]; do
    ((SECONDS < end)) || q_fail "not $1 parts $2: '$PARTS'"
    sleep 0.1
  done
}

# wait_whole_maze OUTPUT WIDTH HEIGHT: waits until the output shows a whole maze in a picture
# of that size.
wait_whole_maze() {
  local end=$((SECONDS + 60)) shot=$Q_TMP/$1.png
  until q_grim "$shot" "$1" && [[ $(identify -format %wx%h "$shot") == "$2x$3" ]] &&
    q_whole_maze "$shot"; do
    ((SECONDS < end)) || q_fail "no whole maze on $1 at $2x$3 (frame box: ${Q_BOX:-none})"
    sleep 0.3
  done
}

q_start_sway
q_start_quorvel /s
q_wait_toplevels QuorvelSaver 2
wait_whole_maze HEADLESS-1 "$Q_OUT1_W" "$Q_OUT1_H"
wait_whole_maze HEADLESS-2 "$Q_OUT2_W" "$Q_OUT2_H"
wait_parts 1 "for two outputs"
second=$PARTS

q_nobody swaymsg create_output >/dev/null || q_fail "no third output"
q_nobody swaymsg output HEADLESS-3 resolution 640x480 position 3000 0 >/dev/null ||
  q_fail "the third output cannot be placed"
q_wait_toplevels QuorvelSaver 3
wait_whole_maze HEADLESS-3 640 480
wait_parts 2 "for three outputs"
grep -qx "$second" <<<"$PARTS" || q_fail "the second output's part did not go on when one was added"
third=$(grep -vx "$second" <<<"$PARTS")
q_grim "$Q_TMP/three.png"
q_keep_shot "$Q_TMP/three.png" wayland-output-added.png

q_nobody swaymsg output HEADLESS-2 resolution 720x400 >/dev/null ||
  q_fail "the second output's mode cannot be changed"
end=$((SECONDS + 30))
while q_alive "$second"; do
  ((SECONDS < end)) || q_fail "the second output's part was not restarted for its new mode"
  sleep 0.1
done
wait_whole_maze HEADLESS-2 720 400
wait_parts 2 "after a change of mode"
grep -qx "$third" <<<"$PARTS" || q_fail "the third output's part did not go on when another changed"
second=$(grep -vx "$third" <<<"$PARTS")

q_nobody swaymsg output HEADLESS-1 resolution 800x600 >/dev/null ||
  q_fail "the first output's mode cannot be changed"
wait_whole_maze HEADLESS-1 800 600
wait_parts 2 "when the first output changed"
[[ $PARTS == "$(printf '%s\n' "$second" "$third" | sort)" ]] ||
  q_fail "the other outputs' parts did not go on when the first changed: '$PARTS'"
q_expect_alive "$Q_PID" "when its own output changed"

q_nobody wtype -k Shift_L
q_expect_exit "$Q_PID" 0
for pid in $PARTS; do q_alive "$pid" && q_fail "a part outlived the saver"; done

# An output that goes away (its window in the outer compositor closed: a headless output cannot
# be unplugged) loses its part; the other goes on, laid out anew over the size it is given.
q_start_nested_sway 2
q_start_quorvel /s
q_wait_toplevels QuorvelSaver 2
wait_parts 1 "for two nested outputs"
second=$PARTS
q_close_nested_output WL-2
end=$((SECONDS + 30))
while q_alive "$second"; do
  ((SECONDS < end)) || q_fail "the part of the output taken away still runs"
  sleep 0.1
done
wait_parts 0 "after an output was taken away"
width=$(q_output_width WL-1)
wait_whole_maze WL-1 "$width" "$(q_nobody swaymsg -t get_outputs | jq '.[0].rect.height')"
q_grim "$Q_TMP/one.png"
q_keep_shot "$Q_TMP/one.png" wayland-output-removed.png
q_expect_alive "$Q_PID" "after an output was taken away"
q_nobody wtype -k Shift_L
q_expect_exit "$Q_PID" 0
