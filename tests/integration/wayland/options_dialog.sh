# /c opens the options dialog natively on the compositor, with no X server anywhere; its About
# button opens the about box, which Enter closes, and OK stores the eight keys. A preview (/p ID) has no window to live in and ends at once with status 0, as
# does a password change (/a), for which Linux has no service. --backend=x11 is obeyed in the
# Wayland session: with no X server it ends with status 1 (and says so; a build without X11 says
# that it has none).
source "$QUORVEL_LIB"
source "$QUORVEL_WAYLAND_LIB"

q_start_sway
q_start_quorvel /c
q_wait_toplevels Options 1
q_wait_drawn Options "$Q_TMP/options.png"
q_keep_shot "$Q_TMP/options.png" wayland-options.png
# The buttons' centres from the dialog's corner (at 96 dots per inch, as on X11).
read -r x y <<<"$(q_window_origin Options)"
q_click_at $((x + 192)) $((y + 244))
q_wait_toplevels "About Quorvel Saver" 1
q_wait_drawn "About Quorvel Saver" "$Q_TMP/about.png"
q_keep_shot "$Q_TMP/about.png" wayland-about.png
q_nobody wtype -k Return
end=$((SECONDS + 20))
while [[ -n $(q_toplevels "About Quorvel Saver") ]] && ((SECONDS < end)); do sleep 0.2; done
[[ -z $(q_toplevels "About Quorvel Saver") ]] || q_fail "Enter did not close the about box"
q_click_at $((x + 38)) $((y + 244))
q_expect_exit "$Q_PID" 0
[[ -f $Q_INI ]] || q_fail "OK stored nothing"
for key in GenSpeed SolveSpeed Algorithm ShowSolve ShowBackTracks IgnoreMouse MaxCellSize \
  MinCellSize; do
  grep -q "^$key=" "$Q_INI" || q_fail "OK did not store $key: $(cat "$Q_INI")"
done

for command in "/p 1234" "/a 99"; do
  q_start_quorvel $command
  q_expect_exit "$Q_PID" 0 10
done
[[ -z $(q_toplevels QuorvelSaver) && -z $(q_toplevels Preview) ]] ||
  q_fail "a preview or password change showed a window"

q_start_quorvel --backend=x11 /s
q_expect_exit "$Q_PID" 1 10
x11_says="cannot open the X display"
[[ ${QUORVEL_HAS_X11:-1} == 1 ]] || x11_says="the X11 backend was not built into this program"
grep -q "$x11_says" "$Q_TMP/quorvel.log" ||
  q_fail "--backend=x11 did not go to X11: $(tail -n 3 "$Q_TMP/quorvel.log")"
