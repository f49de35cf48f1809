# A Linux saver built with one window system only: `reduced_build.sh x11 BUILD` for a build
# configured with -DQUORVEL_WAYLAND=OFF, `reduced_build.sh wayland BUILD` for -DQUORVEL_X11=OFF.
# scripts/test runs it (no CTest test: it looks at a build other than the one being tested).
# - The program and the idle watcher's module link none of the other system's libraries, not even
#   through another library (the GTK dialog module may: GTK links them).
# - None of the other system's integration tests is registered in the build.
# - A run that needs the other system ends at once with one line and status 1.
# - On its own system the full-screen saver draws a maze and ends on a key: X11 on a private
#   Xvfb, Wayland on a private headless sway (skipped, status 77, where sway is missing).
# The build is configured with the tests (their list is looked at) and needs only the targets
# quorvel and, for Wayland, quorvel_virtual_pointer built. Each run takes about a second on two
# cores; the two builds scripts/test makes for it take about 50 s together there.
set -u
system=${1:?usage: reduced_build.sh x11|wayland BUILD}
build=${2:?usage: reduced_build.sh x11|wayland BUILD}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
QUORVEL_LIB=$here/lib.sh
source "$QUORVEL_LIB"
QUORVEL=$build/platform/linux/quorvel
[[ -x $QUORVEL ]] || q_fail "no program at $QUORVEL"

case $system in
  x11)
    other=Wayland
    other_libraries='libwayland|libxkbcommon'
    other_tests='^(wayland_|contract_wayland)'
    own_test=x11_saver_ends_on_key
    refused=("--backend=wayland /s")
    ;;
  wayland)
    other=X11
    other_libraries='libX11|libXext|libXinerama|libXrandr|libXss|libxcb'
    other_tests='^(x11_|contract_x11|contract_win32|installed_tree|debian_package)'
    own_test=wayland_saver_ends_on_key
    refused=("--backend=x11 /s" "-root" "-window-id 0x200001")
    ;;
  *) q_fail "unknown window system '$system'" ;;
esac

q_log "what the $system-only program links"
for file in "$QUORVEL" "$build/platform/linux/quorvel-idle.so"; do
  linked=$(ldd "$file") || q_fail "ldd $file failed"
  ! grep -E "$other_libraries" <<<"$linked" ||
    q_fail "$(basename "$file") links the $other libraries above"
done

q_log "the tests registered"
registered=$(ctest --test-dir "$build" -N 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: //p')
grep -qx "$own_test" <<<"$registered" || q_fail "$own_test is not registered"
! grep -E "$other_tests" <<<"$registered" || q_fail "the $other tests above are registered"

q_log "runs that need $other"
for arguments in "${refused[@]}"; do
  # shellcheck disable=SC2086 # the arguments are split on purpose
  env -u XSCREENSAVER_WINDOW "$QUORVEL" $arguments >"$Q_TMP/refused.out" 2>"$Q_TMP/refused.err"
  status=$?
  [[ $status == 1 ]] || q_fail "quorvel $arguments ended with status $status, expected 1"
  [[ $(wc -l <"$Q_TMP/refused.err") == 1 && $(<"$Q_TMP/refused.err") == *"$other backend"* ]] ||
    q_fail "quorvel $arguments did not say in one line that $other is missing: $(<"$Q_TMP/refused.err")"
done

q_log "the saver on $system"
if [[ $system == x11 ]]; then
  source "$here/x11/x11_lib.sh"
  q_start_xvfb
  q_settings_home
  q_start_quorvel /s
  q_wait_window QuorvelSaver >/dev/null
  q_wait_maze
  q_expect_alive "$Q_PID" "before any input"
  xdotool key shift
else
  QUORVEL_VIRTUAL_POINTER=$build/tests/integration/wayland/quorvel_virtual_pointer
  [[ -x $QUORVEL_VIRTUAL_POINTER ]] || q_fail "no pointer helper at $QUORVEL_VIRTUAL_POINTER"
  source "$here/wayland/wayland_lib.sh"
  q_start_sway
  q_start_quorvel /s
  q_wait_toplevels QuorvelSaver 2
  q_wait_maze_on HEADLESS-1
  q_expect_alive "$Q_PID" "before any input"
  q_nobody wtype -k Shift_L
fi
q_expect_exit "$Q_PID" 0
