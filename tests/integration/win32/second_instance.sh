# A second quorvel.scr /s while one runs full screen ends at once with status 0 and opens no
# window; the first one goes on until a key ends it.
source "$QUORVEL_WINE_LIB"
qw_begin

qw_start_saver /s
first=$QW_PID
q_wait_window QuorvelSaver 30 >/dev/null

qw_start_saver /s
qw_expect_exit "$QW_PID" 0 15 "the second saver"
count=$(xdotool search --onlyvisible --name '^QuorvelSaver$' | wc -l)
[[ $count == 1 ]] || q_fail "$count saver windows, expected 1"
qw_expect_running "$first" "the first saver after the second one ended"

xdotool key a
qw_expect_exit "$first" 0 15 "the first saver after a key"
