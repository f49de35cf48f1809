# The X11 backend under the one backend host, case by case in the test program: the activation
# and the input in the order they came, a move that is no resize and a burst of sizes that is one,
# the picture on the window before a wait, the pointer over the full-screen and the windowed
# window, and a close after which nothing reaches the core.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
"$QUORVEL_TEST_X_BACKEND" >"$Q_TMP/cases.log" 2>&1 || q_fail "the cases failed: $(<"$Q_TMP/cases.log")"
