# The command line as the system passes it: quorvel.scr's own name first, quoted when its path
# holds blanks. From a folder with blanks, /c opens the options dialog (not the saver, which a
# name split at its first blank would start), and with no arguments at all the full-screen saver
# runs.
source "$QUORVEL_WINE_LIB"
qw_begin

spaced="$Q_TMP/Program Files/Quorvel Saver"
mkdir -p "$spaced"
cp "$QUORVEL_SCR" "$spaced/quorvel.scr"

wine "$spaced/quorvel.scr" /c >>"$Q_TMP/wine.log" 2>&1 &
pid=$!
q_track "$pid"
options=$(q_wait_window Options 30) || exit 1
if xdotool search --onlyvisible --name '^QuorvelSaver$' >/dev/null; then
  q_fail "/c from a folder with blanks started the saver"
fi
qw_wait_settled "$options"
xdotool key Escape
qw_expect_exit "$pid" 0 15 "/c from a folder with blanks"

wine "$spaced/quorvel.scr" >>"$Q_TMP/wine.log" 2>&1 &
pid=$!
q_track "$pid"
q_wait_window QuorvelSaver 30 >/dev/null
xdotool key a
qw_expect_exit "$pid" 0 15 "the saver started without arguments"
