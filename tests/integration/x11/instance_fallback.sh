# When the instance lock and the full-screen saver's lock cannot be made or trusted, the second
# full-screen start still finds the running saver by its window and ends at once: a missing
# runtime folder, a directory, a FIFO or another user's file at the lock paths, and (run as an
# unprivileged user) a folder it cannot write to.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb -ac -screen 0 1024x768x24
q_settings_home

# q_pair WHAT [COMMAND PREFIX...]: a saver, then a second start that must end while it runs.
q_pair() {
  local what=$1
  shift
  "$@" "$program" /s >"$Q_TMP/first.log" 2>&1 &
  local first=$!
  q_track "$first"
  local i
  for i in $(seq 1 400); do
    [[ -n $(xdotool search --onlyvisible --name '^QuorvelSaver$' 2>/dev/null) ]] && break
    if ! q_alive "$first"; then
      wait "$first"
      q_fail "$what: the first saver ended at once with status $?: $(cat "$Q_TMP/first.log")"
    fi
    sleep 0.1
  done
  [[ -n $(xdotool search --onlyvisible --name '^QuorvelSaver$' 2>/dev/null) ]] ||
    q_fail "$what: no saver window within 40s"
  "$@" "$program" /s >"$Q_TMP/second.log" 2>&1 &
  local second=$!
  q_track "$second"
  q_log "$what: the second start must end at once"
  q_expect_exit "$second" 0 3
  q_expect_alive "$first" "($what) when a second saver started"
  xdotool key space
  q_expect_exit "$first" 0
  # The next case's saver looks for this window: it must have gone from the server too.
  for i in $(seq 1 100); do
    [[ -z $(xdotool search --name '^QuorvelSaver$' 2>/dev/null) ]] && return 0
    sleep 0.1
  done
  q_fail "$what: the saver's window outlived it"
}

program=$QUORVEL
runtime=$Q_TMP/runtime
locks=("$runtime/quorvel-$(id -u).lock" "$runtime/quorvel-$(id -u)-saver-x11__${DISPLAY#:}.lock")

export XDG_RUNTIME_DIR=$Q_TMP/missing
q_pair "missing runtime folder"

export XDG_RUNTIME_DIR=$runtime
mkdir -p "$runtime"
mkdir "${locks[@]}"
q_pair "directory at the lock paths"
rmdir "${locks[@]}"

mkfifo "${locks[@]}"
q_pair "FIFO at the lock paths"
rm -f "${locks[@]}"

if [[ $(id -u) == 0 ]]; then
  touch "${locks[@]}"
  chown nobody "${locks[@]}"
  q_pair "another user's file at the lock paths"
  rm -f "${locks[@]}"

  # An unprivileged user whose runtime folder it may not write to. It needs a copy of the program
  # it can execute.
  chmod 711 "$Q_TMP"
  program=$Q_TMP/quorvel
  cp "$QUORVEL" "$program"
  chmod 755 "$program" "$runtime"
  q_pair "unwritable runtime folder" runuser -u nobody -- env XDG_RUNTIME_DIR="$runtime" \
    DISPLAY="$DISPLAY" HOME="$Q_TMP"
fi
