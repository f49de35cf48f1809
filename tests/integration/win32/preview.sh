# quorvel.scr /p HWND, started by a stand-in host as the system starts it: the saver's window
# becomes a child of the host's 152 x 112 preview area with exactly that size, input over it does
# not end it, and the host's WM_CLOSE ends it with status 0.
source "$QUORVEL_WINE_LIB"
: "${QUORVEL_PREVIEW_HOST:?set by CMake}"
qw_begin

go=$Q_TMP/go
out=$Q_TMP/host.out
wine "$QUORVEL_PREVIEW_HOST" "$(winepath -w "$QUORVEL_SCR")" "$(winepath -w "$go")" \
  >"$out" 2>>"$Q_TMP/wine.log" &
host=$!
q_track "$host"

for _ in $(seq 1 300); do
  grep -qs '^child ' "$out" && break
  q_alive "$host" || break
  sleep 0.1
done
child=$(tr -d '\r' <"$out" | sed -n 's/^child //p')
[[ $child == "152x112 parent 1" ]] || q_fail "the preview child: '$child', expected '152x112 parent 1'"

# The preview ignores input: a click and a key over the area leave it running.
area=$(tr -d '\r' <"$out" | sed -n 's/^area //p')
xdotool mousemove "${area%,*}" "${area#*,}" mousemove_relative 20 20 click 1 key a
sleep 1
grep -q '^exit' "$out" && q_fail "the preview ended on input: $(cat "$out")"
q_screenshot "$Q_TMP/preview.png"

touch "$go"
qw_wait_exit "$host" 30
result=$(tr -d '\r' <"$out" | sed -n 's/^exit //p')
[[ $result == 0 ]] || q_fail "the saver's exit after WM_CLOSE: '$result', expected 0"
[[ $QW_STATUS == 0 ]] || q_fail "the preview host reported a failure: $(cat "$out")"
