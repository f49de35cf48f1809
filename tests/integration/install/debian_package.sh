# The Debian package of the build: named as Debian names it, library dependencies worked out
# from the binaries (the dialog module's GTK among them), no lintian error, and its contents,
# unpacked, complete and running, the options dialog too.
source "$QUORVEL_LIB"
source "$QUORVEL_INSTALL_LIB"

"$QUORVEL_CPACK" -G DEB --config "$QUORVEL_BUILD/CPackConfig.cmake" -B "$Q_TMP/package" \
  >"$Q_TMP/cpack.log" 2>&1 || q_fail "cpack failed: $(tail -n 5 "$Q_TMP/cpack.log")"
deb=$Q_TMP/package/quorvel_${QUORVEL_VERSION}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || q_fail "no $(basename "$deb"); cpack made: $(ls "$Q_TMP/package")"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libx11-6 libgtk-3-0 libpng16-16; do
  [[ ,$depends, == *", $library"[\ ,]* || $depends == "$library"[\ ,]* ]] ||
    q_fail "the package does not depend on $library: $depends"
done
lintian --fail-on error "$deb" >"$Q_TMP/lintian.log" 2>&1 ||
  q_fail "lintian reports errors: $(grep '^E:' "$Q_TMP/lintian.log")"

dpkg -x "$deb" "$Q_TMP/root"
q_check_tree "$Q_TMP/root/usr"
q_check_dialog "$Q_TMP/root/usr"
q_check_idle "$Q_TMP/root/usr"
q_check_autostart "$Q_TMP/root"

# The unpacked programs run: the saver names its version, the renderer draws a maze of the size
# asked for.
version=$("$Q_TMP/root/usr/bin/quorvel" --version) || q_fail "the packaged quorvel --version failed"
[[ $version == "quorvel $QUORVEL_VERSION" ]] || q_fail "the packaged quorvel says '$version'"
"$Q_TMP/root/usr/bin/quorvel-render" --width 64 --height 48 --seed 1 --out "$Q_TMP/maze.png" ||
  q_fail "the packaged quorvel-render failed"
[[ $(identify -format %wx%h "$Q_TMP/maze.png") == 64x48 ]] || q_fail "the rendered maze's size"
