# The contract's adapter for the X11 saver: a private Xvfb with no window manager, xdotool for
# input, window changes and screenshots, quorvel-test-x-probe for the cursor and close requests.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/linux_common.sh"

declare -A C_LACKS=()
C_TERM_STATUS=143
C_SAVER_USER=$(id -un)
C_OTHER_USER=nobody
[[ $(id -u) == 0 ]] || C_LACKS[locks]="another user's file needs root to plant"

c_begin() {
  q_start_xvfb
  q_settings_home
  export XDG_RUNTIME_DIR=$Q_TMP/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  C_MOVES=0
}

# c_start saver | window [W H]: starts the full-screen saver or the windowed mode.
c_start() {
  if [[ $1 == saver ]]; then
    xdotool mousemove 500 400
    q_start_quorvel /s
    C_WINDOW=$(q_wait_window QuorvelSaver) || exit 1
  else
    q_start_quorvel --window --geometry "${2:-640}x${3:-480}+40+40"
    C_WINDOW=$(q_wait_window Quorvel) || exit 1
  fi
}

c_start_resizable() { c_start window "$@"; }

c_start_whole() { c_start saver; }

# c_watch SECONDS FILE: the moments the saver's window changed, read back from the server.
c_watch() { "$QUORVEL_TEST_X_PROBE" watch "$C_WINDOW" "$1" >"$2" || q_fail "cannot watch the window"; }

c_shot() { import -window "$C_WINDOW" "$1" 2>/dev/null || q_fail "screenshot failed"; }
c_keep_shot() { [[ -n ${QUORVEL_SHOTS:-} ]] && cp "$1" "$QUORVEL_SHOTS/x11-$2"; return 0; }

C_KEY=shift
C_MOVE="500 400 37 11 0.3"
source "$(dirname "${BASH_SOURCE[0]}")/x_input.sh"
c_term() { kill -TERM "$Q_PID"; }
c_running() { q_alive "$Q_PID"; }
c_wait_end() {
  q_wait_exit "$Q_PID" "$1" >"$Q_TMP/status"
  C_STATUS=$(<"$Q_TMP/status")
}

c_window_move() { xdotool windowmove "$C_WINDOW" 90 70; }
# A window of another program raised over the saver's, then the saver's raised again.
c_window_restack() {
  q_test_window 200 150 QuorvelOther
  xdotool windowraise "$Q_WINDOW"
  sleep 0.3
  xdotool windowraise "$C_WINDOW"
}
c_window_resize() {
  xdotool windowsize "$C_WINDOW" "$1" "$2"
  local i
  for i in $(seq 1 50); do
    [[ $(q_client_size "$C_WINDOW") == "$1x$2" ]] && return 0
    sleep 0.1
  done
  q_fail "the window did not take $1x$2"
}

# c_pointer: "hidden" or "visible", with the pointer over the middle of the saver's window.
c_pointer() {
  xdotool mousemove --window "$C_WINDOW" 100 100
  sleep 0.5
  "$QUORVEL_TEST_X_PROBE" cursor
}

c_lock_paths() { ls -d "$XDG_RUNTIME_DIR"/quorvel-*; }

c_read_settings() { "$QUORVEL" --print-settings >"$1" || q_fail "--print-settings: status $?"; }
