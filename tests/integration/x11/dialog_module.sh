# The GTK dialog views live in a module that the program loads for the options dialog only: the
# program names no toolkit library among the ones it needs (the module does), the saver never maps
# one while /c does, a copy of the program with no module beside it still runs the saver, and its
# /c, with the module missing or unusable, ends with status 1 after one line on stderr.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

module=$(dirname "$QUORVEL")/quorvel-dialogs.so
toolkit='lib(gtk|gdk|gdk_pixbuf|gio|glib|gobject|gmodule|pango|pangocairo|cairo|atk|harfbuzz)[-.]'

# needed FILE: the libraries the ELF file names in its NEEDED entries, one a line.
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'; }
program_needs=$(needed "$QUORVEL")
[[ $program_needs == *libX11.so* ]] || q_fail "readelf shows no libX11 among: $program_needs"
if grep -E "^$toolkit" <<<"$program_needs"; then
  q_fail "quorvel itself needs toolkit libraries"
fi
[[ -f $module ]] || q_fail "no dialog module beside the program: $module"
needed "$module" | grep -qx 'libgtk-3.so.0' || q_fail "the module does not need GTK 3"

# maps_toolkit PID: true when the process has a GTK library mapped.
maps_toolkit() { grep -q 'libgtk-3\.so' "/proc/$1/maps"; }

q_start_xvfb
q_settings_home

q_start_quorvel /s
q_wait_window QuorvelSaver >/dev/null
q_wait_maze
maps_toolkit "$Q_PID" && q_fail "the saver has GTK mapped"
xdotool key shift
q_expect_exit "$Q_PID" 0

q_start_quorvel /c
q_wait_window Options >/dev/null
maps_toolkit "$Q_PID" || q_fail "the options dialog shows without GTK mapped"
kill "$Q_PID"
q_wait_exit "$Q_PID" >/dev/null

lone=$Q_TMP/lone
mkdir -p "$lone"
cp "$QUORVEL" "$lone/quorvel"
"$lone/quorvel" /s >"$Q_TMP/lone.log" 2>&1 &
Q_PID=$!
q_track "$Q_PID"
q_wait_window QuorvelSaver >/dev/null
q_wait_maze
xdotool key shift
q_expect_exit "$Q_PID" 0

# Each unusable module: none, an empty file, a shared object that is no dialog module.
foreign=$(ldd "$QUORVEL" | awk '$1 == "libX11.so.6" { print $3 }')
[[ -f $foreign ]] || q_fail "ldd names no libX11 file for the foreign module"
for case in missing empty foreign; do
  rm -f "$lone/quorvel-dialogs.so"
  case $case in
    empty) : >"$lone/quorvel-dialogs.so" ;;
    foreign) cp "$foreign" "$lone/quorvel-dialogs.so" ;;
  esac
  status=0
  timeout 30 "$lone/quorvel" /c >"$Q_TMP/out" 2>"$Q_TMP/err" || status=$?
  [[ $status == 1 ]] || q_fail "/c with the module $case ended with $status: $(cat "$Q_TMP/err")"
  [[ $(wc -l <"$Q_TMP/err") == 1 ]] || q_fail "/c with the module $case printed: $(cat "$Q_TMP/err")"
  grep -q '^quorvel: cannot show the options dialog: ' "$Q_TMP/err" ||
    q_fail "/c with the module $case said: $(cat "$Q_TMP/err")"
  [[ ! -s $Q_TMP/out && ! -e $Q_INI ]] || q_fail "/c with the module $case wrote output or settings"
done
