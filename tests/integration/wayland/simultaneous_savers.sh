# Two full-screen savers started at the same moment: exactly one runs (its leader and the part of
# the second output), the other ends at once with status 0, and a key then leaves nothing on
# either output. Q_PAIRS pairs, one after the other.
source "$QUORVEL_LIB"
source "$QUORVEL_WAYLAND_LIB"

pairs=${Q_PAIRS:-100}
q_start_sway

# saver_processes: the processes that show windows titled as the full-screen saver, one a line.
saver_processes() {
  q_nobody swaymsg -t get_tree |
    jq '[.. | objects | select(.name? == "QuorvelSaver" and .pid? != null) | .pid] | unique[]'
}

for ((pair = 1; pair <= pairs; ++pair)); do
  what="pair $pair"
  q_nobody_bg "$QUORVEL" /s >>"$Q_TMP/quorvel.log" 2>&1
  a=$!
  q_nobody_bg "$QUORVEL" /s >>"$Q_TMP/quorvel.log" 2>&1
  b=$!
  q_track "$a"
  q_track "$b"
  q_first_to_end "$a" "$b" 5
  loser=$Q_LOSER survivor=$Q_SURVIVOR
  [[ -n $loser ]] || q_fail "$what: both savers still run after 5s"
  wait "$loser" || q_fail "$what: the saver that gave way ended with status $?"
  q_expect_alive "$survivor" "($what): neither saver runs"
  q_wait_toplevels QuorvelSaver 2 10
  for pid in $(saver_processes); do
    [[ $pid == "$survivor" || $(ps -o ppid= -p "$pid" | tr -d ' ') == "$survivor" ]] ||
      q_fail "$what: process $pid shows the saver, neither the survivor $survivor nor its part"
  done
  q_nobody wtype -k Shift_L
  q_expect_exit "$survivor" 0 10
  for i in $(seq 1 100); do
    [[ -z $(q_toplevels QuorvelSaver) ]] && break
    sleep 0.05
  done
  [[ -z $(q_toplevels QuorvelSaver) ]] || q_fail "$what: a saver window still shows after a key"
done
