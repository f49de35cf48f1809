# Settings paths that are not plain files: with a FIFO (which would block an open for reading)
# and with a link to /dev/zero (which never ends) at the INI path, the saver still starts on its
# defaults, says why on stderr, shows a maze and ends on a key. The line names the path with its
# control bytes shown as '?'.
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

# A settings path with control bytes in it (a line break and an escape in XDG_CONFIG_HOME) is
# named on one line, each such byte shown as '?', as the option errors show them.
config=$Q_TMP/line$'\n'break$'\e'[2J
mkdir -p "$config/Quorvel"
mkfifo "$config/Quorvel/Quorvel.ini"
XDG_CONFIG_HOME=$config "$QUORVEL" --print-settings >/dev/null 2>"$Q_TMP/path.err" ||
  q_fail "--print-settings: status $?"
(($(wc -l <"$Q_TMP/path.err") == 1)) || q_fail "the path line was split: $(cat -A "$Q_TMP/path.err")"
grep -qF "quorvel: settings file $Q_TMP/line?break?[2J/Quorvel/Quorvel.ini: not a regular file" \
  "$Q_TMP/path.err" || q_fail "the path is not shown escaped: $(cat -A "$Q_TMP/path.err")"
