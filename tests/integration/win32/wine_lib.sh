# Helpers of the Wine tests, on top of lib.sh: the shared Wine prefix of the run, the saver's
# registry key, and starting the programs. Source it after setting nothing: it sources lib.sh.
source "$QUORVEL_LIB"

: "${QUORVEL_WINEPREFIX:?set by CMake}" "${QUORVEL_SCR:?set by CMake}"
export WINEPREFIX=$QUORVEL_WINEPREFIX
export WINEDEBUG=${QW_WINEDEBUG:--all}
# No installers for .NET or the HTML engine, and no debugger window when a program crashes: a
# crash must end the process so that the test sees its status.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"

QW_KEY='HKCU\Software\Quorvel'
QW_SETTINGS_KEY='HKCU\Software\Quorvel\Settings'

# Every Wine program of a test talks to the test's own Xvfb: no wineserver of an earlier test
# (bound to its display) may linger, and none of ours may outlive the test.
qw_stop_wineserver() {
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  return 0
}

qw_cleanup() {
  qw_stop_wineserver
  q_cleanup
}
trap qw_cleanup EXIT

# qw_begin [Xvfb arguments...]: a private display, no wineserver left over, no stored settings
# and no Wine settings of an earlier test for quorvel.scr.
qw_begin() {
  [[ -d $WINEPREFIX/drive_c ]] || q_fail "the Wine prefix $WINEPREFIX was not set up"
  qw_stop_wineserver
  q_start_xvfb "$@"
  wine reg delete "$QW_KEY" /f >/dev/null 2>&1
  wine reg delete 'HKCU\Software\Wine\AppDefaults\quorvel.scr' /f >/dev/null 2>&1
  return 0
}

# qw_set_setting NAME TEXT: stores one settings value as the options dialog would.
qw_set_setting() {
  wine reg add "$QW_SETTINGS_KEY" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1 ||
    q_fail "could not store $1 in the registry"
}

# qw_settings: the stored settings as lines "Name=Text", sorted; nothing when the key is missing.
qw_settings() {
  wine reg query "$QW_SETTINGS_KEY" 2>/dev/null | tr -d '\r' |
    sed -n 's/^ \{4\}\([A-Za-z]*\) \{4\}REG_SZ \{4\}\(.*\)$/\1=\2/p' | sort
}

# qw_maze_spans FILE: true when the frame colour of a scheme shown in the image appears in its
# left and in its right third: the maze is laid out over the whole saver window.
qw_maze_spans() {
  local width pair frame
  width=$(identify -format %w "$1")
  convert "$1" -crop "$((width / 3))x+0+0" +repage "$Q_TMP/left.png"
  convert "$1" -gravity east -crop "$((width / 3))x+0+0" +repage "$Q_TMP/right.png"
  for pair in "${Q_SCHEME_FRAME_WALL[@]}"; do
    frame=${pair% *}
    q_has_color "$1" "$frame" || continue
    q_has_color "$Q_TMP/left.png" "$frame" && q_has_color "$Q_TMP/right.png" "$frame" && return 0
  done
  return 1
}

# qw_shot NAME: a screenshot in $Q_TMP/NAME.png, also kept in $QUORVEL_SHOTS when that names a
# folder, for a person to look at.
qw_shot() {
  q_screenshot "$Q_TMP/$1.png"
  if [[ -n ${QUORVEL_SHOTS:-} ]]; then
    mkdir -p "$QUORVEL_SHOTS" && cp "$Q_TMP/$1.png" "$QUORVEL_SHOTS/${QUORVEL_CASE:-run}-$1.png"
  fi
  return 0
}

# qw_start_saver ARGS...: starts quorvel.scr in the background; sets QW_PID.
qw_start_saver() {
  wine "$QUORVEL_SCR" "$@" >>"$Q_TMP/wine.log" 2>&1 &
  QW_PID=$!
  q_track "$QW_PID"
}

# qw_wait_exit PID [SECONDS]: like q_wait_exit, but leaves the status in QW_STATUS. The wait must
# run in this shell: a command substitution's subshell cannot collect a child's status.
qw_wait_exit() {
  q_wait_exit "$1" "${2:-15}" >"$Q_TMP/status"
  QW_STATUS=$(<"$Q_TMP/status")
}

# qw_expect_exit PID STATUS [SECONDS] WHAT: the process ends with STATUS within the limit.
qw_expect_exit() {
  qw_wait_exit "$1" "${3:-15}"
  if [[ $QW_STATUS != "$2" ]]; then
    # What Wine said tells a fault of the saver from one of Wine's own.
    [[ -s $Q_TMP/wine.log ]] && tail -n 5 "$Q_TMP/wine.log" >&2
    q_fail "$4: exit status $QW_STATUS, expected $2"
  fi
}

# qw_expect_running PID WHAT: the process still runs.
qw_expect_running() {
  q_alive "$1" || q_fail "$2: the saver has ended"
}

# qw_start_openbox: a window manager on the test's display, with Wine letting it manage
# quorvel.scr's windows as it does by default (the shared prefix turns that off for the tests on
# a bare server). Call it after qw_begin. A machine without openbox skips the test.
qw_start_openbox() {
  command -v openbox >/dev/null || {
    echo "SKIP: openbox is not installed (scripts/bootstrap installs it)"
    exit 77
  }
  openbox --sm-disable >"$Q_TMP/openbox.log" 2>&1 &
  q_track $!
  local i
  for i in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || q_fail "openbox did not start"
  wine reg add 'HKCU\Software\Wine\AppDefaults\quorvel.scr\X11 Driver' /v Managed /t REG_SZ \
    /d Y /f >/dev/null 2>&1 || q_fail "could not let the window manager manage quorvel.scr"
}
