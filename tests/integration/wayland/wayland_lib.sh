# Helpers of the Wayland saver's integration tests, on top of the shared lib.sh (source that
# first): a private headless sway with two outputs of different sizes, run (like the saver and
# every tool that talks to it) as the unprivileged user nobody, since sway refuses to run as root.

Q_NOBODY=65534
# Logical layout of the two outputs, side by side.
Q_OUT1_W=1024 Q_OUT1_H=768
Q_OUT2_W=800 Q_OUT2_H=600
# The desktop's colour, which no output may show while the saver runs.
Q_DESKTOP_HEX='#ff00ff' Q_DESKTOP=255,0,255

# q_nobody CMD...: runs CMD as nobody in the compositor's session, with no X server named. Only
# the variables known so far are set: an empty SWAYSOCK would name sway's own socket, and without
# one swaymsg would look for any sway of the user, another test's perhaps.
q_nobody() {
  q_session_vars
  setpriv --reuid="$Q_NOBODY" --regid="$Q_NOBODY" --clear-groups -- \
    env -i "${Q_VARS[@]}" ${Q_EXTRA_ENV:-} "$@"
}

# q_nobody_bg CMD...: q_nobody in the background, as the very process $! names (the background
# subshell becomes CMD), so that a signal sent to $! reaches CMD itself.
q_nobody_bg() {
  q_session_vars
  exec setpriv --reuid="$Q_NOBODY" --regid="$Q_NOBODY" --clear-groups -- \
    env -i "${Q_VARS[@]}" ${Q_EXTRA_ENV:-} "$@" &
}

# q_programs_for_nobody: copies of the saver, its dialog and idle modules and the pointer helper in
# the test's own folder, since the build tree may lie below a folder nobody cannot enter (a
# checkout under root's home). The modules go beside the saver, where the saver looks for them.
q_programs_for_nobody() {
  local bin=$Q_TMP/bin module
  mkdir -p "$bin"
  cp "$QUORVEL" "$bin/quorvel"
  for module in "$(dirname "$QUORVEL")"/quorvel-{dialogs,idle}.so; do
    [[ -f $module ]] && cp "$module" "$bin/"
  done
  cp "$QUORVEL_VIRTUAL_POINTER" "$bin/quorvel_virtual_pointer"
  chmod -R a+rX "$bin"
  QUORVEL=$bin/quorvel
  QUORVEL_VIRTUAL_POINTER=$bin/quorvel_virtual_pointer
}

q_session_vars() {
  Q_VARS=(PATH="$PATH" HOME="$Q_HOME" XDG_RUNTIME_DIR="$Q_RUNTIME" XDG_CONFIG_HOME="$XDG_CONFIG_HOME")
  [[ -n ${Q_WAYLAND_DISPLAY:-} ]] && Q_VARS+=(WAYLAND_DISPLAY="$Q_WAYLAND_DISPLAY")
  [[ -n ${Q_SWAYSOCK:-} ]] && Q_VARS+=(SWAYSOCK="$Q_SWAYSOCK")
  # A sanitizer build's options (the suite turns leak reports off for the toolkit's caches).
  local v
  for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [[ -n ${!v:-} ]] && Q_VARS+=("$v=${!v}")
  done
  return 0
}

# q_start_sway: the compositor with outputs HEADLESS-1 and HEADLESS-2, a pointer device and a
# keyboard device (a headless seat has neither, and a device that appears only for one key press
# races the clients binding it). With Q_NO_KEYBOARD=1 the seat gets the pointer only, for a test
# of a keyboard that appears later. Skips the test (status 77) without sway. Direct scanout is
# off: on the headless backend a full-screen buffer handed to the output as it stands never
# reaches the screenshots.
q_start_sway() {
  command -v sway >/dev/null && command -v grim >/dev/null && command -v wtype >/dev/null ||
    { echo "sway, grim or wtype is missing: skipped" >&2; exit 77; }
  chmod 755 "$Q_TMP"
  q_programs_for_nobody
  Q_RUNTIME=$Q_TMP/runtime Q_HOME=$Q_TMP/home Q_SHOTS=$Q_TMP/shots
  export XDG_CONFIG_HOME=$Q_TMP/config
  mkdir -p "$Q_RUNTIME" "$Q_HOME" "$Q_SHOTS" "$XDG_CONFIG_HOME/Quorvel"
  chown "$Q_NOBODY" "$Q_RUNTIME" "$Q_HOME" "$Q_SHOTS" "$XDG_CONFIG_HOME" "$XDG_CONFIG_HOME/Quorvel"
  chmod 700 "$Q_RUNTIME"
  Q_INI=$XDG_CONFIG_HOME/Quorvel/Quorvel.ini
  cat >"$Q_TMP/sway.conf" <<CONF
xwayland disable
output * bg $Q_DESKTOP_HEX solid_color
output HEADLESS-1 resolution ${Q_OUT1_W}x${Q_OUT1_H} position 0 0
CONF
  Q_EXTRA_ENV="WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman" \
    q_nobody_bg sway -D noscanout -c "$Q_TMP/sway.conf" >"$Q_TMP/sway.log" 2>&1
  Q_SWAY_PID=$!
  q_track "$Q_SWAY_PID"
  local i socket
  Q_SWAYSOCK=
  for i in $(seq 1 300); do
    socket=$(ls "$Q_RUNTIME" 2>/dev/null | grep -m1 '^sway-ipc.*\.sock$')
    Q_WAYLAND_DISPLAY=$(ls "$Q_RUNTIME" 2>/dev/null | grep -m1 '^wayland-[0-9]*$')
    if [[ -n $socket && -n $Q_WAYLAND_DISPLAY ]]; then
      Q_SWAYSOCK=$Q_RUNTIME/$socket
      q_nobody swaymsg -t get_version >/dev/null 2>&1 && break
    fi
    q_alive "$Q_SWAY_PID" || break
    sleep 0.1
  done
  [[ -n $Q_SWAYSOCK ]] && q_nobody swaymsg -t get_version >/dev/null 2>&1 ||
    q_fail "sway did not start: $(tail -n 5 "$Q_TMP/sway.log")"
  q_nobody swaymsg create_output >/dev/null || q_fail "no second output"
  q_nobody swaymsg output HEADLESS-2 resolution "${Q_OUT2_W}x${Q_OUT2_H}" position "$Q_OUT1_W" 0 \
    >/dev/null || q_fail "the second output cannot be sized"
  q_nobody_bg "$QUORVEL_VIRTUAL_POINTER" >"$Q_TMP/pointer.log" 2>&1
  q_track $!
  local caps=1
  if [[ ${Q_NO_KEYBOARD:-} != 1 ]]; then
    q_nobody_bg wtype -s 3600000 >/dev/null 2>&1
    q_track $!
    caps=3
  fi
  for i in $(seq 1 200); do
    [[ $(q_nobody swaymsg -t get_seats | jq '.[0].capabilities') == "$caps" ]] && return 0
    sleep 0.1
  done
  q_fail "the seat has not the capabilities $caps: $(cat "$Q_TMP/pointer.log")"
}

# q_start_quorvel ARGS...: the saver as nobody in the background; sets Q_PID.
q_start_quorvel() {
  q_nobody_bg "$QUORVEL" "$@" >>"$Q_TMP/quorvel.log" 2>&1
  Q_PID=$!
  q_track "$Q_PID"
}

# q_expect_alive PID WHAT: the process still runs.
q_expect_alive() { q_alive "$1" || q_fail "the saver ended $2: $(tail -n 5 "$Q_TMP/quorvel.log")"; }

# q_grim FILE [OUTPUT]: a screenshot of one output, or of the whole layout.
q_grim() {
  local shot=$Q_SHOTS/grim.png
  if [[ -n ${2:-} ]]; then
    q_nobody grim -o "$2" "$shot" || q_fail "screenshot of $2 failed"
  else
    q_nobody grim "$shot" || q_fail "screenshot failed"
  fi
  mv "$shot" "$1"
}

# q_wait_maze_on OUTPUT [SECONDS]: waits until the output shows a maze; leaves the screenshot in
# $Q_TMP/OUTPUT.png.
q_wait_maze_on() {
  local end=$((SECONDS + ${2:-40}))
  while ((SECONDS < end)); do
    q_grim "$Q_TMP/$1.png" "$1"
    q_shows_maze "$Q_TMP/$1.png" && return 0
    sleep 0.5
  done
  q_fail "no maze on $1 within ${2:-40}s"
}

# q_frame_box FILE: "WIDTH HEIGHT LEFT TOP FRAME" of the bounding box of the frame colour FRAME
# ("r,g,b", the scheme recognised as q_shows_maze does) in the image; nothing without a maze.
q_frame_box() {
  local colors pair
  colors=$(q_colors "$1")
  for pair in "${Q_SCHEME_FRAME_WALL[@]}"; do
    grep -qx "${pair% *}" <<<"$colors" && grep -qx "${pair#* }" <<<"$colors" || continue
    echo "$(convert "$1" -fill black +opaque "rgb(${pair% *})" -fill white \
      -opaque "rgb(${pair% *})" -format '%@' info: | tr 'x+' '  ') ${pair% *}"
    return 0
  done
}

# q_whole_maze FILE: true when the image (one output's picture) shows one whole maze laid out over
# it: no pixel of the desktop's colour, and the frame's four sides, each an unbroken line along
# the frame's bounding box, which lies inside the picture with equal margins left and right and
# top and bottom (within a pixel or two of rounding). Sets Q_BOX to "w h x y frame".
q_whole_maze() {
  local w h x y frame pw ph side
  q_has_color "$1" "$Q_DESKTOP" && return 1
  Q_BOX=$(q_frame_box "$1")
  read -r w h x y frame <<<"$Q_BOX"
  [[ -n $frame ]] || return 1
  read -r pw ph < <(identify -format '%w %h' "$1")
  ((x > 0 && y > 0 && x + w < pw && y + h < ph)) || return 1
  (((pw - x - w - x) ** 2 <= 4 && (ph - y - h - y) ** 2 <= 4)) || return 1
  convert "$1" -fill black +opaque "rgb($frame)" -fill white -opaque "rgb($frame)" \
    "$Q_TMP/frame-mask.png"
  for side in "${w}x1+$x+$y" "${w}x1+$x+$((y + h - 1))" "1x$h+$x+$y" "1x$h+$((x + w - 1))+$y"; do
    [[ $(convert "$Q_TMP/frame-mask.png" -crop "$side" -format '%[fx:mean==1]' info:) == 1 ]] ||
      return 1
  done
}

# q_marks FILE CELL: true when the maze in the image (Q_BOX set by q_whole_maze) shows its start
# and end marks: the middles of two opposite corner cells (of CELL pixels) differ from the
# passages' colour, the colour most of the maze shows.
q_marks() {
  local w h x y frame passage a b c d
  read -r w h x y frame <<<"$Q_BOX"
  passage=$(convert "$1" -crop "${w}x$h+$x+$y" -depth 8 -format %c histogram:info: |
    sort -rn | head -n1 | sed -n 's/.*(\s*\([0-9]*\),\s*\([0-9]*\),\s*\([0-9]*\).*/\1,\2,\3/p')
  pixel() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- |
      sed -n 's/.*(\s*\([0-9]*\),\s*\([0-9]*\),\s*\([0-9]*\).*/\1,\2,\3/p'
  }
  local half=$(($2 / 2))
  a=$(pixel "$1" $((x + half)) $((y + half)))
  b=$(pixel "$1" $((x + w - 1 - half)) $((y + h - 1 - half)))
  c=$(pixel "$1" $((x + w - 1 - half)) $((y + half)))
  d=$(pixel "$1" $((x + half)) $((y + h - 1 - half)))
  [[ $a != "$passage" && $b != "$passage" ]] || [[ $c != "$passage" && $d != "$passage" ]]
}

# q_toplevels NAME: how many windows of that title sway shows, and on which outputs, one line each
# ("OUTPUT fullscreen-mode").
q_toplevels() {
  q_nobody swaymsg -t get_tree | jq -r --arg name "$1" '
    .nodes[] | .name as $output | .. | objects
    | select(.name? == $name and (.type? == "con" or .type? == "floating_con"))
    | "\($output) \(.fullscreen_mode)"'
}

# q_wait_toplevels NAME COUNT [SECONDS]: waits until COUNT windows of that title are shown.
q_wait_toplevels() {
  local limit
  limit=$(q_limit "${3:-40}")
  local end=$((SECONDS + limit))
  while ((SECONDS < end)); do
    [[ $(q_toplevels "$1" | grep -c .) -ge $2 ]] && return 0
    sleep 0.2
  done
  q_fail "fewer than $2 windows named '$1' within ${limit}s: $(q_toplevels "$1")"
}

# q_wait_drawn NAME FILE [SECONDS]: waits until the window with that title shows its first frame
# and has stopped changing: the corner of its content holds more than a few colours, and two
# screenshots in a row are the same. Leaves the last one in FILE.
q_wait_drawn() {
  local limit i x y last= now
  limit=$(q_limit "${3:-30}")
  for i in $(seq 1 $((limit * 4))); do
    read -r x y <<<"$(q_window_origin "$1")"
    q_grim "$2"
    if [[ $x =~ ^[0-9]+$ && $y =~ ^[0-9]+$ ]] &&
      (($(convert "$2" -crop "100x100+$x+$y" +repage -format %k info:) > 4)); then
      now="$x $y $(md5sum <"$2")"
      [[ $now == "$last" ]] && return 0
      last=$now
    fi
    sleep 0.25
  done
  q_fail "the window '$1' shows no settled first frame within ${limit}s"
}

# q_cursor ARGS...: the seat's pointer (swaymsg seat - cursor move DX DY | set X Y | press B ...).
q_cursor() { q_nobody swaymsg seat - cursor "$@" >/dev/null || q_fail "cursor $* failed"; }

# q_click_at X Y: a click of the left button at a point of the layout.
q_click_at() {
  q_cursor set "$1" "$2"
  q_cursor press button1
  q_cursor release button1
}

# q_window_origin NAME: the layout position of the content of the window with that title.
q_window_origin() {
  q_nobody swaymsg -t get_tree | jq -r --arg name "$1" '
    first(.. | objects | select(.name? == $name))
    | "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y)"'
}

# q_keep_shot FILE NAME: copies a screenshot into $QUORVEL_SHOTS when that is set, to look at.
q_keep_shot() {
  [[ -n ${QUORVEL_SHOTS:-} ]] || return 0
  mkdir -p "$QUORVEL_SHOTS" && cp "$1" "$QUORVEL_SHOTS/$2"
}

# q_start_nested_sway COUNT: a second sway inside the first, whose COUNT outputs (WL-1, ...) are
# windows of the first; from then on every helper talks to the inner one, and Q_OUTER_SWAYSOCK
# names the outer one. Closing an output's window (q_close_nested_output) takes that output away,
# which a headless output of this sway cannot do. The outer one tiles the windows, so every output
# added or taken away changes the others' sizes too.
q_start_nested_sway() {
  local outer_display=$Q_WAYLAND_DISPLAY inner socket i
  Q_OUTER_SWAYSOCK=$Q_SWAYSOCK
  echo "xwayland disable" >"$Q_TMP/nested.conf"
  Q_EXTRA_ENV="WLR_BACKENDS=wayland WLR_WL_OUTPUTS=$1 WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1" \
    q_nobody_bg sway -c "$Q_TMP/nested.conf" >"$Q_TMP/nested.log" 2>&1
  inner=$!
  q_track "$inner"
  for i in $(seq 1 300); do
    Q_WAYLAND_DISPLAY=$(ls "$Q_RUNTIME" | grep '^wayland-[0-9]*$' | grep -vx "$outer_display" |
      head -n 1)
    socket=$(ls "$Q_RUNTIME" | grep -m1 "^sway-ipc\..*\.$inner\.sock$")
    if [[ -n $Q_WAYLAND_DISPLAY && -n $socket ]]; then
      Q_SWAYSOCK=$Q_RUNTIME/$socket
      q_nobody swaymsg -t get_version >/dev/null 2>&1 && break
    fi
    q_alive "$inner" || break
    sleep 0.1
  done
  q_nobody swaymsg -t get_version >/dev/null 2>&1 ||
    q_fail "the nested sway did not start: $(tail -n 5 "$Q_TMP/nested.log")"
  q_nobody_bg wtype -s 3600000 >/dev/null 2>&1
  q_track $!
  for i in $(seq 1 200); do
    (($(q_nobody swaymsg -t get_seats | jq '.[0].capabilities') & 2)) && return 0
    sleep 0.1
  done
  q_fail "the nested sway's seat has no keyboard"
}

# q_close_nested_output NAME: closes the outer window of one of the nested sway's outputs.
q_close_nested_output() {
  Q_SWAYSOCK=$Q_OUTER_SWAYSOCK q_nobody swaymsg "[title=\"wlroots - $1\"] kill" >/dev/null ||
    q_fail "the window of $1 cannot be closed"
}

# q_output_width NAME: an output's logical width.
q_output_width() {
  q_nobody swaymsg -t get_outputs | jq --arg name "$1" '.[] | select(.name == $name) | .rect.width'
}
