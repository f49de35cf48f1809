# Checks of an installed Quorvel, shared by the install and the package tests (source lib.sh
# first).

readonly Q_ICON_SIZES=(16 22 24 32 48 64 128 256)
readonly Q_DESKTOP=share/applications/org.quorvel.Quorvel.desktop
readonly Q_METAINFO=share/metainfo/org.quorvel.Quorvel.metainfo.xml
readonly Q_AUTOSTART=etc/xdg/autostart/org.quorvel.Quorvel.Idle.desktop

# q_check_tree PREFIX: the files under PREFIX (the tree's /usr) are all there and well-formed:
# programs and the dialog module, manual pages that render without a warning, the menu entry,
# icons of the sizes their folders name, each drawn crisp at its size, AppStream metadata, the xscreensaver description and the
# package documents.
q_check_tree() {
  local prefix=$1 file
  for file in bin/quorvel bin/quorvel-render; do
    [[ -x $prefix/$file ]] || q_fail "no program $file"
  done
  [[ -s $prefix/$QUORVEL_DIALOG_MODULE ]] || q_fail "no dialog module $QUORVEL_DIALOG_MODULE"
  [[ -s $prefix/$QUORVEL_IDLE_MODULE ]] || q_fail "no idle module $QUORVEL_IDLE_MODULE"
  for file in share/man/man6/quorvel.6.gz share/man/man6/quorvel-render.6.gz "$Q_DESKTOP" \
    "$Q_METAINFO" share/xscreensaver/config/quorvel.xml \
    share/icons/hicolor/scalable/apps/quorvel.svg share/doc/quorvel/copyright \
    share/doc/quorvel/changelog.gz; do
    [[ -s $prefix/$file ]] || q_fail "no file $file"
  done

  local page warnings
  for page in "$prefix"/share/man/man6/*.6.gz "$prefix"/share/doc/quorvel/changelog.gz; do
    # gzip -n: no file name (flags 0) and no time stamp, so the bytes do not depend on the build.
    [[ $(od -An -tx1 -N8 "$page" | tr -d ' \n') == 1f8b080000000000 ]] ||
      q_fail "$page is not compressed with gzip -n"
  done
  for page in "$prefix"/share/man/man6/*.6.gz; do
    warnings=$(zcat "$page" | groff -man -ww -z 2>&1) || q_fail "groff fails on $page"
    [[ -z $warnings ]] || q_fail "groff warns on $page: $warnings"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) ||
      q_fail "man fails on $page"
    [[ -z $warnings ]] || q_fail "man warns on $page: $warnings"
  done

  desktop-file-validate "$prefix/$Q_DESKTOP" || q_fail "the desktop entry does not validate"
  grep -qx 'Name=Quorvel Settings' "$prefix/$Q_DESKTOP" || q_fail "the menu entry's name"
  grep -qx 'Exec=quorvel /c' "$prefix/$Q_DESKTOP" || q_fail "the menu entry does not open /c"
  grep -qx 'Icon=quorvel' "$prefix/$Q_DESKTOP" || q_fail "the menu entry's icon"
  appstreamcli validate --no-net "$prefix/$Q_METAINFO" >"$Q_TMP/appstream.log" 2>&1 ||
    q_fail "the metainfo does not validate: $(cat "$Q_TMP/appstream.log")"

  local size png
  for size in "${Q_ICON_SIZES[@]}"; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/quorvel.png
    [[ $(identify -format %wx%h "$png" 2>/dev/null) == "${size}x${size}" ]] ||
      q_fail "no ${size}x${size} icon"
    # Drawn at its size, not resampled: the four colours of the picture and no blend of them.
    (($(identify -format %k "$png") <= 4)) || q_fail "the ${size}x${size} icon blends its colours"
  done
  xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/quorvel.svg" \
    "$prefix/share/xscreensaver/config/quorvel.xml" || q_fail "an XML file is not well-formed"
}

# q_check_dialog PREFIX: the installed quorvel /c finds its dialog module and shows the options
# dialog on a private Xvfb, and Cancel ends it with status 0.
q_check_dialog() {
  local program=$1/bin/quorvel pid dialog
  q_start_xvfb
  XDG_CONFIG_HOME=$Q_TMP/config "$program" /c >"$Q_TMP/dialog.log" 2>&1 &
  pid=$!
  q_track "$pid"
  dialog=$(q_wait_window Options) || exit 1
  # The Cancel button, in pixels from the client area's corner at 96 dots per inch.
  xdotool mousemove --window "$dialog" 264 244 click 1
  q_expect_exit "$pid" 0
  [[ ! -s $Q_TMP/dialog.log ]] || q_fail "the installed /c printed: $(cat "$Q_TMP/dialog.log")"
}

# q_check_autostart ROOT: the idle watcher's autostart entry lies in ROOT's XDG autostart folder,
# validates, runs the watcher and is off until the user turns it on.
q_check_autostart() {
  local entry=$1/$Q_AUTOSTART
  [[ -s $entry ]] || q_fail "no autostart entry $Q_AUTOSTART"
  desktop-file-validate "$entry" || q_fail "the autostart entry does not validate"
  grep -qx 'Exec=quorvel --idle 300' "$entry" || q_fail "the autostart entry does not run --idle"
  grep -qx 'Hidden=true' "$entry" || q_fail "the autostart entry is not off"
}

# q_check_idle PREFIX: the installed quorvel --idle finds its module: on a private Xvfb it sets
# the server's screen-saver timeout, and SIGTERM ends it by the signal.
q_check_idle() {
  local pid i
  [[ -n ${DISPLAY:-} ]] || q_start_xvfb
  XDG_RUNTIME_DIR=$Q_TMP DBUS_SESSION_BUS_ADDRESS= "$1/bin/quorvel" --idle 77 >"$Q_TMP/idle.log" 2>&1 &
  pid=$!
  q_track "$pid"
  for i in $(seq 1 100); do
    xset q | grep -q 'timeout:  77 ' && break
    q_alive "$pid" || q_fail "the installed --idle ended: $(cat "$Q_TMP/idle.log")"
    sleep 0.1
  done
  xset q | grep -q 'timeout:  77 ' || q_fail "the installed --idle did not set the timeout"
  kill -TERM "$pid"
  q_expect_exit "$pid" 143
}
