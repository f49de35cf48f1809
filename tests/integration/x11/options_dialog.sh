# /c opens "Options" with the defaults. Typed and clicked changes followed by OK store the eight
# keys with the texts the dialog shows (a typed number clamped before the click that follows it);
# Cancel stores nothing; About opens the about box, which Enter closes. Every run ends with 0.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
q_settings_home

# Control centres in pixels from the client area's corner, at 96 dots per inch (15 twips a pixel).
chkIgnoreMouse="30 16"
chkShowSolves="30 34"
optAlgPrim="200 88"
txtGenSpeed="140 89"
sldSolveSpeedTrack="95 128" # right of the thumb: one large step up
txtMinCellSize="284 169"
txtMaxCellSize="284 209"
cmdOK="38 244"
cmdAbout="192 244"
cmdCancel="264 244"

# q_click CONTROL: a click on the options dialog's control.
q_click() {
  local at=(${!1})
  xdotool mousemove --window "$dialog" "${at[0]}" "${at[1]}" click 1
  sleep 0.2
}

# q_type CONTROL TEXT: replaces a text box's text by typing.
q_type() {
  q_click "$1"
  xdotool key ctrl+a
  xdotool type "$2"
  sleep 0.2
}

# Cancel after changes stores nothing.
q_start_quorvel /c
dialog=$(q_wait_window Options) || exit 1
q_type txtGenSpeed 9
q_click chkIgnoreMouse
q_click cmdCancel
q_expect_exit "$Q_PID" 0
[[ ! -e $Q_INI ]] || q_fail "Cancel stored settings: $(cat "$Q_INI")"

# The about box: modal over the dialog, titled by its Load, closed by Enter.
q_start_quorvel /c
dialog=$(q_wait_window Options) || exit 1
q_click cmdAbout
about=$(q_wait_window "About Quorvel Saver") || exit 1
q_click cmdCancel # the options dialog takes no input while the box is open
q_expect_alive "$Q_PID" "on a click in the options dialog behind the about box"
xdotool mousemove --window "$about" 10 10 key Return
for i in $(seq 1 30); do
  [[ -z $(xdotool search --name '^About Quorvel Saver$') ]] && break
  sleep 0.1
done
[[ -z $(xdotool search --name '^About Quorvel Saver$') ]] || q_fail "Enter did not close the about box"

# Changes of every kind, then OK straight after typing into a text box.
q_type txtGenSpeed 7
q_click sldSolveSpeedTrack
q_click optAlgPrim
q_click chkShowSolves # also clears and disables Show BackTracks
q_click chkIgnoreMouse
q_type txtMaxCellSize 60 # clamped to 50 when the focus leaves
q_type txtMinCellSize 3  # clamped to 4 by the click on OK
q_click cmdOK
q_expect_exit "$Q_PID" 0

[[ -f $Q_INI ]] || q_fail "OK stored nothing"
expected='[Settings]
GenSpeed=7
SolveSpeed=4
Algorithm=2
ShowSolve=False
ShowBackTracks=False
IgnoreMouse=False
MaxCellSize=50
MinCellSize=4'
actual=$(grep -v '^\s*$' "$Q_INI")
[[ $actual == "$expected" ]] || q_fail "stored settings differ:
$actual
expected:
$expected"
