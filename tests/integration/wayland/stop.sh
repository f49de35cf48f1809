# quorvel --stop ends the full-screen saver whichever name of the compositor's socket each of them
# was given: its name in the runtime folder (wayland-N) or its absolute path.
source "$QUORVEL_LIB"
source "$QUORVEL_WAYLAND_LIB"

q_start_sway
relative=$Q_WAYLAND_DISPLAY
absolute=$Q_RUNTIME/$Q_WAYLAND_DISPLAY

# q_stop_saver SAVER_SOCKET STOP_SOCKET: a saver on one name of the socket, --stop on the other.
q_stop_saver() {
  Q_WAYLAND_DISPLAY=$1 q_start_quorvel /s
  local saver=$Q_PID
  q_wait_toplevels QuorvelSaver 2
  Q_WAYLAND_DISPLAY=$2 q_nobody "$QUORVEL" --stop || q_fail "--stop ended with status $?"
  q_alive "$saver" && q_fail "--stop on $2 left the saver started on $1 running"
  q_wait_exit "$saver" 1 >"$Q_TMP/saver-status"
  [[ $(<"$Q_TMP/saver-status") == @(0|143) ]] ||
    q_fail "the saver ended with status $(<"$Q_TMP/saver-status") on --stop"
  local i
  for i in $(seq 1 100); do
    [[ -z $(q_toplevels QuorvelSaver) ]] && return 0
    sleep 0.1
  done
  q_fail "a saver window still shows after --stop"
}

q_stop_saver "$relative" "$absolute"
q_stop_saver "$absolute" "$relative"
