# quorvel.scr /a HWND forwards the password change and ends with status 0, opening no window of
# its own; also for the command lines whose handle part is empty or not a number.
source "$QUORVEL_WINE_LIB"
qw_begin

for args in "/a 0" "/a" "/a x" "/A:0099" "/a 12.7"; do
  # shellcheck disable=SC2086
  qw_start_saver $args
  qw_expect_exit "$QW_PID" 0 20 "quorvel.scr $args"
  if xdotool search --onlyvisible --name '^(QuorvelSaver|Preview|Configure)$' >/dev/null; then
    q_fail "quorvel.scr $args left a saver window"
  fi
done
