# Monitors that come and go under the running saver, on Xorg's dummy driver (whose outputs send
# RandR's news as real ones do): a monitor plugged in gets a maze of its own, one unplugged loses
# its part, a change of one monitor's mode restarts only that monitor's part, and the leader's own
# monitor changing resizes the leader's window; a key then still ends every part. Q_WM: "none" or
# "openbox".
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xorg
q_place_outputs 3200x2160 1280x1024+0+0 1920x1080+1280+0
q_settings_home
xsetroot -solid "rgb:ff/00/ff"
if [[ $Q_WM == openbox ]]; then
  q_start_openbox
fi

# window_rects: the places of the saver's visible windows, sorted, one "WxH+X+Y" a line.
window_rects() {
  local window
  for window in $(xdotool search --onlyvisible --class '^quorvel$' 2>/dev/null); do
    xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
      /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}'
  done | sort
}

# expect_windows WHAT RECT...: waits until the saver's windows are exactly at these places and
# each of their monitors shows a maze and no desktop.
expect_windows() {
  local what=$1 want m crop=$Q_TMP/crop.png end=$((SECONDS + 20)) ok
  shift
  want=$(printf '%s\n' "$@" | sort)
  while ((SECONDS < end)); do
    if [[ $(window_rects) == "$want" ]]; then
      q_screenshot "$Q_TMP/shot.png"
      ok=1
      for m in "$@"; do
        convert "$Q_TMP/shot.png" -crop "$m" +repage "$crop"
        q_shows_maze "$crop" && ! q_has_color "$crop" 255,0,255 || ok=0
      done
      ((ok)) && return 0
    fi
    sleep 0.2
  done
  q_fail "$what: the saver's windows are at $(window_rects | tr '\n' ' '), not at $*"
}

# part_at RECT: the process of the part whose window is at RECT.
part_at() {
  local window
  for window in $(xdotool search --onlyvisible --class '^quorvel$' 2>/dev/null); do
    [[ $(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
      /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}') == "$1" ]] &&
      xprop -id "$window" _NET_WM_PID | awk '{print $3}'
  done
}

q_start_quorvel /s
expect_windows "at the start" 1280x1024+0+0 1920x1080+1280+0
# The primary monitor (DUMMY0) is the leader's.
[[ $(part_at 1280x1024+0+0) == "$Q_PID" ]] || q_fail "the leader's window is not on the primary"
right=$(part_at 1920x1080+1280+0)

xrandr --output DUMMY2 --mode "$(q_output_mode DUMMY2 1920x1080)" --pos 0x1080
expect_windows "a monitor plugged in" 1280x1024+0+0 1920x1080+1280+0 1920x1080+0+1080
[[ $(part_at 1920x1080+1280+0) == "$right" ]] || q_fail "a monitor plugged in restarted another"
below=$(part_at 1920x1080+0+1080)

xrandr --output DUMMY1 --mode "$(q_output_mode DUMMY1 1280x1024)"
expect_windows "a monitor's mode changed" 1280x1024+0+0 1280x1024+1280+0 1920x1080+0+1080
[[ $(part_at 1280x1024+1280+0) != "$right" ]] || q_fail "the changed monitor kept its old maze"
[[ $(part_at 1920x1080+0+1080) == "$below" ]] || q_fail "a mode change restarted another monitor"
kill -0 "$right" 2>/dev/null && q_fail "the changed monitor's old part still runs"

xrandr --output DUMMY2 --off
expect_windows "a monitor unplugged" 1280x1024+0+0 1280x1024+1280+0
kill -0 "$below" 2>/dev/null && q_fail "the unplugged monitor's part still runs"

xrandr --output DUMMY0 --mode "$(q_output_mode DUMMY0 1024x768)"
expect_windows "the leader's monitor changed" 1024x768+0+0 1280x1024+1280+0
[[ $(part_at 1024x768+0+0) == "$Q_PID" ]] || q_fail "the leader left its monitor"

parts=($(pgrep -P "$Q_PID"))
xdotool key a
q_expect_exit "$Q_PID" 0 5
for part in "${parts[@]}"; do
  kill -0 "$part" 2>/dev/null && q_fail "part $part still runs after the saver ended"
done
exit 0
