# quorvel.scr /c under Wine: the window "Options" opens, the user works it with the mouse and the
# keyboard, and the registry holds what the case expects. QUORVEL_CASE names the case:
#   ok_changes    options changed by clicks and typing, then OK: the eight values as shown
#   ok_clamped    a speed typed as 99 and OK clicked at once: stored as 10 (validated first)
#   loaded        stored values fill the dialog, and OK writes back what it shows
#   apply_cancel  Apply stores, a later change and Cancel keep what Apply stored
#   cancel        changes and Cancel: nothing stored
#   escape        changes and Escape: nothing stored
#   alt_f4        changes and the window's close command: nothing stored
#   about         About opens the modal about box; Enter and Escape close it; Escape ends
#   bars          an arrow click, a thumb drag and a click in the track move the scroll bars,
#                 their boxes follow each time, and OK stores the bars' values
source "$QUORVEL_WINE_LIB"
: "${QUORVEL_CASE:?}"

# The client area at 96 DPI: 4575 x 4125 twips.
client_w=305
client_h=275

qw_begin
if [[ $QUORVEL_CASE == loaded ]]; then
  qw_set_setting GenSpeed 5
  qw_set_setting Algorithm 2
  qw_set_setting ShowBackTracks False
  qw_set_setting MaxCellSize 012
  qw_set_setting MinCellSize 9
fi

qw_start_saver /c
window=$(q_wait_window Options 30) || exit 1
qw_wait_settled "$window"
qw_shot opened
eval "$(xdotool getwindowgeometry --shell "$window")"
# Wine draws the frame itself: equal borders left, right and below, the caption above.
border=$(((WIDTH - client_w) / 2))
origin_x=$((X + border))
origin_y=$((Y + HEIGHT - client_h - border))

# click_at TWIPS_X TWIPS_Y: a click at a point of the client area given in twips.
click_at() {
  xdotool mousemove $((origin_x + $1 / 15)) $((origin_y + $2 / 15)) click 1
  sleep 0.3
}
# type_into TWIPS_X TWIPS_Y TEXT: replaces the text of the box at that point by typing.
type_into() {
  click_at "$1" "$2"
  xdotool key End BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 50 "$3"
  sleep 0.3
}

# Points inside the controls, from the dialog's layout (frame children offset by the frame).
chk_ignore_mouse=(180 247)
chk_show_solves=(180 517)
opt_prim=(2580 1327)
opt_kruskal=(2580 1687)
txt_gen_speed=(2100 1342)
txt_max_cell=(4260 3142)
cmd_ok=(577 3667)
cmd_apply=(1687 3667)
cmd_about=(2887 3667)
cmd_cancel=(3967 3667)

# drag_from_to TWIPS_X1 TWIPS_Y1 TWIPS_X2: drags with the left button held, in steps.
drag_from_to() {
  local x1=$((origin_x + $1 / 15)) y=$((origin_y + $2 / 15)) x2=$((origin_x + $3 / 15)) x
  xdotool mousemove "$x1" "$y" mousedown 1
  for ((x = x1; x <= x2; x += 10)); do
    xdotool mousemove "$x" "$y"
    sleep 0.05
  done
  xdotool mousemove "$x2" "$y" mouseup 1
  sleep 0.3
}

# Points on the scroll bars: an arrow, the thumb at its loaded value, the track.
gen_speed_right_arrow=(1725 1320)
solve_speed_thumb=(570 1920)
solve_speed_end=1900
max_cell_track_left=(570 3127)

change_some() {
  click_at "${opt_kruskal[@]}"
  click_at "${chk_ignore_mouse[@]}"
  type_into "${txt_gen_speed[@]}" 7
}

expect_settings() {
  local want got
  want=$(printf '%s\n' "$@" | sort)
  got=$(qw_settings)
  [[ $got == "$want" ]] || q_fail "stored settings:
$got
expected:
$want"
}

expect_nothing_stored() {
  local got
  got=$(qw_settings)
  [[ -z $got ]] || q_fail "nothing should be stored, the registry holds:
$got"
}

case $QUORVEL_CASE in
  ok_changes)
    change_some
    xdotool key Tab
    click_at "${chk_show_solves[@]}"
    type_into "${txt_max_cell[@]}" 30
    xdotool key Tab
    sleep 0.5
    qw_shot options
    click_at "${cmd_ok[@]}"
    qw_expect_exit "$QW_PID" 0 15 "OK"
    expect_settings GenSpeed=7 SolveSpeed=2 Algorithm=3 ShowSolve=False ShowBackTracks=False \
      IgnoreMouse=False MaxCellSize=30 MinCellSize=4
    ;;
  ok_clamped)
    type_into "${txt_gen_speed[@]}" 99
    click_at "${cmd_ok[@]}"
    qw_expect_exit "$QW_PID" 0 15 "OK"
    expect_settings GenSpeed=10 SolveSpeed=2 Algorithm=0 ShowSolve=True ShowBackTracks=True \
      IgnoreMouse=True MaxCellSize=40 MinCellSize=4
    ;;
  loaded)
    click_at "${cmd_ok[@]}"
    qw_expect_exit "$QW_PID" 0 15 "OK"
    expect_settings GenSpeed=5 SolveSpeed=2 Algorithm=2 ShowSolve=True ShowBackTracks=False \
      IgnoreMouse=True MaxCellSize=12 MinCellSize=9
    ;;
  apply_cancel)
    click_at "${opt_prim[@]}"
    click_at "${cmd_apply[@]}"
    qw_expect_running "$QW_PID" "after Apply"
    click_at "${opt_kruskal[@]}"
    click_at "${cmd_cancel[@]}"
    qw_expect_exit "$QW_PID" 0 15 "Cancel after Apply"
    expect_settings GenSpeed=2 SolveSpeed=2 Algorithm=2 ShowSolve=True ShowBackTracks=True \
      IgnoreMouse=True MaxCellSize=40 MinCellSize=4
    ;;
  cancel)
    change_some
    click_at "${cmd_cancel[@]}"
    qw_expect_exit "$QW_PID" 0 15 "Cancel"
    expect_nothing_stored
    ;;
  escape)
    change_some
    xdotool key Tab Escape
    qw_expect_exit "$QW_PID" 0 15 "Escape"
    expect_nothing_stored
    ;;
  alt_f4)
    change_some
    xdotool key alt+F4
    qw_expect_exit "$QW_PID" 0 15 "the close command"
    expect_nothing_stored
    ;;
  about)
    for closing_key in Return Escape; do
      click_at "${cmd_about[@]}"
      q_wait_window 'About Quorvel Saver' 15 >/dev/null
      sleep 0.5
      qw_shot "about-$closing_key"
      # Modal: the options dialog takes no click while the box is up.
      click_at "${cmd_cancel[@]}"
      qw_expect_running "$QW_PID" "a click on Cancel behind the about box"
      xdotool key "$closing_key"
      sleep 1
      if xdotool search --onlyvisible --name '^About Quorvel Saver$' >/dev/null; then
        q_fail "the about box is still open after $closing_key"
      fi
      qw_expect_running "$QW_PID" "after the about box closed with $closing_key"
    done
    xdotool key Escape
    qw_expect_exit "$QW_PID" 0 15 "Escape after the about box"
    expect_nothing_stored
    ;;
  bars)
    click_at "${gen_speed_right_arrow[@]}"
    drag_from_to "${solve_speed_thumb[@]}" "$solve_speed_end"
    click_at "${max_cell_track_left[@]}"
    sleep 0.5
    qw_shot bars
    click_at "${cmd_ok[@]}"
    qw_expect_exit "$QW_PID" 0 15 "OK"
    expect_settings GenSpeed=3 SolveSpeed=10 Algorithm=0 ShowSolve=True ShowBackTracks=True \
      IgnoreMouse=True MaxCellSize=35 MinCellSize=4
    ;;
  *)
    q_fail "unknown case $QUORVEL_CASE"
    ;;
esac
