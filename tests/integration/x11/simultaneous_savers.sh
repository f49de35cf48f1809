# Two full-screen savers started at the same moment: exactly one runs, the other ends at once with
# status 0, and a key then leaves nothing on the screen. Q_PAIRS pairs, in Q_GROUPS groups that
# run side by side, each on a server and in a runtime folder of its own (a user's savers exclude
# each other through that folder and the display).
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

pairs=${Q_PAIRS:-100}
groups=${Q_GROUPS:-4}
q_settings_home

# saver_windows: the visible windows of the saver on this group's server.
saver_windows() { xdotool search --onlyvisible --class '^quorvel$' 2>/dev/null | grep -c .; }

# run_group N COUNT: COUNT pairs one after the other on this group's server; the group's first
# failure ends it with a line on stderr and status 1.
run_group() {
  local group=$1 count=$2 pair a b survivor loser i
  for ((pair = 1; pair <= count; ++pair)); do
    local what="group $group, pair $pair"
    "$QUORVEL" /s >>"$Q_TMP/group-$group.log" 2>&1 &
    a=$!
    "$QUORVEL" /s >>"$Q_TMP/group-$group.log" 2>&1 &
    b=$!
    q_first_to_end "$a" "$b" 5
    loser=$Q_LOSER survivor=$Q_SURVIVOR
    [[ -n $loser ]] || q_fail "$what: both savers still run after 5s"
    wait "$loser" || q_fail "$what: the saver that gave way ended with status $?"
    q_alive "$survivor" || q_fail "$what: neither saver runs"
    for i in $(seq 1 100); do
      (($(saver_windows) > 0)) && break
      sleep 0.05
    done
    [[ $(saver_windows) == 1 ]] || q_fail "$what: $(saver_windows) saver windows, expected 1"
    xdotool key space
    q_wait_exit "$survivor" 10 >"$Q_TMP/status-$group"
    [[ $(<"$Q_TMP/status-$group") == 0 ]] || q_fail "$what: the saver ended with $(<"$Q_TMP/status-$group")"
    for i in $(seq 1 100); do
      (($(saver_windows) == 0)) && break
      sleep 0.05
    done
    (($(saver_windows) == 0)) || q_fail "$what: a saver window still covers the screen after a key"
  done
}

displays=()
for ((g = 1; g <= groups; ++g)); do
  q_start_xvfb
  displays+=("$DISPLAY")
done
group_pids=()
for ((g = 1; g <= groups; ++g)); do
  runtime=$Q_TMP/runtime-$g
  mkdir -m 700 "$runtime"
  count=$(((pairs + groups - g) / groups))
  DISPLAY=${displays[g - 1]} XDG_RUNTIME_DIR=$runtime run_group "$g" "$count" &
  group_pids+=($!)
done
failed=0
for pid in "${group_pids[@]}"; do
  wait "$pid" || failed=1
done
((failed == 0)) || q_fail "a pair did not leave exactly one saver running"
