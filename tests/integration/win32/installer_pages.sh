# The installer's own pages under Wine, in a prefix of its own (it installs): the welcome page
# and, once it has installed, the finish page show the build's picture of the maze pixel for
# pixel at its own size, neither stretched nor NSIS's stock picture; the pages between show none.
source "$QUORVEL_WINE_LIB"
: "${QUORVEL_INSTALLER:?set by CMake}" "${QUORVEL_VERSION:?set by CMake}"
: "${QUORVEL_INSTALLER_BITMAP:?set by CMake}"

qw_fresh_prefix
qw_begin

# The picture's light frame; its top row is the only long run of that colour on the screen.
frame_hex='#A0A0FF'
width=164
height=314
convert "$QUORVEL_INSTALLER_BITMAP" "PNG24:$Q_TMP/expected.png" || q_fail "cannot read the bitmap"
[[ $(identify -format %wx%h "$Q_TMP/expected.png") == ${width}x$height ]] ||
  q_fail "the bitmap is $(identify -format %wx%h "$Q_TMP/expected.png"), not ${width}x$height"

# picture_at FILE: prints "X Y", the top left corner of the picture's frame in the screenshot:
# the first row holding more of the frame's colour than the window's small icon can. False when
# there is none.
picture_at() {
  convert "$1" -depth 8 txt:- | awk -v hex="$frame_hex" -v least=$((width / 2)) '
    index($0, hex) {
      split($1, at, /[,:]/)
      if (!(at[2] in count) || at[1] < left[at[2]]) left[at[2]] = at[1]
      count[at[2]]++
    }
    END {
      for (y = 0; y < 4096; ++y) if (count[y] >= least) { print left[y], y; exit 0 }
      exit 1
    }'
}

# expect_picture NAME FILE: the screenshot shows the bitmap whole and unscaled.
expect_picture() {
  local at differing
  at=$(picture_at "$2") || q_fail "the $1 page shows no picture of the maze"
  convert "$2" -crop "${width}x$height+${at% *}+${at#* }" +repage "PNG24:$Q_TMP/$1-picture.png"
  differing=$(compare -metric AE "$Q_TMP/$1-picture.png" "$Q_TMP/expected.png" null: 2>&1)
  [[ $differing == 0 ]] ||
    q_fail "the $1 page's picture at ${at/ /,} differs from the bitmap in $differing pixels"
  # Nothing of the frame's colour beyond it: the picture is not stretched wider.
  at=$(convert "$2" -crop "8x$height+$((${at% *} + width))+${at#* }" +repage -depth 8 txt:- |
    grep -c "$frame_hex")
  ((at == 0)) || q_fail "the $1 page's picture runs on past $width pixels"
}

# wait_for_page NAME SECONDS: waits until the screen shows the picture (or, for NAME "none", no
# longer shows it); leaves the screenshot in $Q_TMP/NAME.png.
wait_for_page() {
  local name=$1 limit=$2 i
  for i in $(seq 1 $((limit * 2))); do
    q_screenshot "$Q_TMP/$name.png"
    if [[ $name == none ]]; then
      picture_at "$Q_TMP/$name.png" >/dev/null || return 0
    else
      picture_at "$Q_TMP/$name.png" >/dev/null && return 0
    fi
    sleep 0.5
  done
  q_fail "the $name page did not come within ${limit}s"
}

wine "$QUORVEL_INSTALLER" >>"$Q_TMP/wine.log" 2>&1 &
q_track $!
q_wait_window "Quorvel $QUORVEL_VERSION Setup" 60 >/dev/null
wait_for_page welcome 30
# The page may still be drawing its text: a second look once it has settled.
sleep 1
q_screenshot "$Q_TMP/welcome.png"
expect_picture welcome "$Q_TMP/welcome.png"

# Next to the components, which show no picture; Next twice more installs.
xdotool key Return
wait_for_page none 30
xdotool key Return
sleep 1
xdotool key Return
wait_for_page finish 120
sleep 1
q_screenshot "$Q_TMP/finish.png"
expect_picture finish "$Q_TMP/finish.png"
[[ -n ${QUORVEL_SHOTS:-} ]] && cp "$Q_TMP/welcome.png" "$Q_TMP/finish.png" "$QUORVEL_SHOTS/"
exit 0
