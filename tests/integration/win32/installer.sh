# The Windows installer under Wine, in a prefix of its own (it changes the user's registry and
# files, which the other Wine tests must not see): a silent install puts the saver, the
# uninstaller, the Start-menu entry and the registry entries in place and makes Quorvel the
# current screen saver; the installed saver runs /s and /c; a silent uninstall leaves no file and
# no key of its own behind, gives back the screen saver it replaced and keeps the user's settings,
# unless /REMOVESETTINGS asks for them to go too.
source "$QUORVEL_WINE_LIB"
: "${QUORVEL_INSTALLER:?set by CMake}" "${QUORVEL_VERSION:?set by CMake}"

uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel'
desktop_key='HKCU\Control Panel\Desktop'
previous='C:\windows\system32\previous.scr'

# A fresh prefix each run: what an earlier run installed must not pass for this one's work.
qw_stop_wineserver
rm -rf "$WINEPREFIX"
(unset DISPLAY && wine wineboot -i >/dev/null 2>&1) || q_fail "wineboot could not create $WINEPREFIX"
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 ||
  q_fail "could not configure the Wine prefix"
wineserver -w
# The prefix is the test's alone and large: it goes with the test.
remove_prefix() {
  qw_cleanup
  rm -rf "$WINEPREFIX"
}
trap remove_prefix EXIT
qw_begin

# reg_value KEY NAME: the value's data; nothing (and false) when it is missing.
reg_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ \{4\}$2 \{4\}REG_[A-Z_]* \{4\}\(.*\)$/\1/p" | grep .
}
# unix_path WINDOWS-PATH: where a Windows path of the prefix lies.
unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
# run_quietly PROGRAM ARGS...: runs a Windows program and waits until every process it started
# has ended (the uninstaller runs on from a copy of itself); fails on a non-zero status.
run_quietly() {
  wine "$@" >>"$Q_TMP/wine.log" 2>&1 || q_fail "$(basename "$1") $2 ended with status $?"
  wineserver -w
}

local_appdata=$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
folder=$(unix_path "$local_appdata\\Programs\\Quorvel")
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
shortcut=$(unix_path "$appdata\\Microsoft\\Windows\\Start Menu\\Programs")/Quorvel\ Settings.lnk
[[ -n $folder && $shortcut == /* ]] || q_fail "could not find the user's folders in the prefix"

expect_installed() {
  local file value
  for file in quorvel.scr uninstall.exe; do
    [[ -s $folder/$file ]] || q_fail "no $file in $folder"
  done
  cmp -s "$folder/quorvel.scr" "$QUORVEL_SCR" || q_fail "the installed quorvel.scr is not the build's"
  [[ -s $shortcut ]] || q_fail "no Start-menu entry \"Quorvel Settings\""
  # The shortcut's arguments are a counted UTF-16 string; Wine counts and writes its end too.
  od -An -tx1 -v "$shortcut" | tr -d ' \n' | grep -Eq '(0200|0300)2f006300' ||
    q_fail "the Start-menu entry does not run /c"
  [[ $(reg_value "$uninstall_key" DisplayName) == Quorvel ]] || q_fail "no uninstall entry"
  [[ $(reg_value "$uninstall_key" DisplayVersion) == "$QUORVEL_VERSION" ]] ||
    q_fail "the uninstall entry's version: $(reg_value "$uninstall_key" DisplayVersion)"
  value=$(reg_value "$uninstall_key" UninstallString) || q_fail "no UninstallString"
  [[ $(unix_path "${value//\"/}") -ef $folder/uninstall.exe ]] ||
    q_fail "UninstallString names $value"
  reg_value "$uninstall_key" QuietUninstallString | grep -q '/S$' || q_fail "no quiet uninstall"
  value=$(reg_value "$desktop_key" SCRNSAVE.EXE) || q_fail "Quorvel was not made the screen saver"
  [[ $(unix_path "$value") -ef $folder/quorvel.scr ]] || q_fail "SCRNSAVE.EXE names $value"
  [[ $(reg_value "$desktop_key" ScreenSaveActive) == 1 ]] || q_fail "the screen saver is not active"
}

expect_uninstalled() {
  [[ ! -e $folder ]] || q_fail "the uninstaller left $(find "$folder")"
  [[ ! -e $shortcut ]] || q_fail "the uninstaller left the Start-menu entry"
  wine reg query "$uninstall_key" >/dev/null 2>&1 && q_fail "the uninstaller left its key"
  return 0
}

# The user has a screen saver and settings of an earlier Quorvel.
wine reg add "$desktop_key" /v SCRNSAVE.EXE /t REG_SZ /d "$previous" /f >/dev/null 2>&1
qw_set_setting GenSpeed 7

run_quietly "$QUORVEL_INSTALLER" /S
expect_installed

# The installed saver runs as the system would start it.
QUORVEL_SCR=$folder/quorvel.scr
qw_start_saver /s
q_wait_window QuorvelSaver 30 >/dev/null
q_wait_maze 30
xdotool key a
qw_expect_exit "$QW_PID" 0 15 "the installed saver after a key"
qw_start_saver /c
q_wait_window Options 30 >/dev/null
sleep 1
xdotool key Escape
qw_expect_exit "$QW_PID" 0 15 "the installed options dialog after Escape"
wineserver -w

run_quietly "$folder/uninstall.exe" /S
expect_uninstalled
[[ $(reg_value "$desktop_key" SCRNSAVE.EXE) == "$previous" ]] ||
  q_fail "the screen saver Quorvel replaced did not come back"
[[ $(qw_settings) == GenSpeed=7 ]] || q_fail "a plain uninstall removed the settings: $(qw_settings)"

# Without an earlier screen saver, and with the settings asked away.
wine reg delete "$desktop_key" /v SCRNSAVE.EXE /f >/dev/null 2>&1
run_quietly "$QUORVEL_INSTALLER" /S
expect_installed
run_quietly "$folder/uninstall.exe" /S /REMOVESETTINGS
expect_uninstalled
reg_value "$desktop_key" SCRNSAVE.EXE >/dev/null && q_fail "SCRNSAVE.EXE still names Quorvel"
wine reg query "$QW_KEY" >/dev/null 2>&1 && q_fail "/REMOVESETTINGS left $QW_KEY"
exit 0
