# Shared helpers of the integration tests: a private Xvfb, windows, screenshots, colours, exits.
# Source it (`source "$QUORVEL_LIB"`); every function fails the test with a clear line.

set -u

Q_TMP=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-it.XXXXXX")
Q_PIDS=()

# q_limit SECONDS: a deadline of the tests, stretched by QUORVEL_TEST_DEADLINE_SCALE (a whole
# number, 1 unless set) for a machine slower than a loaded two-core one. A deadline only bounds
# how long a test waits for its event: a test never passes by waiting it out. The waits below
# count their rounds, so on a busy machine, where each round takes longer, they wait longer.
q_limit() { echo $(($1 * ${QUORVEL_TEST_DEADLINE_SCALE:-1})); }

q_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

q_log() { echo "--- $*" >&2; }

# q_child PID: true while PID is a running child of this shell. Process ids are reused quickly on
# a busy machine, so a tracked process that ended long ago may now be someone else's, another
# test's Xvfb for instance: only our own children are ended.
q_child() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  # The fields after the command name, whose parentheses may hold blanks: state, then parent.
  local fields=(${stat##*) })
  [[ ${fields[1]} == "$$" ]]
}

q_cleanup() {
  local pid
  for pid in "${Q_PIDS[@]}"; do
    q_child "$pid" && kill "$pid" 2>/dev/null
  done
  for pid in "${Q_PIDS[@]}"; do
    wait "$pid" 2>/dev/null
  done
  rm -rf "$Q_TMP"
}
trap q_cleanup EXIT

# Remembers a background process so that it is ended with the test.
q_track() { Q_PIDS+=("$1"); }

# q_start_xvfb [Xvfb arguments...]: a private server on a free display; sets DISPLAY, and
# Q_XVFB_PID to the server's process.
# Default screen: 1024x768x24. Xvfb picks the display itself (-displayfd), taking its lock file
# atomically, so tests started side by side never end up sharing one server.
q_start_xvfb() {
  local args=("$@")
  ((${#args[@]})) || args=(-screen 0 1024x768x24)
  local number_file=$Q_TMP/xvfb-display
  : >"$number_file"
  # -noreset: the server would reset each time its last client leaves (the check below, a test
  # program between its cases), and a client connecting meanwhile could be refused.
  Xvfb -displayfd 3 -nolisten tcp -noreset "${args[@]}" 3>"$number_file" >"$Q_TMP/xvfb.log" 2>&1 &
  local pid=$!
  q_track "$pid"
  Q_XVFB_PID=$pid
  q_wait_display "$number_file" "$pid" || q_fail "could not start Xvfb: $(tail -n 3 "$Q_TMP/xvfb.log")"
}

# q_wait_display NUMBER_FILE PID: waits until the server PID, started with -displayfd writing to
# NUMBER_FILE, takes clients; sets DISPLAY. False when it ends or never answers.
q_wait_display() {
  local n i
  for i in $(seq 1 $(($(q_limit 30) * 10))); do
    n=$(tr -dc 0-9 <"$1")
    if [[ -n $n ]] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
      export DISPLAY=":$n"
      return 0
    fi
    kill -0 "$2" 2>/dev/null || break
    sleep 0.1
  done
  return 1
}

# q_wait_window NAME [SECONDS]: prints the id of the first visible window whose name is NAME.
q_wait_window() {
  local name=$1 limit id i
  limit=$(q_limit "${2:-40}")
  for i in $(seq 1 $((limit * 10))); do
    id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n 1)
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  q_fail "no window named '$name' within ${limit}s"
}

# q_alive PID: true while the process runs.
q_alive() { kill -0 "$1" 2>/dev/null; }

# q_first_to_end A B SECONDS: waits for one of the two processes to end; sets Q_LOSER to the one
# that ended and Q_SURVIVOR to the other, both empty when both still run after the limit.
q_first_to_end() {
  local a=$1 b=$2 i
  Q_LOSER= Q_SURVIVOR=
  for i in $(seq 1 $(($(q_limit "$3") * 20))); do
    if ! q_alive "$a"; then
      Q_LOSER=$a Q_SURVIVOR=$b
      return 0
    elif ! q_alive "$b"; then
      Q_LOSER=$b Q_SURVIVOR=$a
      return 0
    fi
    sleep 0.05
  done
}

# q_expect_exit PID STATUS [SECONDS]: the process ends with that status within the limit.
q_expect_exit() {
  local status
  q_wait_exit "$1" "${3:-20}" >"$Q_TMP/status-$1"
  status=$(<"$Q_TMP/status-$1")
  [[ $status == "$2" ]] || q_fail "process $1 ended with status $status, expected $2"
}

# q_wait_exit PID [SECONDS]: waits for a background child and prints its exit status; fails
# when it is still running after the limit. Send its output to a file rather than reading it
# with $(...), whose subshell cannot wait for this shell's children.
q_wait_exit() {
  local pid=$1 limit i status=0
  limit=$(q_limit "${2:-20}")
  for i in $(seq 1 $((limit * 10))); do
    q_alive "$pid" || break
    sleep 0.1
  done
  q_alive "$pid" && q_fail "process $pid still running after ${limit}s"
  wait "$pid" || status=$?
  echo "$status"
}

# q_screenshot FILE: the whole root window as PNG.
q_screenshot() { import -window root "$1" || q_fail "screenshot failed"; }

# q_colors FILE: every distinct colour of the image as lines "r,g,b".
q_colors() {
  convert "$1" -depth 8 -format %c histogram:info:- |
    sed -n 's/.*(\s*\([0-9]*\),\s*\([0-9]*\),\s*\([0-9]*\).*/\1,\2,\3/p' | sort -u
}

# q_has_color FILE r,g,b: true when the image holds that colour.
q_has_color() { q_colors "$1" | grep -qx "$2"; }

# The frame and wall colours of the ten schemes, one "frame wall" pair a line.
Q_SCHEME_FRAME_WALL=(
  "192,192,192 192,192,192"
  "128,128,128 0,0,255"
  "144,136,96 144,136,96"
  "213,204,187 213,204,187"
  "144,176,168 144,176,168"
  "174,168,217 0,0,0"
  "85,128,151 85,128,151"
  "188,188,65 188,188,65"
  "136,192,184 136,192,184"
  "168,152,144 168,152,144"
)

# q_shows_maze FILE: true when the image holds the frame and wall colours of one scheme.
q_shows_maze() {
  local colors pair
  colors=$(q_colors "$1")
  for pair in "${Q_SCHEME_FRAME_WALL[@]}"; do
    if grep -qx "${pair% *}" <<<"$colors" && grep -qx "${pair#* }" <<<"$colors"; then
      return 0
    fi
  done
  return 1
}

# q_maze_extent FILE: the bounding box of the maze's frame colour in the image as "W H" (the
# scheme recognised as q_shows_maze does); "0 0" when the image shows no maze.
q_maze_extent() {
  local colors pair frame box
  colors=$(q_colors "$1")
  for pair in "${Q_SCHEME_FRAME_WALL[@]}"; do
    grep -qx "${pair% *}" <<<"$colors" && grep -qx "${pair#* }" <<<"$colors" || continue
    frame=${pair% *}
    box=$(convert "$1" -fill black +opaque "rgb($frame)" -fill white -opaque "rgb($frame)" \
      -format %@ info:)
    box=${box%%+*}
    echo "${box%x*} ${box#*x}"
    return 0
  done
  echo "0 0"
}

# q_wait_maze [SECONDS]: waits until a screenshot shows a maze; leaves it in $Q_TMP/maze.png.
q_wait_maze() {
  local limit i
  limit=$(q_limit "${1:-40}")
  for i in $(seq 1 $((limit * 2))); do
    q_screenshot "$Q_TMP/maze.png"
    q_shows_maze "$Q_TMP/maze.png" && return 0
    sleep 0.5
  done
  q_fail "no maze on screen within ${limit}s"
}

# q_start_xorg [WxH]: Xorg with the dummy driver on a free display, its screen WxH at most
# (4480x2520 unless given), its configuration in the test's folder, and -noreset so that the
# outputs set stay when the last client goes; sets DISPLAY. Exits as skipped (77) where that
# cannot run: it needs root and the dummy driver.
q_start_xorg() {
  if ((EUID != 0)) || ! command -v Xorg >/dev/null ||
    ! ls /usr/lib/xorg/modules/drivers/dummy_drv.so >/dev/null 2>&1; then
    echo "SKIP: Xorg with the dummy driver needs root and xserver-xorg-video-dummy"
    exit 77
  fi
  local conf=$Q_TMP/xorg.conf number_file=$Q_TMP/xorg-display
  cat >"$conf" <<'CONF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual @WIDTH@ @HEIGHT@
  EndSubSection
EndSection
CONF
  local size=${1:-4480x2520}
  sed -i "s/@WIDTH@/${size%x*}/; s/@HEIGHT@/${size#*x}/" "$conf"
  mkdir -p "$Q_TMP/xorg.conf.d"
  : >"$number_file"
  Xorg -config "$conf" -configdir "$Q_TMP/xorg.conf.d" -noreset -nolisten tcp \
    -logfile "$Q_TMP/xorg.log" -displayfd 3 3>"$number_file" >"$Q_TMP/xorg.out" 2>&1 &
  local pid=$!
  q_track "$pid"
  q_wait_display "$number_file" "$pid" || q_fail "could not start Xorg: $(tail -n 5 "$Q_TMP/xorg.log")"
}

# q_start_openbox: the openbox window manager on the test's display, once it has announced itself
# (patient: on a loaded machine that takes a while). A machine without openbox skips the test.
q_start_openbox() {
  command -v openbox >/dev/null || {
    echo "SKIP: openbox is not installed (scripts/bootstrap installs it)"
    exit 77
  }
  openbox --sm-disable >"$Q_TMP/openbox.log" 2>&1 &
  q_track $!
  local i
  for i in $(seq 1 $(($(q_limit 60) * 10))); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || q_fail "openbox did not start"
}

# q_twins_differ SHOOT A B NAME: with screenshots taken by the command SHOOT FILE, waits (within
# a minute) until the crops A and B (WxH+X+Y) of two equal monitors both show a maze that stands
# still over two screenshots (a pause: the maze is drawn), then fails when the two are the same
# picture. The pair is kept as $Q_TMP/NAME-a.png and NAME-b.png.
q_twins_differ() {
  local shoot=$1 a=$2 b=$3 name=$4 deadline=$((SECONDS + 60)) shot=$Q_TMP/$4.png still=
  local now_a=$Q_TMP/$4-a.png now_b=$Q_TMP/$4-b.png was_a=$Q_TMP/$4-was-a.png was_b=$Q_TMP/$4-was-b.png
  rm -f "$was_a" "$was_b"
  while ((SECONDS < deadline)); do
    "$shoot" "$shot"
    convert "$shot" -crop "$a" +repage "$now_a"
    convert "$shot" -crop "$b" +repage "$now_b"
    if q_shows_maze "$now_a" && q_shows_maze "$now_b" && [[ -f $was_a ]] &&
      q_same_picture "$now_a" "$was_a" && q_same_picture "$now_b" "$was_b"; then
      still=1
      break
    fi
    mv "$now_a" "$was_a"
    mv "$now_b" "$was_b"
    sleep 0.2
  done
  [[ -n $still ]] || q_fail "$name: no maze stood still on both monitors within 60s"
  q_same_picture "$now_a" "$now_b" &&
    q_fail "$name: both monitors show the same picture ($now_a, $now_b)"
  return 0
}

# q_same_picture FILE FILE: true when the two images have the same size and pixels.
q_same_picture() { [[ $(compare -metric AE "$1" "$2" null: 2>&1) == 0 ]]; }
