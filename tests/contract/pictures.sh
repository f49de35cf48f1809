source "$(dirname "${BASH_SOURCE[0]}")/../integration/x11/x11_lib.sh"

# What the contract reads in a picture of the saver's area: the scheme it shows, whether two
# pictures show the same maze, a solved maze, a maze that fits a size. Only colours are used.

# Frame, wall, passage and path colours of the ten schemes, one scheme a line.
P_SCHEMES=(
  "192,192,192 192,192,192 0,0,0 255,255,0"
  "128,128,128 0,0,255 0,0,128 0,255,255"
  "144,136,96 144,136,96 66,0,0 194,191,165"
  "213,204,187 213,204,187 162,141,104 255,255,168"
  "144,176,168 144,176,168 64,0,64 255,242,255"
  "174,168,217 0,0,0 90,78,177 255,255,255"
  "85,128,151 85,128,151 65,65,65 157,185,200"
  "188,188,65 188,188,65 0,64,29 224,224,160"
  "136,192,184 136,192,184 44,78,71 200,224,216"
  "168,152,144 168,152,144 64,40,64 216,208,200"
)

# p_scheme FILE: prints the scheme's line whose frame, wall and passage colours all appear.
p_scheme() {
  local colors s c
  colors=$(q_colors "$1")
  for s in "${P_SCHEMES[@]}"; do
    read -ra c <<<"$s"
    grep -qx "${c[0]}" <<<"$colors" && grep -qx "${c[1]}" <<<"$colors" &&
      grep -qx "${c[2]}" <<<"$colors" && { echo "$s"; return 0; }
  done
  return 1
}

# p_count FILE r,g,b: how many pixels of the picture have that colour.
p_count() {
  convert "$1" -alpha off -fill white -opaque "rgb($2)" -fill black +opaque white \
    -format '%[fx:round(mean*w*h)]' info:
}

p_differ() {
  [[ $(compare -metric AE "$1" "$2" null: 2>&1) != 0 ]]
}

p_same_scheme() {
  local a b
  a=$(p_scheme "$1") && b=$(p_scheme "$2") && [[ $a == "$b" ]]
}

# p_same_maze BEFORE AFTER: both show the same scheme, and next to nothing carved open in BEFORE (a
# passage pixel) is a wall again in AFTER, which a new maze's full grid would make it.
p_same_maze() {
  p_same_scheme "$1" "$2" || { echo "the scheme changed" >&2; return 1; }
  local c walled
  read -ra c <<<"$(p_scheme "$1")"
  walled=$(convert \( "$1" -alpha off -fill white -opaque "rgb(${c[2]})" -fill black +opaque white \) \
    \( "$2" -alpha off -fill white -opaque "rgb(${c[1]})" -fill black +opaque white \) \
    -compose multiply -composite -format '%[fx:round(mean*w*h)]' info:)
  echo "passages walled again: $walled" >&2
  # A new maze's grid walls up tens of thousands of pixels; a few hundred at most are the
  # pointer, which a compositor draws into its screenshots and a move leaves over another spot.
  ((walled < 600))
}

# p_start_marker FILE: the start marker's colour in the scheme the picture shows: green in the
# first scheme, the route's colour in the others.
p_start_marker() {
  local c
  read -ra c <<<"$(p_scheme "$1")"
  if [[ ${c[0]} == 192,192,192 ]]; then echo 0,255,0; else echo "${c[3]}"; fi
}

# p_solved FILE: the picture shows a maze with the route's colour on more than a marker's worth of
# pixels (the start marker has the route's colour in most schemes).
p_solved() {
  local c path
  read -ra c <<<"$(p_scheme "$1")" || return 1
  ((${#c[@]} == 4)) || return 1
  path=$(p_count "$1" "${c[3]}")
  ((path > 2000))
}

# p_fits FILE W H [CELL]: the picture is W x H, its maze's frame spans at least three quarters of
# it, and its cells are CELL pixels when that is given.
p_fits() {
  local size extent
  size=$(identify -format '%wx%h' "$1")
  [[ $size == "$2x$3" ]] || return 1
  extent=($(q_maze_extent "$1"))
  ((extent[0] * 4 >= $2 * 3 && extent[1] * 4 >= $3 * 3)) || return 1
  [[ -z ${4:-} || $(q_maze_cell_size "$1") == "$4" ]]
}

# c_wait_picture [SECONDS]: waits until the saver's window shows a maze (40 s at most), for the
# adapters whose saver is a process of their own ($Q_PID); the web adapter has its own.
c_wait_picture() {
  local end=$((SECONDS + ${1:-40}))
  while ((SECONDS < end)); do
    c_shot "$Q_TMP/wait.png"
    q_shows_maze "$Q_TMP/wait.png" && return 0
    q_alive "$Q_PID" || q_fail "the saver ended before it showed a maze"
    sleep 0.3
  done
  q_fail "no maze within ${1:-40}s"
}
