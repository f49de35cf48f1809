# quorvel.scr /s on a screen of two monitors side by side, of different sizes, with part of the
# screen on neither: each monitor shows a whole maze of its own and the desktop nowhere, and the
# saver ends as one, whichever monitor has the input, with no process of it left. QUORVEL_CASE:
#   look          each monitor's crop of the screen: a whole maze with both marks, no desktop;
#                 then a key ends the saver
#   click_part    a click on the second monitor, whose part has no keyboard focus, ends it all
#   mouse_fourth  with IgnoreMouse "False": three moves across both monitors leave it running,
#                 the fourth, on the second monitor, ends it all
#   second        a second quorvel.scr /s ends at once; the saver goes on over both monitors
#   killed        the leader killed outright takes its part along
#   password      the older Windows family: a click on the second monitor asks the password
#                 once (of the leader); refused, the second monitor is covered again by a new maze
#                 and the saver goes on; accepted at the next key, it ends
source "$QUORVEL_WINE_LIB"
: "${QUORVEL_CASE:?}"

monitors=(800x600+0+0 640x480+800+0)
qw_begin_monitors 1440x600 "${monitors[@]}"
qw_set_setting ShowSolve False
qw_set_setting GenSpeed 1
qw_set_setting MinCellSize 20
qw_set_setting MaxCellSize 20
[[ $QUORVEL_CASE == mouse_fourth ]] && qw_set_setting IgnoreMouse False

scr=$QUORVEL_SCR
if [[ $QUORVEL_CASE == password ]]; then
  : "${QUORVEL_FAKE_PASSWORD_CPL:?}"
  wine reg add 'HKCU\Software\Wine\AppDefaults\quorvel.scr' /v Version /t REG_SZ /d win98 /f \
    >/dev/null 2>&1 || q_fail "could not set the Windows version for quorvel.scr"
  mkdir -p "$Q_TMP/app"
  cp "$QUORVEL_SCR" "$Q_TMP/app/quorvel.scr"
  cp "$QUORVEL_FAKE_PASSWORD_CPL" "$Q_TMP/app/password.cpl"
  scr=$Q_TMP/app/quorvel.scr
  calls=$Q_TMP/calls.txt verdict=$Q_TMP/verdict.txt
  : >"$calls"
  echo 0 >"$verdict"
  QUORVEL_CALLS_FILE=$(winepath -w "$calls") QUORVEL_VERDICT_FILE=$(winepath -w "$verdict")
  export QUORVEL_CALLS_FILE QUORVEL_VERDICT_FILE
fi

wine "$scr" /s >>"$Q_TMP/wine.log" 2>&1 &
QW_PID=$!
q_track "$QW_PID"
q_wait_window QuorvelSaver 30 >/dev/null

# The first screenshot may come before the second monitor's window is up; later ones may not
# show the desktop.
qw_expect_whole_mazes start "${monitors[@]}"
parts=$(qw_part_pids)
(($(wc -w <<<"$parts") == 1)) || q_fail "one part expected for the second monitor, found: $parts"

case $QUORVEL_CASE in
  look)
    xdotool key a
    qw_expect_all_ended "after a key"
    ;;
  click_part)
    xdotool mousemove 1100 200
    sleep 0.5
    qw_expect_running "$QW_PID" "a mouse move with IgnoreMouse at its default"
    xdotool click 1
    qw_expect_all_ended "after a click on the second monitor"
    ;;
  mouse_fourth)
    for m in "100 100" "1000 100" "300 300"; do
      # shellcheck disable=SC2086
      xdotool mousemove $m
      sleep 0.5
    done
    sleep 1
    qw_expect_running "$QW_PID" "three moves over both monitors"
    xdotool mousemove 1200 300
    qw_expect_all_ended "after the fourth move, on the second monitor"
    ;;
  second)
    wine "$QUORVEL_SCR" /s >>"$Q_TMP/wine.log" 2>&1 &
    second=$!
    q_track "$second"
    qw_expect_exit "$second" 0 15 "the second saver"
    count=$(xdotool search --onlyvisible --name '^QuorvelSaver$' | wc -l)
    [[ $count == 2 ]] || q_fail "$count saver windows after the second start, expected 2"
    [[ $(qw_part_pids) == "$parts" ]] || q_fail "the part changed: $parts, now $(qw_part_pids)"
    xdotool key a
    qw_expect_all_ended "after a key"
    ;;
  killed)
    kill -KILL "$QW_PID"
    qw_expect_all_ended "after the leader was killed" 137
    ;;
  password)
    xdotool mousemove 1100 200 click 1
    for i in $(seq 1 $(($(q_limit 30) * 10))); do
      [[ -s $calls ]] && break
      sleep 0.1
    done
    sleep 2
    (($(wc -l <"$calls") == 1)) || q_fail "$(wc -l <"$calls") password checks, expected 1"
    qw_expect_running "$QW_PID" "the password refused"
    qw_expect_whole_mazes again "${monitors[@]}"
    [[ -n $(qw_part_pids) && $(qw_part_pids) != "$parts" ]] ||
      q_fail "no new part covers the second monitor"
    echo 1 >"$verdict"
    xdotool key a
    qw_expect_all_ended "after a key, the password accepted"
    (($(wc -l <"$calls") == 2)) || q_fail "$(wc -l <"$calls") password checks, expected 2"
    ;;
  *)
    q_fail "unknown case $QUORVEL_CASE"
    ;;
esac
