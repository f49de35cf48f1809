# Two quorvel.scr /s started at the same moment: exactly one runs, the other ends at once with
# status 0, and a key then leaves no saver window on the screen. Q_PAIRS pairs, one after the
# other: the saver's single-instance rule spans the Wine prefix's session.
source "$QUORVEL_WINE_LIB"
qw_begin
# One Wine session for all the pairs: without it, a pair that starts while Wine shuts its session
# down after the last pair's saver has gone may meet a Wine that is going away. The test's end
# stops the server (qw_cleanup).
wineserver -p

pairs=${Q_PAIRS:-100}
saver_windows() { xdotool search --onlyvisible --name '^QuorvelSaver$' 2>/dev/null | grep -c .; }

for ((pair = 1; pair <= pairs; ++pair)); do
  what="pair $pair"
  qw_start_saver /s
  a=$QW_PID
  qw_start_saver /s
  b=$QW_PID
  q_first_to_end "$a" "$b" 15
  loser=$Q_LOSER survivor=$Q_SURVIVOR
  [[ -n $loser ]] || q_fail "$what: both savers still run after 15s ($(saver_windows) windows)"
  qw_expect_exit "$loser" 0 5 "$what: the saver that gave way"
  qw_expect_running "$survivor" "$what"
  for i in $(seq 1 200); do
    (($(saver_windows) > 0)) && break
    sleep 0.05
  done
  count=$(saver_windows)
  [[ $count == 1 ]] || q_fail "$what: $count saver windows, expected 1"
  xdotool key a
  qw_expect_exit "$survivor" 0 15 "$what: the saver after a key"
  for i in $(seq 1 100); do
    (($(saver_windows) == 0)) && break
    sleep 0.05
  done
  (($(saver_windows) == 0)) || q_fail "$what: a saver window still covers the screen after a key"
done
