# What the X11 and Wayland adapters share: the INI file, the lock plants, the settings print.

# c_store KEY TEXT: stores one value in the INI file for the next start.
c_store() {
  [[ -s $Q_INI ]] || printf '[Settings]\n' >"$Q_INI"
  sed -i "/^$1=/d" "$Q_INI"
  printf '%s=%s\n' "$1" "$2" >>"$Q_INI"
  chmod 644 "$Q_INI"
}

# c_hold FILE: a process of this test holding FILE the ways a saver holds its locks (flock and a
# record lock), until the test ends.
c_hold() {
  local said=$Q_TMP/hold-$RANDOM
  python3 - "$1" >"$said" <<'PY' &
import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)
for lock in (lambda: fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB),
             lambda: fcntl.lockf(fd, fcntl.LOCK_SH | fcntl.LOCK_NB)):
    try:
        lock()
    except OSError:
        pass
print("held", flush=True)
time.sleep(3600)
PY
  local pid=$! i
  q_track "$pid"
  # Held once it says so; a saver started before then would find the file free.
  for i in $(seq 1 $(($(q_limit 30) * 10))); do
    grep -qx held "$said" && return 0
    q_alive "$pid" || break
    sleep 0.1
  done
  q_fail "the process to hold $1 did not get to hold it"
}

# c_plant_lock KIND PATH: another user's held file, a FIFO, a link to a held file of the saver's
# user, or a directory (held too) at PATH.
c_plant_lock() {
  case $1 in
    foreign)
      : >"$2"
      chown "$C_OTHER_USER" "$2"
      chmod 666 "$2"
      c_hold "$2"
      ;;
    fifo) mkfifo -m 600 "$2" && chown "$C_SAVER_USER" "$2" ;;
    symlink)
      : >"$2.held"
      chown "$C_SAVER_USER" "$2.held"
      chmod 600 "$2.held"
      c_hold "$2.held"
      ln -s "$(basename "$2").held" "$2"
      ;;
    directory)
      mkdir -m 700 "$2" && chown "$C_SAVER_USER" "$2"
      c_hold "$2"
      ;;
  esac
}
