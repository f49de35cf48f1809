# The options dialog by keyboard: the focus starts on the table's first control, Tab and
# Shift+Tab follow the control table (a group of option buttons is one stop; the arrow keys move
# and select inside it), and a focused scroll bar moves with the arrow keys and End. The changes
# reach the settings file through OK (turning the solve off clears and disables Show BackTracks).
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
q_start_openbox
q_settings_home

q_start_quorvel /c
dialog=$(q_wait_window Options) || exit 1
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1
keys=(
  space                           # chkIgnoreMouse: off
  Tab Tab Tab Down Down           # chkShowSolves, chkShowBackTracks, optAlgRandom, then Prim
  Tab Right Right                 # sldGenSpeed: 4
  Tab Tab End                     # txtGenSpeed, sldSolveSpeed: 10
  shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space # back to chkShowSolves: off
)
for key in "${keys[@]}"; do
  xdotool key "$key"
  sleep 0.1
done
sleep 0.5
xdotool mousemove --window "$dialog" 38 244 click 1 # OK
q_expect_exit "$Q_PID" 0
expected='[Settings]
GenSpeed=4
SolveSpeed=10
Algorithm=2
ShowSolve=False
ShowBackTracks=False
IgnoreMouse=False
MaxCellSize=40
MinCellSize=4'
[[ $(cat "$Q_INI") == "$expected" ]] || q_fail "stored: $(tr '\n' ' ' <"$Q_INI")"
