# The about box's etched separator under Wine, at the resolution QUORVEL_DPI names: one grey pen
# width (RGB 128, 128, 128) from (90, 2445) to (5654, 2445) twips, and right below it and one
# pixel further right two widths of white from (105, 2460) to the same end, each pen as wide as
# its pixels at 96 dots per inch scaled to the resolution. At 96 that is the grey row 163 from
# column 6 and the white rows 164 and 165 from column 7, both to column 376.
source "$QUORVEL_WINE_LIB"
: "${QUORVEL_DPI:?}"
dpi=$QUORVEL_DPI

# twips TWIPS: to pixels at the resolution, to the nearest pixel and a half to the even one.
px() { awk -v t="$1" -v d="$dpi" 'BEGIN { v = t * d / 1440; f = int(v); r = v - f;
  if (r > 0.5 || (r == 0.5 && f % 2 == 1)) ++f; print f }'; }

qw_begin
desktop='HKCU\Control Panel\Desktop'
# The prefix is shared: the resolution goes back to Wine's own default (96) whatever happens.
restore_dpi() {
  wine reg delete "$desktop" /v LogPixels /f >/dev/null 2>&1
  qw_cleanup
}
trap restore_dpi EXIT
if [[ $dpi != 96 ]]; then
  wine reg add "$desktop" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
    q_fail "could not set the resolution to $dpi"
  wineserver -w
fi

qw_start_saver /c
options=$(q_wait_window Options 30) || exit 1
qw_wait_settled "$options"
eval "$(xdotool getwindowgeometry --shell "$options")"
# Wine draws the frames itself: equal borders left, right and below, the caption above.
client_w=$(px 4575)
client_h=$(px 4125)
border=$(((WIDTH - client_w) / 2))
xdotool mousemove $((X + border + $(px 2887))) $((Y + HEIGHT - client_h - border + $(px 3667))) click 1
about=$(q_wait_window 'About Quorvel Saver' 15) || exit 1
qw_wait_settled "$about"
qw_shot "about-$dpi"
eval "$(xdotool getwindowgeometry --shell "$about")"
client_w=$(px 5775)
client_h=$(px 5475)
border=$(((WIDTH - client_w) / 2))
origin_x=$((X + border))
origin_y=$((Y + HEIGHT - client_h - border))
convert "$Q_TMP/about-$dpi.png" -crop "${client_w}x${client_h}+${origin_x}+${origin_y}" +repage \
  "$Q_TMP/client.png"

# row_runs Y: the runs of one colour along the client area's row Y, as "first-last r,g,b".
row_runs() {
  convert "$Q_TMP/client.png" -crop "${client_w}x1+0+$1" +repage -depth 8 txt:- | awk '
    /^#/ { next }
    { split($1, xy, /[,:]/); x = xy[1] + 0
      match($0, /\([^)]*\)/); c = substr($0, RSTART + 1, RLENGTH - 2); gsub(/ /, "", c)
      split(c, v, ","); c = v[1] "," v[2] "," v[3]
      if (c != last) { if (last != "") print first "-" x - 1 " " last; first = x; last = c } }
    END { print first "-" x " " last }'
}

# expect_run Y FIRST LAST COLOUR WHAT: row Y holds COLOUR exactly from FIRST to LAST.
expect_run() {
  row_runs "$1" | grep -qx "$2-$3 $4" ||
    q_fail "$5: row $1 at $dpi DPI is $(row_runs "$1" | tr '\n' ' '), expected $2-$3 $4"
}

grey_top=$(px 2445)
white_top=$(px 2460)
white_bottom=$(px 2490)
grey_first=$(px 90)
white_first=$(px 105)
last=$(($(px 5654) - 1))
for ((y = grey_top; y < white_top; ++y)); do
  expect_run "$y" "$grey_first" "$last" 128,128,128 "the grey line"
done
for ((y = white_top; y < white_bottom; ++y)); do
  expect_run "$y" "$white_first" "$last" 255,255,255 "the white line"
done
# Nothing of either line above or below the separator.
for y in $((grey_top - 1)) "$white_bottom"; do
  row_runs "$y" | grep -Eq ' (128,128,128|255,255,255)$' && q_fail "row $y at $dpi DPI: $(row_runs "$y")"
done
xdotool key Escape
qw_wait_gone 'About Quorvel Saver'
qw_wait_settled "$options"
xdotool key Escape
qw_expect_exit "$QW_PID" 0 15 "Escape after the about box"
