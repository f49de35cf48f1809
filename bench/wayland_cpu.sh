#!/usr/bin/env bash
# The Wayland saver's CPU share and the compositor's while it runs, under a private headless sway
# with the integration tests' two outputs (1024 x 768 and 800 x 600, pixman renderer), with the
# default settings or those QUORVEL_SETTINGS holds (lines of the settings file).
#
#   bench/wayland_cpu.sh BUILD_DIR [SECONDS] [SPUN_BUILD_DIR]
#
# SECONDS defaults to 60. With SPUN_BUILD_DIR (a build configured with -DQUORVEL_SPUN_PACE=ON) its
# saver is measured after the first, on the same compositor. CPU is user plus system time over
# the wall time, in per cent of one core. QUORVEL_VIRTUAL_POINTER names the tests' pointer helper
# when BUILD_DIR has no tests; QUORVEL_OUTPUT (e.g. 3840x2160) gives the first output that size.
set -u
build=${1:?usage: wayland_cpu.sh BUILD_DIR [SECONDS] [SPUN_BUILD_DIR]}
seconds=${2:-60}
spun=${3:-}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export QUORVEL_VIRTUAL_POINTER=${QUORVEL_VIRTUAL_POINTER:-$build/tests/integration/wayland/quorvel_virtual_pointer}
source "$root/tests/integration/lib.sh"
source "$root/tests/integration/wayland/wayland_lib.sh"
if [[ -n ${QUORVEL_OUTPUT:-} ]]; then
  Q_OUT1_W=${QUORVEL_OUTPUT%x*} Q_OUT1_H=${QUORVEL_OUTPUT#*x}
fi

ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
# saver_ticks LEADER: the ticks of the saver's leader and of its parts (one per further output).
saver_ticks() {
  local total=0 pid
  for pid in "$1" $(pgrep -P "$1"); do total=$((total + $(ticks "$pid"))); done
  echo "$total"
}
hz=$(getconf CLK_TCK)

# measure NAME SAVER: one row of the table.
measure() {
  # A copy nobody can run, wherever the build tree lies (see q_programs_for_nobody).
  cp "$2" "$Q_TMP/bin/quorvel"
  q_start_quorvel /s
  sleep 2
  local s0 c0 w0 s1 c1 w1
  s0=$(saver_ticks "$Q_PID") c0=$(ticks "$Q_SWAY_PID") w0=$(date +%s%N)
  sleep "$seconds"
  s1=$(saver_ticks "$Q_PID") c1=$(ticks "$Q_SWAY_PID") w1=$(date +%s%N)
  q_expect_alive "$Q_PID" "during the measurement"
  kill "$Q_PID"
  wait "$Q_PID" 2>/dev/null
  awk -v n="$1" -v s="$((s1 - s0))" -v c="$((c1 - c0))" -v hz="$hz" -v w="$((w1 - w0))" \
    'BEGIN { k = 100 / hz / (w / 1e9)
             printf "| %s | %.2f %% | %.2f %% | %.2f %% |\n", n, s * k, c * k, (s + c) * k }'
}

QUORVEL=$build/platform/linux/quorvel
q_start_sway
QUORVEL=$Q_TMP/bin/quorvel
printf '[Settings]\n%s\n' "${QUORVEL_SETTINGS:-}" >"$Q_INI"
chown "$Q_NOBODY" "$Q_INI"
echo "| saver | saver CPU | sway CPU | together |"
echo "|---|---|---|---|"
measure quorvel "$build/platform/linux/quorvel"
[[ -n $spun ]] && measure "quorvel, counted loop spun" "$spun/platform/linux/quorvel"
exit 0
