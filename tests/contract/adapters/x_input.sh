# The user's input on an X server (the X11 saver's and Wine's), through xdotool, and the window
# manager's close request through the probe. The adapter sets C_KEY, the key pressed, and
# C_MOVE="X Y DX DY PAUSE": the pointer's n-th move goes to (X + DX n, Y + DY n) and then waits
# PAUSE seconds, so that the system reports it on its own.
c_key() { xdotool key "$C_KEY"; }
c_click() { xdotool click 1; }
c_key_down() { xdotool keydown "$C_KEY"; }
c_key_up() { xdotool keyup "$C_KEY"; }
c_button_down() { xdotool mousedown 1; }
c_button_up() { xdotool mouseup 1; }
c_move_target() {
  local x y dx dy
  read -r x y dx dy _ <<<"$C_MOVE"
  echo $((x + dx * C_MOVES)) $((y + dy * C_MOVES))
}
c_move() {
  C_MOVES=$((C_MOVES + 1))
  # shellcheck disable=SC2046
  xdotool mousemove $(c_move_target)
  local pause
  read -r _ _ _ _ pause <<<"$C_MOVE"
  sleep "$pause"
}
# c_burst INPUT...: moves and keys sent in one go, queued together at the saver.
c_burst() {
  local args=() input
  for input in "$@"; do
    C_MOVES=$((C_MOVES + 1))
    case $input in
      # shellcheck disable=SC2207
      move) args+=(mousemove $(c_move_target)) ;;
      key) args+=(key "$C_KEY") ;;
    esac
  done
  xdotool "${args[@]}"
}
c_close() { "$QUORVEL_TEST_X_PROBE" close "$C_WINDOW"; }
