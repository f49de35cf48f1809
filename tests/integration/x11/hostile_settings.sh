# Settings paths that are not plain files: with a FIFO (which would block an open for reading)
# and with a link to /dev/zero (which never ends) at the INI path, the saver still starts on its
# defaults, says why on stderr, shows a maze and ends on a key.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
q_settings_home

for kind in fifo zero; do
  rm -f "$Q_INI"
  case $kind in
    fifo) mkfifo "$Q_INI" ;;
    zero) ln -s /dev/zero "$Q_INI" ;;
  esac
  q_log "settings path: $kind"
  q_start_quorvel /s
  q_wait_window QuorvelSaver >/dev/null
  q_wait_maze
  xdotool key shift
  q_expect_exit "$Q_PID" 0
  grep -q "not a regular file; using the default settings" "$Q_TMP/quorvel.log" ||
    q_fail "no line on stderr for the $kind: $(cat "$Q_TMP/quorvel.log")"
done
