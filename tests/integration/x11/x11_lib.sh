# Helpers of the Linux saver's integration tests, on top of the shared lib.sh (source that first).

# q_settings_home: a private XDG_CONFIG_HOME for the saver's INI file, whose path it leaves in
# Q_INI. (Call it directly, not in a command substitution, so that the export holds.)
q_settings_home() {
  export XDG_CONFIG_HOME=$Q_TMP/config
  mkdir -p "$XDG_CONFIG_HOME/Quorvel"
  Q_INI=$XDG_CONFIG_HOME/Quorvel/Quorvel.ini
}

# q_start_quorvel ARGS...: starts the saver in the background; sets Q_PID.
q_start_quorvel() {
  "$QUORVEL" "$@" >"$Q_TMP/quorvel.log" 2>&1 &
  Q_PID=$!
  q_track "$Q_PID"
}

# q_expect_alive PID WHAT: the process still runs.
q_expect_alive() { q_alive "$1" || q_fail "the saver ended $2"; }

# q_parent_window W H: a plain window of that client size for a preview to live in; leaves its
# id in Q_PARENT and its process in Q_PARENT_PID.
q_parent_window() {
  xmessage -geometry "$1x$2+40+40" -title QuorvelParent " " >/dev/null 2>&1 &
  Q_PARENT_PID=$!
  q_track "$Q_PARENT_PID"
  Q_PARENT=$(q_wait_window QuorvelParent) || exit 1
}

# q_cell_size FILE COLOUR: the cell size of the maze in the image, from the vertical wall lines of
# COLOUR ("r,g,b"). In each pixel row the runs of that colour start on wall lines, which lie one
# cell apart, so the distances between run starts are multiples of the cell size; the first and
# the last distance touch the frame and are left out. Prints the most common greatest common
# divisor over the rows (0 when no row crosses enough walls). A marker of the wall colour spoils
# only the few rows through it.
q_cell_size() {
  convert "$1" -depth 8 txt:- | awk -v want="$2" '
    function gcd(a, b,   t) { while (b) { t = b; b = a % b; a = t } return a }
    function endrow(   i, g) {
      g = 0
      for (i = 2; i < n - 1; ++i) g = gcd(g, starts[i + 1] - starts[i])
      if (g > 0) ++votes[g]
      n = 0; inrun = 0
    }
    /^#/ { next }
    {
      split($1, xy, /[,:]/); x = xy[1] + 0; y = xy[2] + 0
      if (y != row) { endrow(); row = y }
      match($0, /\([^)]*\)/); rgb = substr($0, RSTART + 1, RLENGTH - 2); gsub(/ /, "", rgb)
      split(rgb, c, ","); hit = (c[1] "," c[2] "," c[3] == want)
      if (hit && !inrun) starts[++n] = x
      inrun = hit
    }
    END {
      endrow(); best = 0
      for (g in votes) if (votes[g] > votes[best]) best = g
      print best + 0
    }'
}

# q_maze_cell_size FILE: the cell size of the maze in the image, measured on the wall colour of
# the scheme it shows (on the passages for Lilac, whose black walls look like the background);
# 0 when the image shows no maze.
q_maze_cell_size() {
  local colors pair wall
  colors=$(q_colors "$1")
  for pair in "${Q_SCHEME_FRAME_WALL[@]}"; do
    grep -qx "${pair% *}" <<<"$colors" && grep -qx "${pair#* }" <<<"$colors" || continue
    wall=${pair#* }
    [[ $wall == 0,0,0 ]] && wall=90,78,177
    q_cell_size "$1" "$wall"
    return 0
  done
  echo 0
}

# q_wait_cell_size FILE SIZE [SECONDS]: takes screenshots of the root window (or of the window
# in Q_SHOT_WINDOW) into FILE until one shows a maze of SIZE-pixel cells.
q_wait_cell_size() {
  local file=$1 want=$2 limit=${3:-20} end=$((SECONDS + ${3:-20}))
  while ((SECONDS < end)); do
    import -window "${Q_SHOT_WINDOW:-root}" "$file" 2>/dev/null
    [[ $(q_maze_cell_size "$file") == "$want" ]] && return 0
    sleep 0.2
  done
  q_fail "no maze of ${want}-pixel cells on screen within ${limit}s"
}

# q_wait_maze_fills WINDOW W H [CELL] [SECONDS]: takes screenshots of WINDOW until one shows a
# maze spanning at least three quarters of W x H (the margins take at most a quarter), of
# CELL-pixel cells when CELL is given; leaves it in $Q_TMP/filled.png.
q_wait_maze_fills() {
  local window=$1 w=$2 h=$3 cell=${4:-} limit=${5:-20} end extent
  end=$((SECONDS + limit))
  while ((SECONDS < end)); do
    import -window "$window" "$Q_TMP/filled.png" 2>/dev/null
    extent=($(q_maze_extent "$Q_TMP/filled.png"))
    if ((extent[0] * 4 >= w * 3 && extent[1] * 4 >= h * 3)) &&
      [[ -z $cell || $(q_maze_cell_size "$Q_TMP/filled.png") == "$cell" ]]; then
      return 0
    fi
    sleep 0.2
  done
  q_fail "no maze filling ${w}x${h} in window $window within ${limit}s (last: ${extent[*]})"
}

# q_test_window W H NAME: a plain window of the test program's own; leaves its id in Q_WINDOW
# and its process in Q_WINDOW_PID.
q_test_window() {
  "$QUORVEL_TEST_WINDOW" "$1" "$2" "$3" >"$Q_TMP/test-window" &
  Q_WINDOW_PID=$!
  q_track "$Q_WINDOW_PID"
  q_wait_window "$3" >/dev/null || exit 1
  Q_WINDOW=$(head -n 1 "$Q_TMP/test-window")
}

# q_client_size WINDOW: the window's size as "WxH".
q_client_size() {
  xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}

# q_output_mode OUTPUT WxH: gives the dummy device's OUTPUT a mode of that size (made with gtf
# when the server has none of that name); prints the mode's name.
q_output_mode() {
  local w=${2%x*} h=${2#*x} mode=Q$2 modeline
  if ! xrandr | grep -q "^ *$mode "; then
    modeline=$(gtf "$w" "$h" 60 | sed -n 's/^ *Modeline "[^"]*" *//p')
    xrandr --newmode "$mode" $modeline 2>/dev/null
  fi
  xrandr --addmode "$1" "$mode" 2>/dev/null
  echo "$mode"
}

# q_place_outputs SCREEN WxH+X+Y...: the screen of size SCREEN with the dummy device's outputs
# DUMMY0, DUMMY1... in those modes at those places, as a machine's real outputs are placed.
q_place_outputs() {
  local args=(--fb "$1") i=0 m w rest h xy
  shift
  for m in "$@"; do
    w=${m%%x*} rest=${m#*x} h=${rest%%+*} xy=${rest#*+}
    args+=(--output "DUMMY$i" --mode "$(q_output_mode "DUMMY$i" "${w}x$h")" --pos "${xy/+/x}")
    i=$((i + 1))
  done
  xrandr "${args[@]}" || q_fail "xrandr ${args[*]} failed"
}

# q_count_color FILE r,g,b: how many pixels of the image have that colour.
q_count_color() {
  convert "$1" -precision 16 -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" -colorspace gray \
    -format '%[fx:round(mean*w*h)]' info:
}

# q_frame_line FILE r,g,b GEOMETRY: the share, in percent, of the line GEOMETRY of the image that
# has the frame's colour.
q_frame_line() {
  convert "$1" -crop "$3" +repage -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
    -colorspace gray -format '%[fx:round(mean*100)]' info:
}

# q_monitor_ok SHOT MONITOR: the monitor's part (WxH+X+Y) of the screenshot shows a whole maze
# (the frame closed on all four sides, walls, both marks where the scheme's colours tell them) and
# no pixel of the desktop (255,0,255) nor of any colour in Q_FOREIGN; why not is left in $Q_WHY.
q_monitor_ok() {
  local shot=$1 m=$2 crop=$Q_TMP/crop.png colors pair frame wall box bw bh bx by
  local mw=${m%%x*} rest=${m#*x}
  local mh=${rest%%+*}
  convert "$shot" -crop "$m" +repage "$crop"
  local foreign
  for foreign in 255,0,255 ${Q_FOREIGN:-}; do
    Q_WHY="$(q_count_color "$crop" "$foreign") pixels of $foreign"
    [[ $Q_WHY == "0 pixels"* ]] || return 1
  done
  colors=$(q_colors "$crop")
  frame=
  for pair in "${Q_SCHEME_FRAME_WALL[@]}"; do
    if grep -qx "${pair% *}" <<<"$colors" && grep -qx "${pair#* }" <<<"$colors"; then
      frame=${pair% *} wall=${pair#* }
      break
    fi
  done
  Q_WHY="no maze"
  [[ -n $frame ]] || return 1
  Q_WHY="no walls"
  (($(q_count_color "$crop" "$wall") > 0)) || return 1
  box=$(convert "$crop" -fill black +opaque "rgb($frame)" -fill white -opaque "rgb($frame)" \
    -format %@ info:)
  bw=${box%%x*} rest=${box#*x} bh=${rest%%+*} rest=${rest#*+} bx=${rest%%+*} by=${rest#*+}
  Q_WHY="the maze spans ${bw}x${bh} of ${mw}x${mh}"
  ((bw * 4 >= mw * 3 && bh * 4 >= mh * 3)) || return 1
  # A maze laid out over more than this monitor is cut at its edge: a side of its frame is missing.
  local top bottom left right
  top=$(q_frame_line "$crop" "$frame" "${bw}x1+$bx+$by")
  bottom=$(q_frame_line "$crop" "$frame" "${bw}x1+$bx+$((by + bh - 1))")
  left=$(q_frame_line "$crop" "$frame" "1x$bh+$bx+$by")
  right=$(q_frame_line "$crop" "$frame" "1x$bh+$((bx + bw - 1))+$by")
  Q_WHY="frame sides top $top% bottom $bottom% left $left% right $right%"
  ((top >= 90 && bottom >= 90 && left >= 90 && right >= 90)) || return 1
  # The standard scheme's marks have colours of their own: both are on the monitor.
  if [[ $frame == 192,192,192 ]]; then
    Q_WHY="the standard scheme's marks are not both shown"
    grep -qx 0,255,0 <<<"$colors" && grep -qx 255,0,0 <<<"$colors" || return 1
  fi
  return 0
}

# q_start_wm none | openbox | fluxbox | icewm | xfwm4: that window manager on the test's display
# (IceWM with its task bar, fluxbox with its tool bar, xfwm4 on a session bus of its own and
# compositing unless Q_COMPOSITOR=off), once it has announced itself; its files in a private HOME. A machine without it skips the
# test.
q_start_wm() {
  local i
  case $1 in
    none) return 0 ;;
    openbox)
      q_start_openbox
      return 0
      ;;
  esac
  command -v "$1" >/dev/null || {
    echo "SKIP: $1 is not installed (scripts/bootstrap installs it)"
    exit 77
  }
  mkdir -p "$Q_TMP/wm-home"
  case $1 in
    fluxbox | icewm) HOME=$Q_TMP/wm-home "$1" >"$Q_TMP/wm.log" 2>&1 & ;;
    xfwm4)
      HOME=$Q_TMP/wm-home dbus-run-session -- xfwm4 --compositor="${Q_COMPOSITOR:-on}" --replace \
        >"$Q_TMP/wm.log" 2>&1 &
      ;;
    *) q_fail "unknown window manager '$1'" ;;
  esac
  q_track $!
  for i in $(seq 1 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  q_fail "$1 did not start: $(tail -n 3 "$Q_TMP/wm.log")"
}
