# Quorvel as an xscreensaver hack: xscreensaver, running as an unprivileged user and told to
# activate, starts it and it draws a maze with the settings of its command line; deactivating
# ends it.
# Started by hand the same way (-window-id, or -root with XSCREENSAVER_WINDOW), it draws into
# the window it is given and, on SIGTERM and SIGINT, ends cleanly and then dies by the signal,
# as xscreensaver's own hacks do.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb -ac -screen 0 800x600x24

# The hack draws into the window it is given (the root window here, with nothing above it), ends
# cleanly on either signal, and accepts the arguments of xscreensaver's hacks it has no use for.
q_settings_home
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
for signal in TERM:143 INT:130; do
  q_start_quorvel -window-id "$root" -visual default -fps
  q_wait_maze
  [[ -z $(xdotool search --name '^QuorvelSaver$') ]] || q_fail "-window-id opened a window of its own"
  kill "-${signal%:*}" "$Q_PID"
  q_expect_exit "$Q_PID" "${signal#*:}"
done
# -root with XSCREENSAVER_WINDOW draws into that window, which keeps its own name.
q_parent_window 300 200
XSCREENSAVER_WINDOW=$Q_PARENT q_start_quorvel -root
sleep 1
q_expect_alive "$Q_PID" "with XSCREENSAVER_WINDOW"
[[ -z $(xdotool search --name '^QuorvelSaver$') ]] || q_fail "-root opened a window of its own"
[[ -n $(xdotool search --name '^QuorvelParent$') ]] || q_fail "the given window lost its name"
kill -TERM "$Q_PID"
q_expect_exit "$Q_PID" 143
kill "$Q_PARENT_PID"
wait "$Q_PARENT_PID" 2>/dev/null

# The real daemon. It launches no hack as root, so it runs as nobody, with a home of its own that
# holds its configuration, the saver's settings and a copy of the program it can execute.
home=$Q_TMP/home
mkdir -p "$home/.config/Quorvel"
cp "$QUORVEL" "$home/quorvel"
# Equal cell sizes make every maze's cells 20 pixels: proof that the hack's command line is
# used, and the settings file, which asks for 8, is not.
printf '[Settings]\nMinCellSize=8\nMaxCellSize=8\n' >"$home/.config/Quorvel/Quorvel.ini"
cat >"$home/.xscreensaver" <<CONFIG
mode: one
selected: 0
timeout: 0:30:00
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
programs: \\
  "Quorvel" $home/quorvel -root -min-cell-size 20 -max-cell-size 20 \\n\\

CONFIG
as_user=()
if [[ $(id -u) == 0 ]]; then
  chmod 711 "$Q_TMP"
  chown -R nobody "$home"
  as_user=(runuser -u nobody --)
fi
# The home given to xscreensaver holds a settings file the hack must not read.
"${as_user[@]}" env -u XDG_CONFIG_HOME HOME="$home" DISPLAY="$DISPLAY" xscreensaver -no-splash -verbose \
  >"$Q_TMP/xscreensaver.log" 2>&1 &
q_track $!

# The daemon answers commands once it has set itself up, which takes a while on a loaded machine.
activated=
for i in $(seq 1 300); do
  if xscreensaver-command -activate >>"$Q_TMP/command.log" 2>&1; then
    activated=1
    break
  fi
  sleep 0.2
done
if [[ -z $activated ]]; then
  tail -n 3 "$Q_TMP/command.log" >&2
  tail -n 20 "$Q_TMP/xscreensaver.log" >&2
  q_fail "xscreensaver did not take the command to activate"
fi

q_wait_cell_size "$Q_TMP/xscreensaver.png" 20 40
hack=$(pgrep -f "^$home/quorvel" | head -n 1)
[[ -n $hack ]] || q_fail "no Quorvel process under xscreensaver"

# The daemon may miss a command while it is busy blanking on a loaded machine: it is asked again
# each second until the hack has gone.
for i in $(seq 1 50); do
  ((i % 10 == 1)) && xscreensaver-command -deactivate >>"$Q_TMP/command.log" 2>&1
  q_alive "$hack" || break
  sleep 0.1
done
if q_alive "$hack"; then
  tail -n 5 "$Q_TMP/command.log" "$Q_TMP/xscreensaver.log" >&2
  q_fail "the hack still runs after xscreensaver deactivated"
fi
exit 0
