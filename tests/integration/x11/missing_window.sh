# A window to live in that does not exist ends the run at once with status 0, having shown
# nothing: a hack's -window-id or XSCREENSAVER_WINDOW, and a preview's parent. So does an id that
# cannot name a window at all (negative, zero, not a number, beyond an X id, none given), and a
# preview given a root window, of its own screen or of another one, which no input could take away.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb -screen 0 1024x768x24 -screen 1 640x480x24
q_settings_home

missing=12345
xwininfo -id "$missing" >/dev/null 2>&1 && q_fail "window $missing exists on the test's server"
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
other_root=$(DISPLAY=$DISPLAY.1 xwininfo -root | awk '/Window id:/ {print $4}')
[[ -n $root && -n $other_root && $root != "$other_root" ]] || q_fail "no two root windows"

for run in "-window-id $missing" "XSCREENSAVER_WINDOW=$missing" "-root XSCREENSAVER_WINDOW=$missing" \
  "/p $missing" "/p 0" "/p $((root))" "/p $((other_root))" "-window-id -1" "-window-id 0" \
  "-window-id foo" "-window-id 12abc" "-window-id 0x20000000" "-window-id 12345678901234567890" \
  "-window-id" "--window-id=0x" "XSCREENSAVER_WINDOW=foo" "-root XSCREENSAVER_WINDOW=0x20000000"; do
  args=()
  env_window=
  for word in $run; do
    if [[ $word == XSCREENSAVER_WINDOW=* ]]; then
      env_window=${word#*=}
    else
      args+=("$word")
    fi
  done
  if [[ -n $env_window ]]; then
    XSCREENSAVER_WINDOW=$env_window q_start_quorvel "${args[@]}"
  else
    q_start_quorvel "${args[@]}"
  fi
  q_log "$run"
  q_expect_exit "$Q_PID" 0 5
  [[ -z $(xdotool search --onlyvisible --name . 2>/dev/null) ]] || q_fail "$run showed a window"
done
