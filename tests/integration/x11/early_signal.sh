# SIGTERM at any moment of the start-up ends the saver within a second. Each series starts "/s"
# 40 times and sends the signal between 0 and 50 ms after the start, one try in each 1.25 ms step
# of that range at a random point of it. The second series stores a long settings file, which
# stretches the start-up between the window's creation and its first activation so that the
# signals land all over it. A signal that comes before the program has set up its handling ends
# it as the system's default does; any later one through the window's own close, after which the
# program dies by the signal all the same: every start ends by SIGTERM (status 143).
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
q_settings_home

# q_series NAME: the tries of one series; fails on the first start that outlives its signal. The
# starts come from Python rather than from this shell, whose children would run its exit trap on
# a signal that came before they had become the saver.
q_series() {
  python3 - "$QUORVEL" "$Q_TMP/quorvel.log" "$1" <<'TRIES' || exit 1
import random, signal, subprocess, sys, time

program, log, series = sys.argv[1:]
tries, span, limit = 40, 0.050, 1.0
step = span / tries
for i in range(tries):
    delay = i * step + random.random() * step
    with open(log, "w") as out:
        start = time.monotonic()
        saver = subprocess.Popen([program, "/s"], stdout=out, stderr=subprocess.STDOUT)
        time.sleep(max(0.0, start + delay - time.monotonic()))
        saver.send_signal(signal.SIGTERM)
        sent = time.monotonic() - start
        try:
            status = saver.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            saver.kill()
            saver.wait()
            sys.exit(f"FAIL: {series}, try {i}: still running a second after SIGTERM, "
                     f"sent {sent * 1000:.1f} ms after the start")
    if status != -signal.SIGTERM:
        with open(log) as f:
            sys.exit(f"FAIL: {series}, try {i}: ended with status {status}, not by SIGTERM: "
                     f"{f.read()[-300:]}")
print(f"--- {series}: {tries} starts ended by SIGTERM", file=sys.stderr)
TRIES
}

q_series "stored defaults"

{
  echo '[Settings]'
  for ((k = 0; k < 20000; ++k)); do echo "; line $k of a long comment"; done
  echo 'GenSpeed=3'
} >"$Q_INI"
q_series "a long settings file"

[[ -z $(xdotool search --name '^QuorvelSaver$' 2>/dev/null) ]] || q_fail "a saver window was left"
