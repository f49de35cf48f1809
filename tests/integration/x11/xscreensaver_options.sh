# The installed xscreensaver description: every option its controls can give is one the program
# knows (it changes what the saver would run with), and each control's default is the stored
# default (the program runs the same with the option as without it).
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"

prefix=$Q_TMP/prefix
cmake --install "$QUORVEL_BUILD_DIR" --prefix "$prefix" >"$Q_TMP/install.log" ||
  q_fail "cmake --install failed: $(tail -n 3 "$Q_TMP/install.log")"
xml=$prefix/share/xscreensaver/config/quorvel.xml
quorvel=$prefix/bin/quorvel
[[ -f $xml && -x $quorvel ]] || q_fail "the install holds no description or program"

# One line per control: KIND, then the argument lists it can produce, separated by '|'.
python3 - "$xml" >"$Q_TMP/controls" <<'PY' || q_fail "the description does not parse"
import sys
import xml.etree.ElementTree as ET

root = ET.parse(sys.argv[1]).getroot()
for number in root.iter("number"):
    arg = number.get("arg")
    values = [number.get("low"), number.get("high")]
    print("number", "|".join(arg.replace("%", v) for v in values),
          "default=" + arg.replace("%", number.get("default")), sep="|")
for boolean in root.iter("boolean"):
    print("boolean", "|".join(a for a in (boolean.get("arg-set"), boolean.get("arg-unset")) if a),
          sep="|")
for select in root.iter("select"):
    print("select", "|".join(o.get("arg-set") for o in select.iter("option") if o.get("arg-set")),
          sep="|")
PY
(($(wc -l <"$Q_TMP/controls") >= 7)) || q_fail "too few controls: $(cat "$Q_TMP/controls")"

# Two stores to compare with: the empty one, whose values the controls' defaults must give, and
# one holding other values, so that an option equal to a stored default still shows its effect.
q_settings_home
other_store='[Settings]\nGenSpeed=5\nSolveSpeed=5\nAlgorithm=3\nShowSolve=False\nShowBackTracks=False\nMinCellSize=20\nMaxCellSize=30\n'
empty=$("$quorvel" --print-settings) || q_fail "--print-settings failed"
printf "$other_store" >"$Q_INI"
other=$("$quorvel" --print-settings) || q_fail "--print-settings failed"
[[ $other != "$empty" ]] || q_fail "the settings file is not read"
while IFS='|' read -r kind rest; do
  IFS='|' read -r -a variants <<<"$rest"
  for args in "${variants[@]}"; do
    if [[ $args == default=* ]]; then
      rm -f "$Q_INI"
      shown=$("$quorvel" ${args#default=} --print-settings) || q_fail "'${args#default=}' refused"
      [[ $shown == "$empty" ]] || q_fail "the default '${args#default=}' is not the stored one"
      continue
    fi
    rm -f "$Q_INI"
    from_empty=$("$quorvel" $args --print-settings) || q_fail "'$args' refused"
    printf "$other_store" >"$Q_INI"
    from_other=$("$quorvel" $args --print-settings) || q_fail "'$args' refused"
    [[ $from_empty != "$empty" || $from_other != "$other" ]] ||
      q_fail "the $kind option '$args' changes nothing"
  done
done <"$Q_TMP/controls"

# The description ends with the credit line.
python3 - "$xml" <<'PY' || q_fail "the description does not end in a credit line"
import re, sys
import xml.etree.ElementTree as ET
text = ET.parse(sys.argv[1]).getroot().find("_description").text.strip()
sys.exit(0 if re.search(r"\n\nWritten by [^\n]+; \d{4}\.$", text) else 1)
PY
