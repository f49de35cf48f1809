# Quorvel's own windows carry its icon as _NET_WM_ICON: the saver window, the windowed mode's
# window and the GTK options dialog, each with the pictures of 16, 32, 48 and 64 pixels, each
# drawn at its size (at 32: the frame colour in the corner, the dark band inside the frame's two
# pixels, the white route in the lower left cell, whose passage spans pixels 4 to 7 and 24 to 27).
# Each of them, and the preview's window, names its process and machine (_NET_WM_PID,
# WM_CLIENT_MACHINE).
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

# check_owner WINDOW WHAT: the window names this test's Quorvel process and this machine.
check_owner() {
  local pid machine
  pid=$(xprop -id "$1" _NET_WM_PID) || q_fail "cannot read the $2's properties"
  [[ $pid == "_NET_WM_PID(CARDINAL) = $Q_PID" ]] || q_fail "the $2's _NET_WM_PID: $pid"
  machine=$(xprop -id "$1" WM_CLIENT_MACHINE)
  [[ $machine == "WM_CLIENT_MACHINE(STRING) = \"$(hostname)\"" ]] ||
    q_fail "the $2's WM_CLIENT_MACHINE: $machine"
}

q_start_xvfb
q_settings_home

q_start_quorvel /s
window=$(q_wait_window QuorvelSaver) || exit 1
check_icon "$window" "saver window"
check_owner "$window" "saver window"
xdotool key space
q_expect_exit "$Q_PID" 0

q_start_quorvel --window --geometry 320x240
window=$(q_wait_window Quorvel) || exit 1
check_icon "$window" "windowed mode's window"
check_owner "$window" "windowed mode's window"
kill "$Q_PID"
q_wait_exit "$Q_PID" >/dev/null

q_start_quorvel /c
window=$(q_wait_window Options) || exit 1
check_icon "$window" "options dialog"
check_owner "$window" "options dialog"
kill "$Q_PID"
q_wait_exit "$Q_PID" >/dev/null

q_parent_window 200 150
q_start_quorvel /p "$Q_PARENT"
check_owner "$(q_wait_window Preview)" "preview's window"
kill "$Q_PID"
q_wait_exit "$Q_PID" >/dev/null
