# The README's swayidle line, its timeouts shortened, as the user nobody under headless sway: the
# saver starts after its timeout; the locker's later timeout fires on time while the saver runs
# (a stand-in swaylock notes the moment, then runs the real one where there is one); a key then
# ends the saver (through resume and `quorvel --stop` when the lock took the key); an open
# `quorvel --window` survives all of it. `quorvel --stop` with no saver running ends at once
# with status 0.
source "$QUORVEL_LIB"
source "$QUORVEL_WAYLAND_LIB"

# The saver's start must not count as activity: then the locker would come a whole saver_delay
# late. That margin is what a loaded machine may take to start swayidle and the programs.
saver_delay=5
locker_delay=10
readme=${QUORVEL_README:?set by CMake}
line=$(sed -n 's/^ *exec \(swayidle .*\)$/\1/p' "$readme" | head -n 1)
[[ -n $line ]] || q_fail "no swayidle line in $readme"
[[ $line != *" -w "* ]] || q_fail "the README's swayidle line waits for its commands: $line"
recipe=${line/timeout 300 /timeout $saver_delay }
recipe=${recipe/timeout 600 /timeout $locker_delay }
[[ $recipe == *"timeout $saver_delay 'quorvel /s'"* && $recipe == *"timeout $locker_delay "* ]] ||
  q_fail "the README's swayidle line no longer has the saver at 300 s and the locker at 600 s: $line"
q_log "swayidle line: $recipe"

q_start_sway
bin=$(dirname "$QUORVEL")
real_swaylock=$(command -v swaylock || true)
cat >"$bin/swaylock" <<STUB
#!/bin/sh
date +%s.%N >"$Q_SHOTS/locker-started"
[ -n "$real_swaylock" ] && exec "$real_swaylock" "\$@"
exit 0
STUB
chmod 755 "$bin/swaylock"
PATH=$bin:$PATH

# saver_pid: the process that shows the full-screen saver, or nothing.
saver_pid() {
  q_nobody swaymsg -t get_tree |
    jq -r 'first(.. | objects | select(.name? == "QuorvelSaver" and .pid? != null) | .pid) // empty'
}

q_start_quorvel --stop
q_expect_exit "$Q_PID" 0 3

q_start_quorvel --window
window=$Q_PID
q_wait_toplevels Quorvel 1

start=$(date +%s.%N)
q_nobody_bg sh -c "exec $recipe" >"$Q_TMP/swayidle.log" 2>&1
q_track $!
for i in $(seq 1 $(($(q_limit 40) * 10))); do
  saver=$(saver_pid)
  [[ -n $saver ]] && break
  sleep 0.1
done
[[ -n $saver ]] || q_fail "no saver within $(q_limit 40)s of the idle line's start"
shown=$(date +%s.%N)
awk -v a="$start" -v b="$shown" -v d="$saver_delay" 'BEGIN { exit !(b - a >= d - 0.5 && b - a < 2 * d) }' ||
  q_fail "the saver started $(awk -v a="$start" -v b="$shown" 'BEGIN { print b - a }')s after the idle line, expected about ${saver_delay}s"

for i in $(seq 1 $(($(q_limit 40) * 10))); do
  [[ -s $Q_SHOTS/locker-started ]] && break
  sleep 0.1
done
[[ -s $Q_SHOTS/locker-started ]] || q_fail "the locker's timeout did not fire while the saver ran"
locked=$(<"$Q_SHOTS/locker-started")
awk -v a="$start" -v b="$locked" -v d="$locker_delay" -v s="$saver_delay" \
  'BEGIN { exit !(b - a >= d - 0.5 && b - a < d + s - 0.5) }' ||
  q_fail "the locker started $(awk -v a="$start" -v b="$locked" 'BEGIN { print b - a }')s after the idle line, expected ${locker_delay}s"
q_alive "$saver" || q_fail "the saver ended before any input"

q_nobody wtype -k Shift_L
for i in $(seq 1 100); do
  kill -0 "$saver" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$saver" 2>/dev/null && q_fail "the saver still runs 10s after a key"
q_expect_alive "$window" "(the windowed one) when the saver was stopped"
[[ $(q_toplevels Quorvel | grep -c .) == 1 ]] || q_fail "the windowed saver's window has gone"
