# SIGTERM at any moment of the start-up ends the saver within a second. Each series starts "/s"
# 40 times and sends the signal between 0 and 50 ms after the start, one try in each 1.25 ms step
# of that range at a random point of it. The second series stores a long settings file, which
# stretches the start-up between the window's creation and its first activation so that the
# signals land all over it. A signal that comes before the program has set up its handling ends
# it as the system's default does (status 143); any later one through the window's own close
# (status 0).
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
q_settings_home

tries=40
span_us=50000
step_us=$((span_us / tries))
limit_ns=1000000000

# q_series NAME: the tries of one series; fails on the first start that outlives its signal.
q_series() {
  local clean=0 by_signal=0 i delay_us delay start sent pid status
  for ((i = 0; i < tries; ++i)); do
    delay_us=$((i * step_us + RANDOM % step_us))
    delay=$(printf '0.%06d' "$delay_us")
    start=$(date +%s%N)
    "$QUORVEL" /s >"$Q_TMP/quorvel.log" 2>&1 &
    pid=$!
    q_track "$pid"
    sleep "$delay"
    kill -TERM "$pid" 2>/dev/null
    sent=$(date +%s%N)
    while q_alive "$pid" && (($(date +%s%N) - sent < limit_ns)); do
      sleep 0.01
    done
    if q_alive "$pid"; then
      kill -KILL "$pid"
      wait "$pid" 2>/dev/null
      q_fail "$1, try $i: still running a second after SIGTERM," \
        "sent $(((sent - start) / 1000000)) ms after the start"
    fi
    status=0
    wait "$pid" || status=$?
    case $status in
      0) ((++clean)) ;;
      143) ((++by_signal)) ;;
      *) q_fail "$1, try $i: ended with status $status: $(tail -n 3 "$Q_TMP/quorvel.log")" ;;
    esac
  done
  q_log "$1: $clean ended through the close, $by_signal by the signal's default action"
}

q_series "stored defaults"

{
  echo '[Settings]'
  for ((k = 0; k < 20000; ++k)); do echo "; line $k of a long comment"; done
  echo 'GenSpeed=3'
} >"$Q_INI"
q_series "a long settings file"

[[ -z $(xdotool search --name '^QuorvelSaver$' 2>/dev/null) ]] || q_fail "a saver window was left"
