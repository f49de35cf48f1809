# The system's screen-saver password services, as quorvel.scr loads them. Wine reports the NT
# family, which needs no check; it is told to report the older family for quorvel.scr, so the
# saver asks VerifyScreenSavePwd. QUORVEL_CASE names the case:
#   verify   a stand-in password.cpl beside the saver: a verdict of 0, or of 0x10000 (low 16 bits
#            zero), keeps the saver running after a key or a wheel turn, each checked; 1 lets a
#            wheel turn end it with status 0
#   missing  no password.cpl anywhere: the key ends the saver with status 0
#   change   a stand-in mpr.dll: /a passes "SCRSAVE", the handle and two zeros to
#            PwdChangePasswordA, the handle sign-extended to the native width
source "$QUORVEL_WINE_LIB"
: "${QUORVEL_CASE:?}" "${QUORVEL_FAKE_PASSWORD_CPL:?}" "${QUORVEL_FAKE_MPR:?}"
qw_begin

app=$Q_TMP/app
mkdir -p "$app"
cp "$QUORVEL_SCR" "$app/quorvel.scr"
calls=$Q_TMP/calls.txt
verdict=$Q_TMP/verdict.txt
: >"$calls"
QUORVEL_CALLS_FILE=$(winepath -w "$calls")
QUORVEL_VERDICT_FILE=$(winepath -w "$verdict")
export QUORVEL_CALLS_FILE QUORVEL_VERDICT_FILE

start() {
  wine "$app/quorvel.scr" "$@" >>"$Q_TMP/wine.log" 2>&1 &
  QW_PID=$!
  q_track "$QW_PID"
}

case $QUORVEL_CASE in
  verify | missing)
    wine reg add 'HKCU\Software\Wine\AppDefaults\quorvel.scr' /v Version /t REG_SZ /d win98 /f \
      >/dev/null 2>&1 || q_fail "could not set the Windows version for quorvel.scr"
    [[ $QUORVEL_CASE == verify ]] && cp "$QUORVEL_FAKE_PASSWORD_CPL" "$app/password.cpl"
    start /s
    q_wait_window QuorvelSaver 30 >/dev/null
    # The maze being drawn shows the saver activated and reading input: a key sent before that
    # may reach no window of the saver's.
    q_wait_maze 30
    if [[ $QUORVEL_CASE == verify ]]; then
      for refused in 0 0x10000; do
        echo "$refused" >"$verdict"
        for input in "key a" "click 4"; do
          before=$(wc -l <"$calls")
          # shellcheck disable=SC2086
          xdotool $input
          for i in $(seq 1 $(($(q_limit 30) * 10))); do
            (($(wc -l <"$calls") > before)) && break
            sleep 0.1
          done
          (($(wc -l <"$calls") > before)) ||
            q_fail "no password check on '$input' for the verdict $refused"
          # The refusal reaches the saver as the check returns: a saver that ended on it has
          # done so a moment later.
          sleep 1
          qw_expect_running "$QW_PID" "'$input' with the verdict $refused"
        done
      done
      echo 1 >"$verdict"
      xdotool click 4
      qw_expect_exit "$QW_PID" 0 15 "a wheel turn with the check allowing the end"
    else
      xdotool key a
      qw_expect_exit "$QW_PID" 0 15 "a key with the check allowing the end"
    fi
    ;;
  change)
    cp "$QUORVEL_FAKE_MPR" "$app/mpr.dll"
    export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;mpr=n"
    for args in "/a 99" "/A:0099" "/a 12.7" "/a -5" "/a"; do
      : >"$calls"
      # shellcheck disable=SC2086
      start $args
      qw_expect_exit "$QW_PID" 0 20 "quorvel.scr $args"
      got=$(tr -d '\r' <"$calls")
      case $args in
        "/a 99" | "/A:0099") want="change SCRSAVE 99 0 0" ;;
        "/a 12.7") want="change SCRSAVE 13 0 0" ;;
        "/a -5") want="change SCRSAVE -5 0 0" ;;
        "/a") want="" ;;
      esac
      [[ $got == "$want" ]] || q_fail "quorvel.scr $args called '$got', expected '$want'"
    done
    ;;
  *)
    q_fail "unknown case $QUORVEL_CASE"
    ;;
esac
