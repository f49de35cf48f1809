# Helpers of the Wine tests, on top of lib.sh: the shared Wine prefix of the run, the saver's
# registry key, and starting the programs. Source it after setting nothing: it sources lib.sh.
source "$QUORVEL_LIB"

: "${QUORVEL_WINEPREFIX:?set by CMake}" "${QUORVEL_SCR:?set by CMake}"
export WINEPREFIX=$QUORVEL_WINEPREFIX
export WINEDEBUG=${QW_WINEDEBUG:--all}
# No installers for .NET or the HTML engine, and no debugger window when a program crashes: a
# crash must end the process so that the test sees its status.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"

QW_KEY='HKCU\Software\Quorvel'
QW_SETTINGS_KEY='HKCU\Software\Quorvel\Settings'

# Every Wine program of a test talks to the test's own Xvfb: no wineserver of an earlier test
# (bound to its display) may linger, and none of ours may outlive the test.
qw_stop_wineserver() {
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  return 0
}

qw_cleanup() {
  qw_stop_wineserver
  q_cleanup
}
trap qw_cleanup EXIT

# qw_fresh_prefix: a new Wine prefix at WINEPREFIX for this test alone, removed with the test
# (what an earlier run installed must not pass for this one's work; a prefix is large).
qw_fresh_prefix() {
  qw_stop_wineserver
  rm -rf "$WINEPREFIX"
  (unset DISPLAY && wine wineboot -i >/dev/null 2>&1) || q_fail "wineboot could not create $WINEPREFIX"
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 ||
    q_fail "could not configure the Wine prefix"
  wineserver -w
  trap qw_remove_prefix EXIT
}
qw_remove_prefix() {
  qw_cleanup
  rm -rf "$WINEPREFIX"
}

# qw_begin [Xvfb arguments...]: a private display, no wineserver left over, no stored settings
# and no Wine settings of an earlier test for quorvel.scr.
qw_begin() {
  [[ -d $WINEPREFIX/drive_c ]] || q_fail "the Wine prefix $WINEPREFIX was not set up"
  qw_stop_wineserver
  q_start_xvfb "$@"
  wine reg delete "$QW_KEY" /f >/dev/null 2>&1
  wine reg delete 'HKCU\Software\Wine\AppDefaults\quorvel.scr' /f >/dev/null 2>&1
  wine reg delete 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /f >/dev/null 2>&1
  return 0
}

# The colour of the root window under qw_begin_monitors: a pixel of it on a monitor is the
# desktop showing through.
QW_DESKTOP_COLOR=255,0,255

# qw_begin_monitors SCREEN MONITOR...: qw_begin on a SCREEN-sized (WxH) server that reports each
# MONITOR (WxH+X+Y) as a monitor of its own, the first the primary one, with the desktop in
# QW_DESKTOP_COLOR. The server keeps the monitors for its whole life (-noreset: a reset would
# drop them once the last client has gone). Wine lists the monitors that Xinerama reports, which
# this server takes from its RandR monitors, when it is told not to use RandR itself (RandR gives
# it this server's one output).
qw_begin_monitors() {
  local screen=$1 monitor n=0 output=screen
  shift
  qw_begin -noreset -screen 0 "${screen}x24"
  xsetroot -solid "rgb:ff/00/ff" || q_fail "could not colour the desktop"
  for monitor in "$@"; do
    # RandR wants the size in millimetres too; a quarter of the pixels will do.
    local w=${monitor%%x*} rest=${monitor#*x}
    local h=${rest%%+*} at=${rest#*+}
    xrandr --setmonitor "monitor$n" "$w/$((w / 4))x$h/$((h / 4))+${at%%+*}+${at#*+}" "$output" \
      >/dev/null 2>&1 || q_fail "could not add the monitor $monitor"
    output=none
    n=$((n + 1))
  done
  (($(xdpyinfo -ext XINERAMA | grep -c '^  head #') == $#)) ||
    q_fail "the server does not report $# monitors: $(xdpyinfo -ext XINERAMA | grep head)"
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1 ||
    q_fail "could not tell Wine to list the Xinerama monitors"
  # Wine reads the setting when its desktop starts.
  qw_stop_wineserver
}

# qw_begin_dummy_outputs [MODE X Y]: qw_begin on a private Xorg server of the dummy driver
# instead of Xvfb, whose outputs DUMMY0, DUMMY1... a test switches on, off and to other modes
# (qw_set_output) as monitors are plugged in, unplugged and changed; Wine follows them through
# RandR. DUMMY0 is on, at 800x600, DUMMY1 in MODE at X,Y when given, and the desktop is in
# QW_DESKTOP_COLOR. A machine without Xorg's dummy driver, or a run without root, skips the
# test: a tool missing, not a fault of the saver.
qw_begin_dummy_outputs() {
  [[ -d $WINEPREFIX/drive_c ]] || q_fail "the Wine prefix $WINEPREFIX was not set up"
  qw_stop_wineserver
  q_start_xorg 1600x600
  xsetroot -solid "rgb:ff/00/ff" || q_fail "could not colour the desktop"
  # Set before Wine starts, which then lists them from its start.
  qw_place_output DUMMY0 800x600 0 0
  (($# == 3)) && qw_place_output DUMMY1 "$@"
  wine reg delete "$QW_KEY" /f >/dev/null 2>&1
  wine reg delete 'HKCU\Software\Wine\AppDefaults\quorvel.scr' /f >/dev/null 2>&1
  wine reg delete 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /f >/dev/null 2>&1
  # Now and then Wine's desktop starts while the server still reports an output it has just set
  # as unconnected, and never takes it in later. Nothing of the saver runs yet: Wine is started
  # afresh until it lists the outputs, a few times at most.
  local attempt want=("${QW_OUTPUT_RECT[DUMMY0]}")
  (($# == 3)) && want+=("${QW_OUTPUT_RECT[DUMMY1]}")
  for attempt in 1 2 3 4 5; do
    qw_lists "${want[@]}" && break
    qw_stop_wineserver
  done
  qw_wait_listed "${want[0]}" yes "DUMMY0 became 800x600"
  (($# == 3)) && qw_wait_listed "${want[1]}" yes "DUMMY1 became $1"
  return 0
}

# qw_lists RECT...: true when, within 5 seconds, Wine lists a monitor of each rectangle.
qw_lists() {
  local deadline=$((SECONDS + 5)) listed rect missing
  while ((SECONDS < deadline)); do
    xrandr >/dev/null
    listed=$(wine "$QUORVEL_DISPLAY_CHANGE" --list 2>>"$Q_TMP/wine.log" | tr -d '\r')
    missing=
    for rect in "$@"; do grep -qxF "$rect" <<<"$listed" || missing=1; done
    [[ -z $missing ]] && return 0
    sleep 0.5
  done
  return 1
}

# qw_place_output NAME MODE X Y: the dummy output on in that mode at that place, or off when MODE
# is "off"; leaves its rectangle as Wine lists it in QW_RECT.
declare -A QW_OUTPUT_RECT
qw_place_output() {
  if [[ $2 == off ]]; then
    xrandr --output "$1" --off || q_fail "could not switch $1 off"
    QW_RECT=${QW_OUTPUT_RECT[$1]:?$1 was not on}
  else
    xrandr --addmode "$1" "$2" 2>/dev/null
    xrandr --output "$1" --mode "$2" --pos "${3}x$4" || q_fail "could not set $1 to $2+$3+$4"
    QW_RECT=$3,$4,$(($3 + ${2%x*})),$(($4 + ${2#*x}))
    QW_OUTPUT_RECT[$1]=$QW_RECT
  fi
}

# qw_wait_listed RECT yes|no WHAT: waits until Wine lists a monitor of that rectangle
# ("L,T,R,B"), or lists none; fails past 30 seconds. With QW_NOTICE=yes every look tells the
# programs that the monitors have changed, as Windows would tell them; Wine tells none.
qw_wait_listed() {
  : "${QUORVEL_DISPLAY_CHANGE:?set by CMake}"
  local listed deadline=$((SECONDS + 30)) list=--list
  [[ ${QW_NOTICE:-} == yes ]] && list=
  while ((SECONDS < deadline)); do
    # The dummy driver reports an output connected only once the server has probed it again,
    # which a full query makes it do; Wine's own query does not.
    xrandr >/dev/null
    # shellcheck disable=SC2086
    listed=$(wine "$QUORVEL_DISPLAY_CHANGE" $list 2>>"$Q_TMP/wine.log" | tr -d '\r') ||
      q_fail "the look at the monitors after $3 failed"
    if grep -qxF "$1" <<<"$listed"; then
      [[ $2 == yes ]] && return 0
    elif [[ $2 == no ]]; then
      return 0
    fi
    sleep 0.5
  done
  q_fail "Wine does not list the monitors within 30s after $3: $(tr '\n' ' ' <<<"$listed")"
}

# qw_set_output NAME MODE X Y: qw_place_output, then waits until Wine lists the monitors so.
qw_set_output() {
  qw_place_output "$@"
  if [[ $2 == off ]]; then
    qw_wait_listed "$QW_RECT" no "$1 went off"
  else
    qw_wait_listed "$QW_RECT" yes "$1 became $2 at $3,$4"
  fi
}

# qw_expect_covered MONITOR...: within 30 seconds each MONITOR (WxH+X+Y) is covered exactly by a
# visible window of the saver, and no such window lies elsewhere.
qw_expect_covered() {
  local deadline=$((SECONDS + 30)) want got w
  want=$(printf '%s\n' "$@" | sort)
  while ((SECONDS < deadline)); do
    got=$(for w in $(xdotool search --onlyvisible --name '^QuorvelSaver$' 2>/dev/null); do
      xdotool getwindowgeometry --shell "$w" 2>/dev/null |
        awk -F= '{ v[$1] = $2 } END { print v["WIDTH"] "x" v["HEIGHT"] "+" v["X"] "+" v["Y"] }'
    done | sort)
    [[ $got == "$want" ]] && return 0
    sleep 0.2
  done
  q_fail "the saver's windows lie at $(tr '\n' ' ' <<<"$got"), not over the monitors $*"
}

# qw_expect_whole_mazes NAME MONITOR...: a saver window for each MONITOR (WxH+X+Y) appears, and
# then each monitor shows a whole maze with both marks (each on its own cycle, so not necessarily
# in the same screenshot), and once a monitor shows a maze, no screenshot shows the desktop on it.
# Both waits are generous: on a loaded two-core machine Wine starts a part slowly, and each round
# of screenshot and crops takes seconds. The crops that passed are kept as
# $Q_TMP/NAME-monitorN.png, and in $QUORVEL_SHOTS when set, as is the last screenshot of a failure.
qw_expect_whole_mazes() {
  local name=$1
  shift
  local monitors=("$@") seen=() drawn=() i n=0 shot crop windows
  local deadline=$((SECONDS + $(q_limit 90)))
  # A window for each monitor first: the parts start a moment after the leader.
  while ((SECONDS < deadline)); do
    windows=$(xdotool search --onlyvisible --name '^QuorvelSaver$' 2>/dev/null | wc -l)
    ((windows == ${#monitors[@]})) && break
    sleep 0.1
  done
  ((windows == ${#monitors[@]})) ||
    q_fail "$windows saver windows for ${#monitors[@]} monitors"
  deadline=$((SECONDS + $(q_limit 120)))
  while ((SECONDS < deadline)); do
    n=$((n + 1))
    shot=$Q_TMP/$name-$n.png
    q_screenshot "$shot"
    for i in "${!monitors[@]}"; do
      crop=$Q_TMP/$name-m$i.png
      convert "$shot" -crop "${monitors[i]}" +repage "$crop"
      # A window that has just appeared shows what was under it until its first paint: from the
      # first screenshot with a maze on the monitor, none may show the desktop there.
      [[ -z ${drawn[i]:-} ]] && q_shows_maze "$crop" && drawn[i]=1
      if [[ -n ${drawn[i]:-} ]] && q_has_color "$crop" "$QW_DESKTOP_COLOR"; then
        cp "$shot" "$Q_TMP/$name-desktop.png"
        q_fail "the desktop shows on monitor $i (${monitors[i]}) in $Q_TMP/$name-desktop.png"
      fi
      if [[ -z ${seen[i]:-} ]] && qw_whole_maze "$crop"; then
        seen[i]=1
        cp "$crop" "$Q_TMP/$name-monitor$i.png"
      fi
    done
    ((${#seen[@]} == ${#monitors[@]})) && break
    sleep 0.3
  done
  for i in "${!monitors[@]}"; do
    if [[ -z ${seen[i]:-} ]]; then
      qw_keep_failure "$shot" "$name"
      q_fail "monitor $i (${monitors[i]}) shows no whole maze: $QW_WHY"
    fi
    if [[ -n ${QUORVEL_SHOTS:-} ]]; then
      mkdir -p "$QUORVEL_SHOTS"
      cp "$Q_TMP/$name-monitor$i.png" "$QUORVEL_SHOTS/${QUORVEL_CASE:-run}-$name-monitor$i.png"
    fi
  done
}

# qw_keep_failure SHOT NAME: what a failed look at the screen saw, for the person reading the log:
# the saver windows' places, and the screenshot itself in $QUORVEL_SHOTS when set.
qw_keep_failure() {
  local id
  for id in $(xdotool search --onlyvisible --name '^QuorvelSaver$' 2>/dev/null); do
    echo "--- saver window $id: $(xdotool getwindowgeometry "$id" 2>/dev/null | tr '\n' ' ')" >&2
  done
  if [[ -n ${QUORVEL_SHOTS:-} && -f $1 ]]; then
    mkdir -p "$QUORVEL_SHOTS" && cp "$1" "$QUORVEL_SHOTS/${QUORVEL_CASE:-run}-$2-failed.png"
  fi
  return 0
}

# qw_expect_all_ended WHAT [STATUS]: the saver started last (QW_PID) ends with STATUS (0) and
# no process of it is left, not even a moment after: the leader ends its parts before it exits.
qw_expect_all_ended() {
  qw_expect_exit "$QW_PID" "${2:-0}" 15 "$1"
  local left
  left=$(qw_saver_pids)
  [[ -z $left ]] || q_fail "$1: processes of the saver are left: $left"
}

# qw_saver_pids: the quorvel.scr processes of this test's Wine prefix, one a line.
qw_saver_pids() {
  local pid
  for pid in $(pgrep -f 'quorvel\.scr'); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
      echo "$pid"
  done
  return 0
}

# qw_part_pids: those of them that are parts of a saver on a further monitor.
qw_part_pids() {
  local pid
  for pid in $(qw_saver_pids); do
    tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -q -- '--quorvel-part=' && echo "$pid"
  done
  return 0
}

# qw_fraction FILE GEOMETRY R,G,B: the share (0 to 1) of the pixels in that part of the image
# that have the colour.
qw_fraction() {
  convert "$1" -crop "$2" +repage -fill black +opaque "rgb($3)" -fill white -opaque "rgb($3)" \
    -colorspace gray -format '%[fx:mean]' info:
}

# qw_box FILE R,G,B: the bounding box of the colour in the image, as "X0 Y0 X1 Y1" (inclusive);
# nothing when the image lacks it.
qw_box() {
  q_has_color "$1" "$2" || return 0
  local box
  box=$(convert "$1" -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" -format %@ info:)
  local w=${box%%x*} rest=${box#*x}
  local h=${rest%%+*} at=${rest#*+}
  local x=${at%%+*} y=${at#*+}
  echo "$x $y $((x + w - 1)) $((y + h - 1))"
}

# qw_whole_maze FILE: true when the image (one monitor) shows one whole maze laid out over it:
# a scheme's frame on all four sides, near the image's edges, and both marks of the ends in
# opposite corners (the start mark in the path colour of a saver that does not show the solve,
# the end mark as large and in the end colour). Sets QW_WHY to what is missing.
qw_whole_maze() {
  local file=$1 width height i pair frame wall start end
  width=$(identify -format %w "$file") height=$(identify -format %h "$file")
  QW_WHY="no scheme's frame and walls"
  for i in "${!Q_SCHEME_FRAME_WALL[@]}"; do
    pair=${Q_SCHEME_FRAME_WALL[i]}
    frame=${pair% *} wall=${pair#* }
    q_has_color "$file" "$frame" && q_has_color "$file" "$wall" || continue
    local fx0 fy0 fx1 fy1
    read -r fx0 fy0 fx1 fy1 <<<"$(qw_box "$file" "$frame")"
    # The margin around a maze is a few cells at most: the frame is laid out over the monitor.
    if ((fx0 > width / 8 || fy0 > height / 8 || fx1 < width * 7 / 8 || fy1 < height * 7 / 8)); then
      QW_WHY="the frame $fx0,$fy0-$fx1,$fy1 is not laid out over the ${width}x${height} monitor"
      return 1
    fi
    local side
    for side in "$((fx1 - fx0 + 1))x1+$fx0+$fy0" "$((fx1 - fx0 + 1))x1+$fx0+$fy1" \
      "1x$((fy1 - fy0 + 1))+$fx0+$fy0" "1x$((fy1 - fy0 + 1))+$fx1+$fy0"; do
      if [[ $(qw_fraction "$file" "$side" "$frame") != 1 ]]; then
        QW_WHY="the frame's side $side is not whole"
        return 1
      fi
    done
    # The standard scheme (the first) marks the ends in green and red, the others in the path
    # and wall colours.
    start=${QW_SCHEME_PATHS[i]} end=$wall
    ((i == 0)) && start=0,255,0 end=255,0,0
    local sx0 sy0 sx1 sy1
    read -r sx0 sy0 sx1 sy1 <<<"$(qw_box "$file" "$start")"
    if [[ -z $sx0 ]] || ((sx1 - sx0 < 3 || sy1 - sy0 < 3)); then
      QW_WHY="no start mark"
      return 1
    fi
    # The end mark sits where the start mark would if the maze were turned half round.
    local ex0=$((fx0 + fx1 - sx1)) ey0=$((fy0 + fy1 - sy1))
    local size="$((sx1 - sx0 - 3))x$((sy1 - sy0 - 3))"
    if [[ $(qw_fraction "$file" "$size+$((ex0 + 2))+$((ey0 + 2))" "$end") != 1 ]]; then
      QW_WHY="no end mark opposite the start mark at $sx0,$sy0-$sx1,$sy1"
      return 1
    fi
    return 0
  done
  return 1
}

# The path colours of the schemes, in the order of Q_SCHEME_FRAME_WALL.
QW_SCHEME_PATHS=(255,255,0 0,255,255 194,191,165 255,255,168 255,242,255 255,255,255 157,185,200
  224,224,160 200,224,216 216,208,200)

# qw_set_setting NAME TEXT: stores one settings value as the options dialog would.
qw_set_setting() {
  wine reg add "$QW_SETTINGS_KEY" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1 ||
    q_fail "could not store $1 in the registry"
}

# qw_settings: the stored settings as lines "Name=Text", sorted; nothing when the key is missing.
qw_settings() {
  wine reg query "$QW_SETTINGS_KEY" 2>/dev/null | tr -d '\r' |
    sed -n 's/^ \{4\}\([A-Za-z]*\) \{4\}REG_SZ \{4\}\(.*\)$/\1=\2/p' | sort
}

# qw_maze_spans FILE: true when the frame colour of a scheme shown in the image appears in its
# left and in its right third: the maze is laid out over the whole saver window.
qw_maze_spans() {
  local width pair frame
  width=$(identify -format %w "$1")
  convert "$1" -crop "$((width / 3))x+0+0" +repage "$Q_TMP/left.png"
  convert "$1" -gravity east -crop "$((width / 3))x+0+0" +repage "$Q_TMP/right.png"
  for pair in "${Q_SCHEME_FRAME_WALL[@]}"; do
    frame=${pair% *}
    q_has_color "$1" "$frame" || continue
    q_has_color "$Q_TMP/left.png" "$frame" && q_has_color "$Q_TMP/right.png" "$frame" && return 0
  done
  return 1
}

# qw_shot NAME: a screenshot in $Q_TMP/NAME.png, also kept in $QUORVEL_SHOTS when that names a
# folder, for a person to look at.
qw_shot() {
  q_screenshot "$Q_TMP/$1.png"
  if [[ -n ${QUORVEL_SHOTS:-} ]]; then
    mkdir -p "$QUORVEL_SHOTS" && cp "$Q_TMP/$1.png" "$QUORVEL_SHOTS/${QUORVEL_CASE:-run}-$1.png"
  fi
  return 0
}

# qw_wait_settled WINDOW [SECONDS]: waits until the window has stopped moving and painting: its
# place and its picture are the same in two looks in a row, and the picture has its controls
# (more than a few colours). A dialog just mapped may still be placed or drawn, and a click or a
# key sent meanwhile misses its control.
qw_wait_settled() {
  local window=$1 limit i look last=
  limit=$(q_limit "${2:-30}")
  for i in $(seq 1 $((limit * 4))); do
    if import -window "$window" "$Q_TMP/settled.png" 2>/dev/null &&
      (($(identify -format %k "$Q_TMP/settled.png") > 4)); then
      look="$(xdotool getwindowgeometry "$window" 2>/dev/null) $(md5sum <"$Q_TMP/settled.png")"
      [[ $look == "$last" ]] && return 0
      last=$look
    fi
    sleep 0.25
  done
  q_fail "window $window still moves or paints after ${limit}s"
}

# qw_wait_gone NAME [SECONDS]: waits until no visible window is named NAME.
qw_wait_gone() {
  local limit i
  limit=$(q_limit "${2:-15}")
  for i in $(seq 1 $((limit * 10))); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  q_fail "the window '$1' is still shown after ${limit}s"
}

# qw_start_saver ARGS...: starts quorvel.scr in the background; sets QW_PID.
qw_start_saver() {
  wine "$QUORVEL_SCR" "$@" >>"$Q_TMP/wine.log" 2>&1 &
  QW_PID=$!
  q_track "$QW_PID"
}

# qw_wait_exit PID [SECONDS]: like q_wait_exit, but leaves the status in QW_STATUS. The wait must
# run in this shell: a command substitution's subshell cannot collect a child's status.
qw_wait_exit() {
  q_wait_exit "$1" "${2:-15}" >"$Q_TMP/status"
  QW_STATUS=$(<"$Q_TMP/status")
}

# qw_expect_exit PID STATUS [SECONDS] WHAT: the process ends with STATUS within the limit.
qw_expect_exit() {
  qw_wait_exit "$1" "${3:-15}"
  if [[ $QW_STATUS != "$2" ]]; then
    # What Wine said tells a fault of the saver from one of Wine's own.
    [[ -s $Q_TMP/wine.log ]] && tail -n 5 "$Q_TMP/wine.log" >&2
    q_fail "$4: exit status $QW_STATUS, expected $2"
  fi
}

# qw_expect_running PID WHAT: the process still runs.
qw_expect_running() {
  q_alive "$1" || q_fail "$2: the saver has ended"
}

# qw_start_openbox: a window manager on the test's display, with Wine letting it manage
# quorvel.scr's windows as it does by default (the shared prefix turns that off for the tests on
# a bare server). Call it after qw_begin. A machine without openbox skips the test.
qw_start_openbox() {
  q_start_openbox
  wine reg add 'HKCU\Software\Wine\AppDefaults\quorvel.scr\X11 Driver' /v Managed /t REG_SZ \
    /d Y /f >/dev/null 2>&1 || q_fail "could not let the window manager manage quorvel.scr"
}
