# Quorvel's own windows carry its icon as _NET_WM_ICON: the saver window, the windowed mode's
# window and the GTK options dialog, each with the pictures of 16, 32, 48 and 64 pixels, each
# drawn at its size (at 32: the frame colour in the corner, the dark band inside the frame's two
# pixels, the white route in the lower left cell, whose passage spans pixels 4 to 7 and 24 to 27).
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

readonly frame=$((0xFFA0A0FF)) wall=$((0xFF000000)) route=$((0xFFFFFFFF))

# check_icon WINDOW WHAT: the window's icon property holds the four pictures, each of its stated
# size, and the 32-pixel one is the icon's picture.
check_icon() {
  local values
  values=$(xprop -id "$1" -notype -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON) ||
    q_fail "cannot read the icon of the $2"
  values=${values#*=}
  [[ $values != *"not found"* ]] || q_fail "the $2 has no _NET_WM_ICON"
  local items=(${values//,/ })
  local sizes=() at=0 size
  while ((at < ${#items[@]})); do
    size=${items[at]}
    ((items[at + 1] == size)) || q_fail "the $2's icon of width $size is not square"
    sizes+=("$size")
    if ((size == 32)); then
      ((items[at + 2] == frame)) || q_fail "the $2's 32-pixel icon starts with ${items[at + 2]}"
      ((items[at + 2 + 2 * 32 + 2] == wall)) || q_fail "the $2's 32-pixel icon lacks the band"
      ((items[at + 2 + 26 * 32 + 6] == route)) || q_fail "the $2's 32-pixel icon lacks the route"
    fi
    at=$((at + 2 + size * size))
  done
  ((at == ${#items[@]})) || q_fail "the $2's icon property has a short last picture"
  [[ ${sizes[*]} == "16 32 48 64" ]] || q_fail "the $2's icon sizes are '${sizes[*]}'"
}

q_start_xvfb
q_settings_home

q_start_quorvel /s
check_icon "$(q_wait_window QuorvelSaver)" "saver window"
xdotool key space
q_expect_exit "$Q_PID" 0

q_start_quorvel --window --geometry 320x240
check_icon "$(q_wait_window Quorvel)" "windowed mode's window"
kill "$Q_PID"
q_wait_exit "$Q_PID" >/dev/null

q_start_quorvel /c
check_icon "$(q_wait_window Options)" "options dialog"
kill "$Q_PID"
q_wait_exit "$Q_PID" >/dev/null
