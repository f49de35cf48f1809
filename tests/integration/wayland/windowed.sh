# --window on the compositor: an ordinary window titled "Quorvel" with a maze, which follows the
# size the compositor gives it with a new maze of that size, ignores the mouse (its wheel too) and
# ends with status 0 on Escape.
source "$QUORVEL_LIB"
source "$QUORVEL_WAYLAND_LIB"

q_start_sway
q_start_quorvel --window
q_wait_toplevels Quorvel 1
q_nobody swaymsg '[title="^Quorvel$"] floating enable, resize set 500 400, move position 100 100' \
  >/dev/null || q_fail "the window cannot be resized"

# window_size: the size sway gives the window's content.
window_size() {
  q_nobody swaymsg -t get_tree | jq -r 'first(.. | objects | select(.name? == "Quorvel"))
    | "\(.window_rect.width)x\(.window_rect.height)"'
}
end=$((SECONDS + 40))
while [[ $(window_size) != 500x400 ]] && ((SECONDS < end)); do sleep 0.2; done
[[ $(window_size) == 500x400 ]] || q_fail "sway did not resize the window: $(window_size)"

read -r x y <<<"$(q_window_origin Quorvel)"
# fits: the window's last column and row lie in the black margin of its maze, where a maze of
# the old, larger size would be cut off through its passages.
fits() {
  local edge
  for edge in 1x400+499+0 500x1+0+399; do
    convert "$Q_SHOTS/window.png" -crop "$edge" +repage "$Q_TMP/edge.png"
    [[ $(q_colors "$Q_TMP/edge.png") == 0,0,0 ]] || return 1
  done
}
end=$((SECONDS + 40))
while ((SECONDS < end)); do
  q_nobody grim -g "$x,$y 500x400" "$Q_SHOTS/window.png" || q_fail "screenshot failed"
  q_shows_maze "$Q_SHOTS/window.png" && fits && break
  sleep 0.5
done
q_shows_maze "$Q_SHOTS/window.png" || q_fail "no maze in the resized window"
fits || q_fail "the maze does not fit the resized window"
q_keep_shot "$Q_SHOTS/window.png" wayland-window.png

q_click_at $((x + 250)) $((y + 200))
for button in 4 5 6 7; do q_cursor press "button$button"; done
for step in 1 2 3 4 5; do q_cursor move 10 10; done
sleep 1
q_expect_alive "$Q_PID" "on a click, a wheel turn or motion in the window"
q_nobody wtype -k Escape
q_expect_exit "$Q_PID" 0
