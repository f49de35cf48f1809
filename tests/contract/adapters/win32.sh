# The contract's adapter for quorvel.scr under Wine on a private Xvfb (see wine_lib.sh): xdotool
# for input, the X server's cursor (XFixes) for what Wine shows, the registry for the settings.
source "$QUORVEL_WINE_LIB"

declare -A C_LACKS=(
  [resize]="the Windows saver covers the screen, and its preview lives in a child window of the host's process, which Wine shows no picture of"
  [window]="the Windows saver has no windowed mode; its preview lives in a child window of the host's process, which Wine shows no picture of"
  [separate_moves]="Windows keeps one WM_MOUSEMOVE for the moves queued before the saver reads them"
  [signal]="Windows programs are not ended by SIGTERM; the system closes a saver with WM_CLOSE"
  [locks]="the Windows saver keeps no lock files: a second saver finds the first by its window"
)

c_begin() {
  qw_begin
  C_MOVES=0
}

c_store() { qw_set_setting "$1" "$2"; }

c_start() {
  xdotool mousemove 500 400
  qw_start_saver /s
  Q_PID=$QW_PID
  C_WINDOW=$(q_wait_window QuorvelSaver 30) || exit 1
}

c_start_whole() { c_start saver; }

# c_watch SECONDS FILE: the moments the saver's window changed, read back from the server.
c_watch() { "$QUORVEL_TEST_X_PROBE" watch "$C_WINDOW" "$1" >"$2" || q_fail "cannot watch the window"; }

c_shot() { q_screenshot "$1"; }
c_keep_shot() { [[ -n ${QUORVEL_SHOTS:-} ]] && cp "$1" "$QUORVEL_SHOTS/win32-$2"; return 0; }

C_KEY=a
C_MOVE="100 100 150 90 0.4"
# Wine turns the X close request of x_input.sh into the system's close of the window (WM_CLOSE).
source "$(dirname "${BASH_SOURCE[0]}")/x_input.sh"
c_running() { q_alive "$Q_PID"; }
c_wait_end() {
  qw_wait_exit "$Q_PID" "$1"
  C_STATUS=$QW_STATUS
}

c_pointer() {
  xdotool mousemove --window "$C_WINDOW" 100 100
  sleep 0.5
  "$QUORVEL_TEST_X_PROBE" cursor
}

# c_read_settings FILE: the options dialog opened and confirmed with its OK button, which stores
# what it shows; the stored values then go to FILE.
c_read_settings() {
  qw_start_saver /c
  local window
  window=$(q_wait_window Options 30) || exit 1
  qw_wait_settled "$window"
  # OK at 577 x 3667 twips in the client area, which Wine frames with equal borders left, right
  # and below (305 x 275 pixels at 96 DPI).
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local border=$(((WIDTH - 305) / 2))
  xdotool mousemove $((X + border + 577 / 15)) $((Y + HEIGHT - 275 - border + 3667 / 15)) click 1
  qw_expect_exit "$QW_PID" 0 15 "the options dialog's OK"
  qw_settings >"$1"
}
