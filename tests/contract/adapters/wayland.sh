# The contract's adapter for the Wayland saver: a private headless sway run as nobody (see
# wayland_lib.sh), swaymsg and wtype for input and window changes, grim for screenshots, the
# cursor included.
source "$QUORVEL_LIB"
source "$QUORVEL_WAYLAND_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/linux_common.sh"

declare -A C_LACKS=(
  [restack]="a Wayland client is never told where it stands among the windows"
)
C_TERM_STATUS=143
C_SAVER_USER=nobody
C_OTHER_USER=root

c_begin() {
  q_start_sway
  export XDG_RUNTIME_DIR=$Q_RUNTIME
  C_MOVES=0
}

c_start() {
  C_MODE=$1
  if [[ $1 == saver ]]; then
    q_cursor set 300 300
    q_start_quorvel /s
    q_wait_toplevels QuorvelSaver 2
    C_TITLE=QuorvelSaver
  else
    q_start_quorvel --window
    q_wait_toplevels Quorvel 1
    C_TITLE=Quorvel
    C_SIZE=${2:-640}x${3:-480}
    q_nobody swaymsg "[title=\"^Quorvel\$\"] floating enable, resize set ${2:-640} ${3:-480}, move position 100 100" \
      >/dev/null || q_fail "the window cannot be placed"
    c_wait_size "$C_SIZE"
  fi
}

c_window_rect() {
  q_nobody swaymsg -t get_tree | jq -r --arg name "$C_TITLE" '
    first(.. | objects | select(.name? == $name))
    | "\(.rect.x + .window_rect.x),\(.rect.y + .window_rect.y) \(.window_rect.width)x\(.window_rect.height)"'
}

c_wait_size() {
  local end=$((SECONDS + 20))
  while ((SECONDS < end)); do
    [[ $(c_window_rect) == *" $1" ]] && return 0
    sleep 0.2
  done
  q_fail "sway did not give the window $1: $(c_window_rect)"
}

c_start_resizable() { c_start window "$@"; }

# c_watch SECONDS FILE: the moments the saver's window changed, from uncompressed pictures of it
# taken one after the other by one process (a few hundredths of a second each).
c_watch() {
  # shellcheck disable=SC2016
  q_nobody bash -c 'start=$(date +%s%3N) end=$((start + $1 * 1000)) last=
    while now=$(date +%s%3N) && ((now < end)); do
      sum=$(grim -t ppm -g "$2" - | cksum) || exit 1
      [[ $sum == "$last" ]] && continue
      last=$sum
      echo $((now - start))
    done' watch "$1" "$(c_window_rect)" >"$2" || q_fail "cannot watch the window"
}

# The full-screen maze spans outputs of two heights, so part of it lies where no output shows it.
c_start_whole() { c_start window 800 600; }

# c_shot FILE: both outputs under the full-screen saver (its one maze spans them), else the
# window's content.
c_shot() {
  if [[ $C_MODE == saver ]]; then
    q_nobody grim "$Q_SHOTS/shot.png" || q_fail "screenshot failed"
  else
    q_nobody grim -g "$(c_window_rect)" "$Q_SHOTS/shot.png" || q_fail "screenshot failed"
  fi
  mv "$Q_SHOTS/shot.png" "$1"
}
c_keep_shot() { q_keep_shot "$1" "wayland-$2"; }

c_key() { q_nobody wtype -k Shift_L; }
c_click() {
  q_cursor press button1
  q_cursor release button1
}
# The virtual keyboard holds the key as long as wtype runs: its end cannot pass for a release.
c_key_down() {
  q_nobody_bg wtype -P Shift_L -s 120000
  C_HOLDER=$!
  q_track "$C_HOLDER"
}
c_key_up() { kill "$C_HOLDER" 2>/dev/null; wait "$C_HOLDER" 2>/dev/null; return 0; }
c_button_down() { q_cursor press button1; }
c_button_up() { q_cursor release button1; }
c_move() {
  q_cursor move 10 3
  sleep 0.3
}
c_burst() {
  local input
  for input in "$@"; do
    case $input in
      move) q_cursor move 10 3 ;;
      key) q_nobody wtype -k Shift_L ;;
    esac
  done
}

c_close() { q_nobody swaymsg "[title=\"^$C_TITLE\$\"] kill" >/dev/null; }
c_term() { kill -TERM "$Q_PID"; }
c_running() { q_alive "$Q_PID"; }
c_wait_end() {
  q_wait_exit "$Q_PID" "$1" >"$Q_TMP/status"
  C_STATUS=$(<"$Q_TMP/status")
}

c_window_move() {
  q_nobody swaymsg "[title=\"^Quorvel\$\"] move position 160 130" >/dev/null ||
    q_fail "the window cannot be moved"
}
c_window_resize() {
  q_nobody swaymsg "[title=\"^Quorvel\$\"] resize set $1 $2" >/dev/null ||
    q_fail "the window cannot be resized"
  c_wait_size "$1x$2"
}

# c_pointer: "hidden" or "visible". The compositor draws the pointer into the output itself, so
# a corner of the saver's surface is taken with the pointer on it, away from it and on it again:
# the pointer shows when the first and last agree and the middle one differs.
c_pointer() {
  local rect x y try
  rect=$(c_window_rect)
  x=${rect%%,*} y=${rect#*,} y=${y%% *}
  for try in $(seq 1 20); do
    c_pointer_shot $((x + 40)) $((y + 40)) "$x,$y" on
    c_pointer_shot $((x + 300)) $((y + 300)) "$x,$y" off
    c_pointer_shot $((x + 40)) $((y + 40)) "$x,$y" again
    # The picture changed meanwhile: try again.
    p_differ "$Q_SHOTS/on.png" "$Q_SHOTS/again.png" && continue
    if p_differ "$Q_SHOTS/on.png" "$Q_SHOTS/off.png"; then echo visible; else echo hidden; fi
    return 0
  done
  q_fail "the picture under the pointer never stood still"
}

c_pointer_shot() {
  q_cursor set "$1" "$2"
  sleep 0.3
  q_nobody grim -g "$3 100x100" "$Q_SHOTS/$4.png" || q_fail "screenshot failed"
}

c_lock_paths() { ls -d "$XDG_RUNTIME_DIR"/quorvel-*.lock; }

c_read_settings() { q_nobody "$QUORVEL" --print-settings >"$1" || q_fail "--print-settings: status $?"; }
