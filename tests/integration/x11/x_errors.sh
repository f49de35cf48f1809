# X errors: the traps keep the errors of the requests expected to fail (case by case in the test
# program).
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
q_settings_home

"$QUORVEL_TEST_X_ERRORS" traps >"$Q_TMP/traps.log" 2>&1 ||
  q_fail "the traps' cases failed: $(<"$Q_TMP/traps.log")"
