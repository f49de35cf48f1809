# The installed xscreensaver description is the hack's one source of settings: with a settings
# file holding other values, every value of every control (its default too, which xscreensaver
# leaves off the command line) runs the hack with what the control shows, and the controls'
# defaults are the saver's defaults before anything is stored. A run under Xvfb draws the cells
# its options ask for, not those of the settings file.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

prefix=$Q_TMP/prefix
cmake --install "$QUORVEL_BUILD_DIR" --prefix "$prefix" >"$Q_TMP/install.log" ||
  q_fail "cmake --install failed: $(tail -n 3 "$Q_TMP/install.log")"
xml=$prefix/share/xscreensaver/config/quorvel.xml
quorvel=$prefix/bin/quorvel
[[ -f $xml && -x $quorvel ]] || q_fail "the install holds no description or program"

# One line per state of each control: the arguments xscreensaver gives for it (none at the
# control's default), the key it sets and the value the control shows.
python3 - "$xml" >"$Q_TMP/controls" <<'PY' || q_fail "the description does not parse"
import sys
import xml.etree.ElementTree as ET

keys = {"genspeed": "GenSpeed", "solvespeed": "SolveSpeed", "algorithm": "Algorithm",
        "showsolve": "ShowSolve", "showbacktracks": "ShowBackTracks",
        "mincellsize": "MinCellSize", "maxcellsize": "MaxCellSize"}
algorithms = {"random": "0", "dfs": "1", "prim": "2", "kruskal": "3"}
root = ET.parse(sys.argv[1]).getroot()
seen = set()
def state(control, args, shown):
    seen.add(control)
    print(args, keys[control], shown, sep="|")
for number in root.iter("number"):
    arg, default = number.get("arg"), number.get("default")
    low, high = int(number.get("low")), int(number.get("high"))
    state(number.get("id"), "", default)
    for value in sorted({low, (low + high) // 2 + 1, high, int(default)}):
        state(number.get("id"), arg.replace("%", str(value)), str(value))
for boolean in root.iter("boolean"):
    state(boolean.get("id"), boolean.get("arg-set") or "", "True")
    state(boolean.get("id"), boolean.get("arg-unset") or "", "False")
for select in root.iter("select"):
    for option in select.iter("option"):
        state(select.get("id"), option.get("arg-set") or "", algorithms[option.get("id")])
missing = set(keys) - seen
if missing:
    sys.exit(f"no control for {sorted(missing)}")
PY

# The saver's defaults before anything is stored; then a file holding other values for each key.
q_settings_home
defaults=$("$quorvel" --print-settings) || q_fail "--print-settings failed"
[[ $defaults == $'GenSpeed=2\nSolveSpeed=2\nAlgorithm=0\nShowSolve=True\nShowBackTracks=True\nIgnoreMouse=True\nMaxCellSize=40\nMinCellSize=2' ]] ||
  q_fail "the empty store's defaults: $defaults"
printf '[Settings]\nGenSpeed=5\nSolveSpeed=7\nAlgorithm=3\nShowSolve=False\nShowBackTracks=False\nIgnoreMouse=False\nMinCellSize=20\nMaxCellSize=30\n' >"$Q_INI"
[[ $("$quorvel" --print-settings) != "$defaults" ]] || q_fail "the settings file is not read"

# The three ways xscreensaver names the window all take the command line alone.
states=0
while IFS='|' read -r args key shown; do
  expected=$(sed "s/^$key=.*/$key=$shown/" <<<"$defaults")
  for hack in "-root" "-window-id 0x200001" "env"; do
    if [[ $hack == env ]]; then
      got=$(XSCREENSAVER_WINDOW=0x200001 "$quorvel" $args --print-settings) || q_fail "'$args' refused"
    else
      got=$("$quorvel" $hack $args --print-settings) || q_fail "'$hack $args' refused"
    fi
    [[ $got == "$expected" ]] ||
      q_fail "'$hack $args' should run with $key=$shown: $(tr '\n' ' ' <<<"$got")"
  done
  ((++states))
done <"$Q_TMP/controls"
((states >= 20)) || q_fail "too few control states: $(cat "$Q_TMP/controls")"

# A real run in the root window draws the cells its options give, although the file says 20 to 30.
q_start_xvfb -ac -screen 0 640x480x24
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
q_start_quorvel -window-id "$root" -min-cell-size 12 -max-cell-size 12 -gen-speed 1
q_wait_cell_size "$Q_TMP/cells.png" 12
kill -TERM "$Q_PID"
q_wait_exit "$Q_PID" >/dev/null

# The description says where the settings come from, and ends with the credit line.
python3 - "$xml" <<'PY' || q_fail "the description does not say so, or ends in no credit line"
import re, sys
import xml.etree.ElementTree as ET
text = ET.parse(sys.argv[1]).getroot().find("_description").text.strip()
sys.exit(0 if re.search(r"\n\nWritten by [^\n]+; \d{4}\.$", text) and
         "only settings" in " ".join(text.split()) else 1)
PY
