# A second full-screen start while the first runs ends at once, with status 0, and leaves the
# first running, whatever ran before it; a start that finds only a preview running is not
# stopped; the modes that set up no window end at once.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
q_settings_home
q_start_quorvel /s
first=$Q_PID
q_wait_window QuorvelSaver >/dev/null

"$QUORVEL" /s &
second=$!
q_track "$second"
q_expect_exit "$second" 0 3
q_expect_alive "$first" "when a second saver started"
[[ $(xdotool search --name '^QuorvelSaver$' | wc -l) == 1 ]] || q_fail "two saver windows"

xdotool key space
q_expect_exit "$first" 0

# Every instance counts for as long as it runs, not only the one that started first: a saver that
# started while the options dialog was open still stops a later start once the dialog has gone.
q_start_quorvel /c
dialog=$Q_PID
q_wait_window Options >/dev/null
q_start_quorvel /s
first=$Q_PID
q_wait_window QuorvelSaver >/dev/null
kill -TERM "$dialog"
q_expect_exit "$dialog" 143
"$QUORVEL" /s &
second=$!
q_track "$second"
q_expect_exit "$second" 0 3
q_expect_alive "$first" "when a second saver started after the dialog closed"
xdotool key space
q_expect_exit "$first" 0

# Only a running full-screen saver counts: a preview holds the lock but not the title.
q_parent_window 200 150
parent=$Q_PARENT
q_start_quorvel /p "$parent"
preview=$Q_PID
sleep 1
q_start_quorvel /s
q_wait_window QuorvelSaver >/dev/null
q_expect_alive "$Q_PID" "while only a preview ran"
xdotool key space
q_expect_exit "$Q_PID" 0
kill "$preview"
q_expect_exit "$preview" 143

# The modes that set up no window end at once with status 0: the password change (the screen
# locker owns the password on Linux) and a preview request that names no window.
for args in "/a 99" "/a" "/p" "/p x"; do
  q_start_quorvel $args
  q_expect_exit "$Q_PID" 0 3
done
