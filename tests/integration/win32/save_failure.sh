# quorvel.scr /c under Wine with a registry that refuses the settings key (its parent made a
# volatile key, under which no lasting key can be created): OK and Apply each show the message
# box "Settings Not Saved" and the options dialog stays open; once the registry takes the key
# again, OK stores the values the dialog kept and ends.
source "$QUORVEL_WINE_LIB"
: "${QUORVEL_VOLATILE_KEY:?set by CMake}"

client_w=305
client_h=275

qw_begin
wine "$QUORVEL_VOLATILE_KEY" >"$Q_TMP/volatile.log" 2>&1 &
keeper=$!
q_track "$keeper"
for i in $(seq 1 300); do
  grep -q ready "$Q_TMP/volatile.log" 2>/dev/null && break
  q_alive "$keeper" || q_fail "the volatile key could not be made: $(cat "$Q_TMP/volatile.log")"
  sleep 0.1
done
grep -q ready "$Q_TMP/volatile.log" || q_fail "the volatile key was not made within 30s"

qw_start_saver /c
window=$(q_wait_window Options 30) || exit 1
qw_wait_settled "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
border=$(((WIDTH - client_w) / 2))
origin_x=$((X + border))
origin_y=$((Y + HEIGHT - client_h - border))

click_at() {
  xdotool mousemove $((origin_x + $1 / 15)) $((origin_y + $2 / 15)) click 1
  sleep 0.3
}
opt_kruskal=(2580 1687)
cmd_ok=(577 3667)
cmd_apply=(1687 3667)

# expect_failure_box WHAT: the message box opens over the living dialog; Enter closes it.
expect_failure_box() {
  q_wait_window "Settings Not Saved" 20 >/dev/null
  sleep 0.5
  qw_shot "failure-$1"
  qw_expect_running "$QW_PID" "after $1 failed"
  xdotool search --onlyvisible --name '^Options$' >/dev/null || q_fail "$1 closed the dialog"
  xdotool key Return
  for i in $(seq 1 100); do
    xdotool search --onlyvisible --name '^Settings Not Saved$' >/dev/null || return 0
    sleep 0.1
  done
  q_fail "Enter did not close the message box after $1"
}

click_at "${opt_kruskal[@]}"
click_at "${cmd_ok[@]}"
expect_failure_box OK
click_at "${cmd_apply[@]}"
expect_failure_box Apply
[[ -z $(qw_settings) ]] || q_fail "a refused save stored something: $(qw_settings)"

kill "$keeper"
wine reg delete "$QW_KEY" /f >/dev/null 2>&1
click_at "${cmd_ok[@]}"
qw_expect_exit "$QW_PID" 0 15 "OK once the registry takes the key"
got=$(qw_settings | tr '\n' ' ')
[[ $got == *"Algorithm=3 "* ]] || q_fail "the dialog's values were not kept: $got"
