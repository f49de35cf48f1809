# The Linux command line: --help, -h and --version without a display; a bad option value is one
# line on standard error and status 2; a run's options reach the saver (cells of exactly 10
# pixels) and leave the settings file as it was; an error repeats an argument only in part, and a
# preview handle or an option value is read as on Windows and in every spelling.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

q_settings_home
printf '[Settings]\nGenSpeed=4\nAlgorithm=2\nMinCellSize=30\nMaxCellSize=40\n; kept\n' >"$Q_INI"
touch -d '2020-01-01 00:00:00' "$Q_INI"
before=$(stat -c '%Y %s' "$Q_INI")$(md5sum <"$Q_INI")

for help in --help -h -help; do
  env -u DISPLAY "$QUORVEL" "$help" >"$Q_TMP/help" 2>"$Q_TMP/err" || q_fail "$help: status $?"
  [[ ! -s $Q_TMP/err ]] || q_fail "$help wrote to standard error"
  for word in /c "/p ID" -root --window --geometry -gen-speed -solve-speed -algorithm \
    -no-show-solve -no-show-backtracks -min-cell-size -max-cell-size --version; do
    grep -qF -- "$word" "$Q_TMP/help" || q_fail "$help does not mention $word"
  done
done
version=$(env -u DISPLAY "$QUORVEL" --version) || q_fail "--version: status $?"
[[ $version == "quorvel 1.3.0" ]] || q_fail "--version printed '$version'"
"$QUORVEL_RENDER" --help >"$Q_TMP/render-help" || q_fail "quorvel-render --help: status $?"
grep -q -- --seed "$Q_TMP/render-help" || q_fail "quorvel-render --help shows no usage"

bad=(
  "-gen-speed fast|-gen-speed takes a number from 1"
  "--solve-speed|--solve-speed takes a number from 1"
  "-algorithm bogus|-algorithm takes random, depth-first, prim or kruskal"
  "--min-cell-size=big|--min-cell-size takes a number of pixels from 2 to 50"
  "--window --geometry 12|--geometry takes WxH or WxH+X+Y"
  "--windwo|unrecognised option \"--windwo\"; \"quorvel --help\" lists the options"
  "-delay 10000|unrecognised option \"-delay\""
  "--geometry 300x200|--geometry goes with --window only"
  "-root -foo|unrecognised option \"-foo\""
)
for entry in "${bad[@]}"; do
  status=0
  env -u DISPLAY "$QUORVEL" ${entry%%|*} >"$Q_TMP/out" 2>"$Q_TMP/err" || status=$?
  ((status == 2)) || q_fail "'${entry%%|*}' ended with status $status, expected 2"
  (($(wc -l <"$Q_TMP/err") == 1)) || q_fail "'${entry%%|*}' wrote $(wc -l <"$Q_TMP/err") lines"
  grep -qF -- "quorvel: ${entry#*|}" "$Q_TMP/err" || q_fail "'${entry%%|*}' said: $(cat "$Q_TMP/err")"
done

# A 10 kB argument is repeated only in part: the error stays one short line.
long=--$(head -c 10240 /dev/zero | tr '\0' x)
status=0
env -u DISPLAY "$QUORVEL" "$long" >"$Q_TMP/out" 2>"$Q_TMP/err" || status=$?
((status == 2)) || q_fail "a 10 kB option ended with status $status, expected 2"
(($(wc -l <"$Q_TMP/err") == 1 && $(wc -c <"$Q_TMP/err") < 200)) ||
  q_fail "a 10 kB option's error is $(wc -c <"$Q_TMP/err") bytes long"
grep -qF -- 'xxx..."' "$Q_TMP/err" || q_fail "the cut is not shown: $(head -c 300 "$Q_TMP/err")"

# Clamped as stored values are, a number beyond a double's range too.
"$QUORVEL" -gen-speed 1e999 -solve-speed 12 -max-cell-size 99 -min-cell-size -1e999 \
  --print-settings >"$Q_TMP/settings" || q_fail "out-of-range numbers refused"
grep -qx GenSpeed=10 "$Q_TMP/settings" && grep -qx SolveSpeed=10 "$Q_TMP/settings" &&
  grep -qx MaxCellSize=50 "$Q_TMP/settings" && grep -qx MinCellSize=2 "$Q_TMP/settings" ||
  q_fail "not clamped: $(tr '\n' ' ' <"$Q_TMP/settings")"

# The print follows the run mode: a preview's cell sizes are 4 and 8 and it ignores the mouse,
# whatever is stored or given.
printf 'IgnoreMouse=False\n' >>"$Q_INI"
"$QUORVEL" --print-settings -max-cell-size 20 /p 123 >"$Q_TMP/settings" || q_fail "/p: status $?"
grep -qx MaxCellSize=4 "$Q_TMP/settings" && grep -qx MinCellSize=8 "$Q_TMP/settings" &&
  grep -qx IgnoreMouse=True "$Q_TMP/settings" && grep -qx Algorithm=2 "$Q_TMP/settings" ||
  q_fail "the preview's print: $(tr '\n' ' ' <"$Q_TMP/settings")"
"$QUORVEL" --print-settings >"$Q_TMP/settings" || q_fail "status $?"
grep -qx MaxCellSize=40 "$Q_TMP/settings" && grep -qx IgnoreMouse=False "$Q_TMP/settings" ||
  q_fail "the saver's print: $(tr '\n' ' ' <"$Q_TMP/settings")"
touch -d '2020-01-01 00:00:00' "$Q_INI"
before=$(stat -c '%Y %s' "$Q_INI")$(md5sum <"$Q_INI")

# A full-screen run with options: 10-pixel cells although 30 to 40 are stored, and the file stays.
q_start_xvfb
q_start_quorvel -min-cell-size 10 -max-cell-size 10 -gen-speed 1 -no-show-solve -algorithm kruskal
q_wait_window QuorvelSaver >/dev/null
q_wait_cell_size "$Q_TMP/cells.png" 10
xdotool key space
q_expect_exit "$Q_PID" 0
after=$(stat -c '%Y %s' "$Q_INI")$(md5sum <"$Q_INI")
[[ $after == "$before" ]] || q_fail "the settings file changed: $(cat "$Q_INI")"

# As on Windows, the preview's handle is the line's trailing digits: /p -1 is a preview of window
# 1, which does not exist, so it ends at once with status 0; so does -window-id=123 (one dash and
# '=', as every option takes them), a window that does not exist either.
for args in "/p -1" "-window-id=123"; do
  q_start_quorvel $args
  q_expect_exit "$Q_PID" 0 5
done
