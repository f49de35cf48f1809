# `cmake --install` of the build into a staging folder puts every file where the desktop looks,
# and the installed options dialog finds its module.
source "$QUORVEL_LIB"
source "$QUORVEL_INSTALL_LIB"

DESTDIR=$Q_TMP/root "$QUORVEL_CMAKE" --install "$QUORVEL_BUILD" --prefix /usr >"$Q_TMP/install.log" 2>&1 ||
  q_fail "cmake --install failed: $(tail -n 5 "$Q_TMP/install.log")"
q_check_tree "$Q_TMP/root/usr"
q_check_dialog "$Q_TMP/root/usr"
q_check_idle "$Q_TMP/root/usr"
q_check_autostart "$Q_TMP/root"
