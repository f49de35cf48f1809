# quorvel.scr /p HWND, started by a stand-in host as the system starts it: the saver's window
# becomes a child of the host's 152 x 112 preview area with exactly that size and input over it
# does not end it. QUORVEL_CASE names how the preview ends:
#   close      the host sends the saver's window WM_CLOSE: the saver ends with status 0
#   destroy    the host destroys its own window, the saver's with it: the saver ends with 0
#   no_parent  /p names no window: nothing to show the preview in, the saver ends with 0
#   desktop    /p names the desktop window, which a preview would cover whole with no input to end
#              it: the saver ends at once with 0, having covered nothing
#   resize     the host makes the area 240 x 180: the saver's window follows; then WM_CLOSE ends
#              it with 0
source "$QUORVEL_WINE_LIB"
: "${QUORVEL_PREVIEW_HOST:?set by CMake}" "${QUORVEL_CASE:?}"
qw_begin

if [[ $QUORVEL_CASE == no_parent ]]; then
  qw_start_saver /p 987654
  qw_expect_exit "$QW_PID" 0 20 "a preview into no window"
  exit 0
fi
if [[ $QUORVEL_CASE == desktop ]]; then
  desktop=$(wine "$QUORVEL_PREVIEW_HOST" --desktop 2>>"$Q_TMP/wine.log" | tr -d '\r')
  [[ $desktop =~ ^[0-9]+$ ]] || q_fail "no desktop window handle: '$desktop'"
  qw_start_saver /p "$desktop"
  qw_expect_exit "$QW_PID" 0 10 "a preview into the desktop window"
  if xdotool search --onlyvisible --name "^(Preview|QuorvelSaver)$" >/dev/null; then
    q_fail "the preview into the desktop window left a window on the screen"
  fi
  exit 0
fi

go=$Q_TMP/go
out=$Q_TMP/host.out
wine "$QUORVEL_PREVIEW_HOST" "$(winepath -w "$QUORVEL_SCR")" "$(winepath -w "$go")" \
  "$QUORVEL_CASE" >"$out" 2>>"$Q_TMP/wine.log" &
host=$!
q_track "$host"

for _ in $(seq 1 300); do
  grep -qs '^child ' "$out" && break
  q_alive "$host" || break
  sleep 0.1
done
child=$(tr -d '\r' <"$out" | sed -n 's/^child //p')
[[ $child == "152x112 parent 1" ]] || q_fail "the preview child: '$child', expected '152x112 parent 1'"

# The preview ignores input: a click, a wheel turn and a key over the area leave it running.
area=$(tr -d '\r' <"$out" | sed -n 's/^area //p')
xdotool mousemove "${area%,*}" "${area#*,}" mousemove_relative 20 20 click 1 click 4 click 6 key a
sleep 1
grep -q '^exit' "$out" && q_fail "the preview ended on input: $(cat "$out")"
qw_shot preview
# No window of the saver's own shows on the screen: it lives inside the host's area.
if xdotool search --onlyvisible --name '^(Preview|QuorvelSaver)$' >/dev/null; then
  q_fail "the preview shows a top-level window"
fi

touch "$go"
if [[ $QUORVEL_CASE == resize ]]; then
  for _ in $(seq 1 300); do
    grep -qs '^resized ' "$out" && break
    sleep 0.1
  done
  resized=$(tr -d '\r' <"$out" | sed -n 's/^resized //p')
  [[ $resized == 240x180 ]] || q_fail "the preview did not follow its parent: '$resized'"
  # Wine shows no picture in a child window of another process, so the screenshot is for a
  # person only; the new maze on the new size is the core's, tested on its own.
  qw_shot resized
  touch "$go.2"
fi
qw_wait_exit "$host" 30
result=$(tr -d '\r' <"$out" | sed -n 's/^exit //p')
[[ $result == 0 ]] || q_fail "the saver's exit after $QUORVEL_CASE: '$result', expected 0"
[[ $QW_STATUS == 0 ]] || q_fail "the preview host reported a failure: $(cat "$out")"
