# A save that fails is reported: with a folder where the INI file should be, OK and Apply each
# show a message box naming the file and the reason, the options dialog stays open with the
# user's values, and one line goes to stderr. Once the path is free again, OK stores and ends.
# A save that would make the file too large to read back is refused the same way, before anything
# is written.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_start_xvfb
q_settings_home
mkdir "$Q_INI"

# Centres of controls in pixels from the client area's corner, at 96 dots per inch.
txtGenSpeed="140 89"
cmdOK="38 244"
cmdApply="112 244"

q_click() {
  local at=(${!1})
  xdotool mousemove --window "$dialog" "${at[0]}" "${at[1]}" click 1
  sleep 0.2
}

# q_expect_failure_box: the message box appears, stays over a living dialog, and Enter closes it.
q_expect_failure_box() {
  local box
  box=$(q_wait_window "Settings Not Saved") || exit 1
  q_expect_alive "$Q_PID" "when the save failed"
  [[ -n $(xdotool search --onlyvisible --name '^Options$') ]] || q_fail "the options dialog closed"
  [[ -n ${Q_SHOT:-} ]] && import -window root "$Q_SHOT"
  # Without a window manager the keyboard follows the pointer.
  xdotool mousemove --window "$box" 10 10 key Return
  for i in $(seq 1 50); do
    [[ -z $(xdotool search --onlyvisible --name '^Settings Not Saved$') ]] && return 0
    sleep 0.1
  done
  q_fail "Enter did not close the message box"
}

q_start_quorvel /c
dialog=$(q_wait_window Options) || exit 1
q_click txtGenSpeed
xdotool key ctrl+a type 7
q_click cmdOK
q_expect_failure_box
q_click cmdApply
q_expect_failure_box
[[ $(grep -c "quorvel: The settings could not be saved to $Q_INI: a folder, not a regular file." \
  "$Q_TMP/quorvel.log") == 2 ]] || q_fail "expected two lines on stderr: $(cat "$Q_TMP/quorvel.log")"

rmdir "$Q_INI"
q_click cmdOK
q_expect_exit "$Q_PID" 0
grep -qx "GenSpeed=7" "$Q_INI" || q_fail "the typed value was lost: $(cat "$Q_INI")"

# Foreign lines that leave the file just under the 1 MiB it reads: it reads, but the dialog's save
# would pass the limit. The save is refused and reported, and the old file stays byte for byte.
{
  printf '[Settings]\nGenSpeed=7\n[Foreign]\n'
  head -c $((1048576 - 64)) /dev/zero | tr '\0' ';'
  echo
} >"$Q_INI"
cp "$Q_INI" "$Q_TMP/before.ini"
q_start_quorvel /c
dialog=$(q_wait_window Options) || exit 1
q_click cmdOK
q_expect_failure_box
grep -q "quorvel: The settings could not be saved to $Q_INI: the file would grow larger than 1 MiB" \
  "$Q_TMP/quorvel.log" || q_fail "no line on stderr for the oversized save: $(cat "$Q_TMP/quorvel.log")"
cmp -s "$Q_INI" "$Q_TMP/before.ini" || q_fail "the refused save changed the file"
