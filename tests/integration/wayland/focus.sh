# The full-screen saver keeps the screen and the keys on sway. Q_CASE:
#   later_window  a window opened while the saver runs (the windowed saver, another program to
#                 the saver) shows on no output: sway keeps it hidden behind the saver's
#                 full-screen surfaces and leaves the keyboard with the saver, which goes on;
#                 then a key ends the saver
#   focus_taken   sway is told to give that window the keyboard: the saver ends at once, status
#                 0, with no process of it left, instead of running on beside a window that gets
#                 the keys
source "$QUORVEL_LIB"
source "$QUORVEL_WAYLAND_LIB"

q_start_sway
printf '[Settings]\nShowSolve=False\nGenSpeed=1\nMinCellSize=20\nMaxCellSize=20\n' >"$Q_INI"
q_start_quorvel /s
saver=$Q_PID
q_wait_toplevels QuorvelSaver 2
q_wait_maze_on HEADLESS-1
q_wait_maze_on HEADLESS-2

# The windows of the tree as lines "NAME focused visible".
windows() {
  q_nobody swaymsg -t get_tree | jq -r '.. | objects | select(.pid? != null) |
    "\(.name) \(.focused) \(.visible)"' | sort
}

q_start_quorvel --window
other=$Q_PID
q_wait_toplevels Quorvel 1
got=$(windows)
[[ $got == $'Quorvel false false\nQuorvelSaver '*$'\nQuorvelSaver '* ]] &&
  grep -c '^QuorvelSaver .* true$' <<<"$got" | grep -qx 2 ||
  q_fail "a window opened later shows or has the keyboard: $got"
grep -q '^QuorvelSaver true ' <<<"$got" || q_fail "the saver lost the keyboard to a later window: $got"
q_alive "$saver" || q_fail "the saver ended when a window opened"
parts=$(pgrep -P "$saver" | paste -sd ' ')
[[ -n $parts ]] || q_fail "the saver has no part for the second output"

case $Q_CASE in
  later_window)
    q_nobody wtype -k Shift_L
    ;;
  focus_taken)
    q_nobody swaymsg '[title="^Quorvel$"] focus' >/dev/null || q_fail "cannot focus the window"
    ;;
  *) q_fail "unknown case '$Q_CASE'" ;;
esac
q_wait_exit "$saver" 20 >"$Q_TMP/status"
[[ $(<"$Q_TMP/status") == 0 ]] || q_fail "the saver ended with status $(<"$Q_TMP/status")"
for part in $parts; do
  q_alive "$part" && q_fail "the part $part outlived the saver"
done
kill "$other" 2>/dev/null
