# The Windows installer under Wine, in a prefix of its own (it changes the user's registry and
# files, which the other Wine tests must not see). QUORVEL_CASE:
#   plain           a silent install puts the saver, the uninstaller, the Start-menu entry and the
#                   registry entries in place and makes Quorvel the current screen saver; the
#                   installed saver runs /s and /c; a silent uninstall, run as the system's list
#                   of programs runs it, leaves no file and no key of its own behind, gives back
#                   the screen saver it replaced and keeps the user's settings, unless
#                   /REMOVESETTINGS asks for them to go too
#   running_dialog  the settings dialog, the saver, or the saver on two monitors (a part for the
#   running_saver   second) runs from the install folder during the uninstall: the uninstaller
#   running_monitors  ends them, removes every file and reports success
#   held            another program holds quorvel.scr open: the uninstaller says so in its exit
#                   status, schedules the file for the next start and keeps the uninstaller, its
#                   entry and a run at the next logon, which then removes the rest; Setup waits
#                   for that start
#   busy_folder     another program works in the install folder: the files and the entry go,
#                   the empty folder is scheduled for removal at the next start
#   saver_state     a table of the screen-saver settings the user had before installing: the
#                   uninstaller gives back both, only while Quorvel is still the chosen saver,
#                   and never gives back a Quorvel saver
#   second_install  a second install upgrades the first in place while its dialog runs, keeps
#                   the user's own saver as the one to give back, and a silent install into
#                   another folder is refused
#   interactive     the same by keyboard through Setup's windows: the message on a folder of
#                   another program's files, the offer to upgrade (declined, then taken) with the
#                   dialog open, the finish page's dialog, and the uninstaller's wizard
#   folder          a folder of another program's files is refused; the uninstall entry's size is
#                   that of Quorvel's files alone, and the uninstaller leaves the user's own files
source "$QUORVEL_WINE_LIB"
: "${QUORVEL_INSTALLER:?set by CMake}" "${QUORVEL_VERSION:?set by CMake}" "${QUORVEL_CASE:?}"

uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel'
desktop_key='HKCU\Control Panel\Desktop'
runonce_key='HKCU\Software\Microsoft\Windows\CurrentVersion\RunOnce'
previous='C:\windows\system32\previous.scr'

qw_fresh_prefix
if [[ $QUORVEL_CASE == running_monitors ]]; then
  qw_begin_monitors 1440x600 800x600+0+0 640x480+800+0
else
  qw_begin
fi

# reg_value KEY NAME: the value's data; nothing (and false) when it is missing.
reg_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ \{4\}$2 \{4\}REG_[A-Z_]* \{4\}\(.*\)$/\1/p" | head -n 1 | grep .
}
# reg_has KEY NAME: true when the value exists, even empty.
reg_has() { wine reg query "$1" /v "$2" >/dev/null 2>&1; }
# set_value KEY NAME DATA: sets a string value; DATA "-" deletes it.
set_value() {
  if [[ $3 == - ]]; then
    wine reg delete "$1" /v "$2" /f >/dev/null 2>&1
    return 0
  fi
  wine reg add "$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null 2>&1 || q_fail "could not set $2"
}
# value_or_dash KEY NAME: the value's data, or "-" when it is missing.
value_or_dash() {
  local value
  if ! reg_has "$1" "$2"; then
    echo -
  elif value=$(reg_value "$1" "$2"); then
    echo "$value"
  else
    echo ""
  fi
}
# unix_path WINDOWS-PATH: where a Windows path of the prefix lies.
unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
# run_quietly PROGRAM ARGS...: runs a Windows program and waits until every process it started
# has ended (the uninstaller runs on from a copy of itself); fails on a non-zero status.
run_quietly() {
  wine "$@" >>"$Q_TMP/wine.log" 2>&1 || q_fail "$(basename "$1") $2 ended with status $?"
  wineserver -w
}
# run_status PROGRAM ARGS...: runs a Windows program to its end; sets STATUS to its exit status.
run_status() {
  STATUS=0
  wine "$@" >>"$Q_TMP/wine.log" 2>&1 || STATUS=$?
}

local_appdata=$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
win_folder="$local_appdata\\Programs\\Quorvel"
folder=$(unix_path "$win_folder")
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
shortcut=$(unix_path "$appdata\\Microsoft\\Windows\\Start Menu\\Programs")/Quorvel\ Settings.lnk
[[ -n $folder && $shortcut == /* ]] || q_fail "could not find the user's folders in the prefix"
build_scr=$QUORVEL_SCR

expect_installed() {
  local file value
  for file in quorvel.scr uninstall.exe; do
    [[ -s $folder/$file ]] || q_fail "no $file in $folder"
  done
  cmp -s "$folder/quorvel.scr" "$build_scr" || q_fail "the installed quorvel.scr is not the build's"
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
  # The size in KiB of Quorvel's own files, whatever else the folder holds.
  local bytes=$(($(stat -c %s "$folder/quorvel.scr") + $(stat -c %s "$folder/uninstall.exe")))
  value=$(reg_value "$uninstall_key" EstimatedSize) || q_fail "no EstimatedSize"
  ((value == (bytes + 1023) / 1024)) ||
    q_fail "EstimatedSize is $((value)) KiB, Quorvel's files take $(((bytes + 1023) / 1024))"
  value=$(reg_value "$desktop_key" SCRNSAVE.EXE) || q_fail "Quorvel was not made the screen saver"
  [[ $(unix_path "$value") -ef $folder/quorvel.scr ]] ||
    q_fail "SCRNSAVE.EXE names $value, at \"$(unix_path "$value")\"; $folder holds: $(ls -la "$folder")"
  [[ $(reg_value "$desktop_key" ScreenSaveActive) == 1 ]] || q_fail "the screen saver is not active"
}

expect_uninstalled() {
  [[ ! -e $folder ]] || q_fail "the uninstaller left $(find "$folder")"
  [[ ! -e $shortcut ]] || q_fail "the uninstaller left the Start-menu entry"
  wine reg query "$uninstall_key" >/dev/null 2>&1 && q_fail "the uninstaller left its key"
  reg_has "$runonce_key" QuorvelUninstall && q_fail "the uninstaller left a run at the next logon"
  return 0
}

# uninstall_in_place: the uninstaller run where it lies (_?=), as a script would run it
# to see its status, which must be 0; Quorvel is gone but for the uninstaller, which the caller
# removes with its folder.
uninstall_in_place() {
  run_status "$win_folder\\uninstall.exe" /S "_?=$win_folder"
  ((STATUS == 0)) || q_fail "the uninstaller ended with status $STATUS; $folder holds: $(ls "$folder")"
  [[ -z $(qw_saver_pids) ]] || q_fail "Quorvel processes are left: $(qw_saver_pids)"
  [[ ! -e $folder/quorvel.scr ]] || q_fail "the uninstaller left quorvel.scr and reported success"
  rm -f "$folder/uninstall.exe"
  rmdir "$folder" 2>/dev/null
  return 0
}

# start_installed ARGS...: the installed saver, started by its Windows path as the system and the
# Start menu start it.
start_installed() {
  wine "$win_folder\\quorvel.scr" "$@" >>"$Q_TMP/wine.log" 2>&1 &
  QW_PID=$!
  q_track "$QW_PID"
}

case $QUORVEL_CASE in
  plain)
    # The user has a screen saver, switched off, and settings of an earlier Quorvel.
    set_value "$desktop_key" SCRNSAVE.EXE "$previous"
    set_value "$desktop_key" ScreenSaveActive 0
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
    [[ $(reg_value "$desktop_key" ScreenSaveActive) == 0 ]] ||
      q_fail "the user's screen saver was off and is now on"
    [[ $(qw_settings) == GenSpeed=7 ]] || q_fail "a plain uninstall removed the settings: $(qw_settings)"

    # Without an earlier screen saver, and with the settings asked away.
    set_value "$desktop_key" SCRNSAVE.EXE -
    run_quietly "$QUORVEL_INSTALLER" /S
    expect_installed
    run_quietly "$folder/uninstall.exe" /S /REMOVESETTINGS
    expect_uninstalled
    reg_value "$desktop_key" SCRNSAVE.EXE >/dev/null && q_fail "SCRNSAVE.EXE still names Quorvel"
    wine reg query "$QW_KEY" >/dev/null 2>&1 && q_fail "/REMOVESETTINGS left $QW_KEY"
    ;;

  running_dialog | running_saver | running_monitors)
    run_quietly "$QUORVEL_INSTALLER" /S
    expect_installed
    if [[ $QUORVEL_CASE == running_dialog ]]; then
      start_installed /c
      q_wait_window Options 30 >/dev/null
    else
      start_installed /s
      q_wait_window QuorvelSaver 30 >/dev/null
      if [[ $QUORVEL_CASE == running_monitors ]]; then
        deadline=$((SECONDS + 30))
        until [[ -n $(qw_part_pids) ]] || ((SECONDS > deadline)); do sleep 0.2; done
        [[ -n $(qw_part_pids) ]] || q_fail "no part of the saver for the second monitor"
      fi
    fi
    uninstall_in_place
    expect_uninstalled
    ;;

  held)
    : "${QUORVEL_HOLD_FILE:?set by CMake}"
    run_quietly "$QUORVEL_INSTALLER" /S
    start_installed /c
    q_wait_window Options 30 >/dev/null
    # Not Quorvel's: the uninstaller must not end it.
    wine "$QUORVEL_HOLD_FILE" "$win_folder\\quorvel.scr" >"$Q_TMP/holder.out" 2>>"$Q_TMP/wine.log" &
    holder=$!
    q_track "$holder"
    deadline=$((SECONDS + 30))
    until grep -q held "$Q_TMP/holder.out" || ((SECONDS > deadline)); do
      q_alive "$holder" || q_fail "the holder ended: $(cat "$Q_TMP/holder.out")"
      sleep 0.1
    done
    grep -q held "$Q_TMP/holder.out" || q_fail "the holder did not open quorvel.scr"

    run_status "$win_folder\\uninstall.exe" /S "_?=$win_folder"
    ((STATUS == 3)) || q_fail "with quorvel.scr in use, the uninstaller ended with status $STATUS"
    q_alive "$QW_PID" && q_fail "the dialog was left running"
    [[ -e $folder/quorvel.scr ]] || q_fail "the held quorvel.scr is gone, the test tests nothing"
    [[ -e $folder/uninstall.exe ]] || q_fail "the uninstaller of a half-removed Quorvel is gone"
    [[ $(reg_value "$uninstall_key" DisplayName) == Quorvel ]] ||
      q_fail "the uninstall entry went while quorvel.scr stays"
    wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
      /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' | grep -qi 'Quorvel\\quorvel\.scr' ||
      q_fail "quorvel.scr is not scheduled for deletion at the next start"
    next_logon=$(reg_value "$runonce_key" QuorvelUninstall) ||
      q_fail "no run of the uninstaller at the next logon"
    [[ $next_logon == "\"$win_folder\\uninstall.exe\" /S" ]] ||
      q_fail "the run at the next logon is: $next_logon"
    # A copy installed now would lose its files at the next start: Setup waits for it.
    run_status "$QUORVEL_INSTALLER" /S
    ((STATUS == 5)) || q_fail "Setup during an unfinished uninstall ended with status $STATUS"
    [[ -e $folder/uninstall.exe && ! -e $shortcut ]] || q_fail "Setup during an unfinished uninstall installed"

    # The next start: the other program no longer holds the file, and the logon runs the
    # uninstaller as the entry names it.
    kill "$holder"
    wait "$holder" 2>/dev/null
    run_quietly "$folder/uninstall.exe" /S
    wine reg delete "$runonce_key" /v QuorvelUninstall /f >/dev/null 2>&1
    expect_uninstalled
    ;;

  busy_folder)
    # Another program works in the install folder (its current folder): the files go, the empty
    # folder goes at the next start, and nothing of Quorvel is left to uninstall.
    : "${QUORVEL_HOLD_FILE:?set by CMake}"
    run_quietly "$QUORVEL_INSTALLER" /S
    (cd "$folder" && exec wine "$QUORVEL_HOLD_FILE" 'C:\windows\win.ini' >"$Q_TMP/holder.out" \
      2>>"$Q_TMP/wine.log") &
    holder=$!
    q_track "$holder"
    deadline=$((SECONDS + 30))
    until grep -q held "$Q_TMP/holder.out" || ((SECONDS > deadline)); do sleep 0.1; done
    grep -q held "$Q_TMP/holder.out" || q_fail "the program in the folder did not start"
    # As the system's list of programs runs it: from a copy of itself, which goes on alone.
    wine "$folder/uninstall.exe" /S >>"$Q_TMP/wine.log" 2>&1 || q_fail "uninstall.exe /S failed"
    deadline=$((SECONDS + 60))
    while wine reg query "$uninstall_key" >/dev/null 2>&1 && ((SECONDS < deadline)); do sleep 0.5; done
    wine reg query "$uninstall_key" >/dev/null 2>&1 && q_fail "the uninstall entry stays"
    [[ -d $folder ]] || q_fail "the folder in use is gone, the test tests nothing"
    [[ -z $(ls -A "$folder") ]] || q_fail "the uninstaller left $(ls -A "$folder")"
    wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
      /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' | grep -qiF "$win_folder\\" ||
      q_fail "the empty folder is not scheduled for removal at the next start"
    reg_has "$runonce_key" QuorvelUninstall && q_fail "a run at the next logon with nothing to do"
    ;;

  saver_state)
    # The user's SCRNSAVE.EXE and ScreenSaveActive before the install ("-": not set), the saver
    # the user chooses after it ("" for none), and both values after the uninstall.
    old_copy='C:\old\quorvel.scr'
    mkdir -p "$(unix_path 'C:\')/old"
    cp "$build_scr" "$(unix_path 'C:\')/old/quorvel.scr"
    cases=(
      "$previous|0||$previous|0"
      "$previous|1||$previous|1"
      "-|-||-|-"
      "-|0||-|0"
      "$previous|-||$previous|-"
      "$previous|0|C:\\windows\\system32\\other.scr|C:\\windows\\system32\\other.scr|1"
      "$old_copy|0||-|0"
    )
    for row in "${cases[@]}"; do
      IFS='|' read -r saver active chosen want_saver want_active <<<"$row"
      set_value "$desktop_key" SCRNSAVE.EXE "$saver"
      set_value "$desktop_key" ScreenSaveActive "$active"
      q_log "before the install: $saver|$active; chosen after it: '$chosen'"
      run_quietly "$QUORVEL_INSTALLER" /S
      expect_installed
      [[ -n $chosen ]] && set_value "$desktop_key" SCRNSAVE.EXE "$chosen"
      uninstall_in_place
      expect_uninstalled
      got="$(value_or_dash "$desktop_key" SCRNSAVE.EXE)|$(value_or_dash "$desktop_key" ScreenSaveActive)"
      [[ $got == "$want_saver|$want_active" ]] ||
        q_fail "before: $saver|$active, chosen after: '$chosen'; after the uninstall: $got," \
          "expected $want_saver|$want_active"
    done
    ;;

  second_install)
    set_value "$desktop_key" SCRNSAVE.EXE "$previous"
    set_value "$desktop_key" ScreenSaveActive 0
    run_quietly "$QUORVEL_INSTALLER" /S
    expect_installed
    touch -d 2001-01-01 "$folder/quorvel.scr" "$folder/uninstall.exe"
    start_installed /c
    q_wait_window Options 30 >/dev/null
    dialog=$QW_PID

    # The same command again: the copy is upgraded where it is, its dialog closed first.
    run_status "$QUORVEL_INSTALLER" /S
    ((STATUS == 0)) || q_fail "the upgrade ended with status $STATUS"
    qw_wait_exit "$dialog" 15
    for file in quorvel.scr uninstall.exe; do
      [[ $(stat -c %Y "$folder/$file") != "$(date -d 2001-01-01 +%s)" ]] ||
        q_fail "the upgrade left the old $file"
    done
    expect_installed
    [[ $(reg_value "$uninstall_key" PreviousScreenSaver) == "$previous" ]] ||
      q_fail "the upgrade took Quorvel for the user's screen saver:" \
        "$(reg_value "$uninstall_key" PreviousScreenSaver)"

    # Another folder: refused, nothing written there, the entry still names the first copy.
    run_status "$QUORVEL_INSTALLER" /S '/D=C:\Q2'
    ((STATUS == 3)) || q_fail "a silent install into C:\\Q2 ended with status $STATUS, expected 3"
    [[ ! -e $(unix_path 'C:\')/Q2 ]] || q_fail "the refused install wrote C:\\Q2: $(ls "$(unix_path 'C:\')/Q2")"
    [[ $(reg_value "$uninstall_key" InstallLocation) == "$win_folder" ]] ||
      q_fail "the entry now names $(reg_value "$uninstall_key" InstallLocation)"
    expect_installed

    uninstall_in_place
    expect_uninstalled
    [[ $(reg_value "$desktop_key" SCRNSAVE.EXE) == "$previous" ]] ||
      q_fail "the user's screen saver did not come back: $(value_or_dash "$desktop_key" SCRNSAVE.EXE)"
    [[ $(reg_value "$desktop_key" ScreenSaveActive) == 0 ]] || q_fail "ScreenSaveActive is not 0"
    ;;

  folder)
    c_drive=$(unix_path 'C:\')
    # Folders that hold another program's files, and one that is a file.
    mkdir -p "$c_drive/Full" "$c_drive/Other"
    echo "the user's notes" >"$c_drive/Full/notes.txt"
    echo "another program's uninstaller" >"$c_drive/Other/uninstall.exe"
    echo "a file" >"$c_drive/AFile"
    for target in Full Other AFile; do
      before=$(cd "$c_drive" && find "$target" -type f -exec md5sum {} +)
      run_status "$QUORVEL_INSTALLER" /S "/D=C:\\$target"
      ((STATUS == 4)) || q_fail "a silent install into C:\\$target ended with status $STATUS, expected 4"
      [[ $(cd "$c_drive" && find "$target" -type f -exec md5sum {} +) == "$before" ]] ||
        q_fail "the refused install changed C:\\$target"
      wine reg query "$uninstall_key" >/dev/null 2>&1 && q_fail "the refused install made an entry"
    done
    reg_has "$desktop_key" SCRNSAVE.EXE && q_fail "the refused install chose Quorvel as the saver"

    # An empty folder is the user's choice to give.
    mkdir "$c_drive/Empty"
    run_status "$QUORVEL_INSTALLER" /S '/D=C:\Empty'
    ((STATUS == 0)) || q_fail "a silent install into an empty C:\\Empty ended with status $STATUS"
    [[ -s $c_drive/Empty/quorvel.scr ]] || q_fail "no quorvel.scr in C:\\Empty"
    run_status 'C:\Empty\uninstall.exe' /S '_?=C:\Empty'
    ((STATUS == 0)) || q_fail "the uninstall from C:\\Empty ended with status $STATUS"
    [[ $(ls "$c_drive/Empty") == uninstall.exe ]] || q_fail "C:\\Empty holds $(ls "$c_drive/Empty")"
    rm -r "$c_drive/Empty"

    # The user keeps files of their own in the install folder: the upgrade counts only Quorvel's,
    # and the uninstaller leaves the user's.
    run_quietly "$QUORVEL_INSTALLER" /S
    head -c 3145728 /dev/zero >"$folder/big.bin"
    mkdir "$folder/mine"
    (cd "$folder/mine" && seq 1 2000 | xargs touch)
    run_status "$QUORVEL_INSTALLER" /S
    ((STATUS == 0)) || q_fail "the upgrade of a folder with the user's files ended with status $STATUS"
    expect_installed
    run_status "$win_folder\\uninstall.exe" /S "_?=$win_folder"
    ((STATUS == 0)) || q_fail "the uninstaller ended with status $STATUS"
    [[ $(ls "$folder") == "$(printf 'big.bin\nmine\nuninstall.exe')" ]] ||
      q_fail "the uninstaller left the folder with: $(ls "$folder")"
    (($(ls "$folder/mine" | wc -l) == 2000)) || q_fail "the uninstaller took the user's files"
    wine reg query "$uninstall_key" >/dev/null 2>&1 && q_fail "the uninstaller left its key"
    ;;

  interactive)
    # The user's way through Setup's windows, by keyboard. Setup's wizard and its message boxes
    # share the title; a message box is the small one.
    c_drive=$(unix_path 'C:\')
    # wait_setup_window KIND WHAT: waits for Setup's wizard ("wizard") or a message box ("box")
    # to show and to take the keyboard, which the keys sent next go to.
    wait_setup_window() {
      local deadline=$((SECONDS + 30)) id height
      while ((SECONDS < deadline)); do
        for id in $(xdotool search --onlyvisible --name "^Quorvel $QUORVEL_VERSION (Setup|Uninstall)" \
          2>/dev/null); do
          height=$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: [0-9]*x//p')
          [[ -n $height ]] || continue
          if { [[ $1 == box ]] && ((height < 200)); } || { [[ $1 == wizard ]] && ((height >= 200)); }
          then
            SETUP_WINDOW=$id
            [[ $(xdotool getwindowfocus 2>/dev/null) == "$id" ]] && return 0
          fi
        done
        sleep 0.1
      done
      q_fail "$2"
    }
    # press_return_until_closed: presses Return on the wizard until it closes: its last page
    # takes the key only once the work of the page before is done.
    press_return_until_closed() {
      local deadline=$((SECONDS + 60))
      while xdotool getwindowname "$SETUP_WINDOW" >/dev/null 2>&1 && ((SECONDS < deadline)); do
        [[ $(xdotool getwindowfocus 2>/dev/null) == "$SETUP_WINDOW" ]] && xdotool key Return
        sleep 0.5
      done
      xdotool getwindowname "$SETUP_WINDOW" >/dev/null 2>&1 && q_fail "the wizard stays open"
      return 0
    }
    # no_setup_box: waits until no message box of Setup shows.
    no_setup_box() {
      local deadline=$((SECONDS + 30)) id height open
      while ((SECONDS < deadline)); do
        open=
        for id in $(xdotool search --onlyvisible --name "^Quorvel $QUORVEL_VERSION Setup" 2>/dev/null); do
          height=$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: [0-9]*x//p')
          [[ -n $height ]] && ((height < 200)) && open=1
        done
        [[ -z $open ]] && return 0
        sleep 0.1
      done
      q_fail "the message box stays"
    }

    # A folder of another program's files: the folder page says so and stays.
    mkdir "$c_drive/Full"
    echo "the user's notes" >"$c_drive/Full/notes.txt"
    wine "$QUORVEL_INSTALLER" '/D=C:\Full' >>"$Q_TMP/wine.log" 2>&1 &
    setup=$!
    q_track "$setup"
    wait_setup_window wizard "Setup did not open"
    # Next on the welcome page, Next on the components, Install on the folder page.
    xdotool key Return Return Return
    wait_setup_window box "no message that C:\Full holds another program's files"
    qw_shot refused-folder
    xdotool key Return
    no_setup_box
    [[ $(ls "$c_drive/Full") == notes.txt ]] || q_fail "Setup wrote into C:\Full: $(ls "$c_drive/Full")"
    wine reg query "$uninstall_key" >/dev/null 2>&1 && q_fail "Setup made an entry for C:\Full"
    # Cancel, and Yes to the question whether to leave.
    xdotool key Escape
    wait_setup_window box "no question on Cancel"
    xdotool key Return
    qw_expect_exit "$setup" 1 30 "Setup cancelled"

    # A copy installed and its dialog open: Setup says where the copy is and offers to upgrade it.
    run_quietly "$QUORVEL_INSTALLER" /S
    touch -d 2001-01-01 "$folder/quorvel.scr"
    start_installed /c
    q_wait_window Options 30 >/dev/null
    dialog=$QW_PID
    wine "$QUORVEL_INSTALLER" '/D=C:\Elsewhere' >>"$Q_TMP/wine.log" 2>&1 &
    setup=$!
    q_track "$setup"
    wait_setup_window box "no question about the installed copy"
    qw_shot upgrade-question
    # No: Setup leaves, and nothing changes.
    xdotool key n
    qw_expect_exit "$setup" 1 30 "Setup with the upgrade declined"
    q_alive "$dialog" || q_fail "declining the upgrade closed the dialog"
    [[ $(stat -c %Y "$folder/quorvel.scr") == "$(date -d 2001-01-01 +%s)" ]] ||
      q_fail "declining the upgrade replaced quorvel.scr"

    wine "$QUORVEL_INSTALLER" '/D=C:\Elsewhere' >>"$Q_TMP/wine.log" 2>&1 &
    setup=$!
    q_track "$setup"
    wait_setup_window box "no question about the installed copy"
    xdotool key Return
    wait_setup_window wizard "no wizard after Yes to the upgrade"
    # Next on the welcome page, Install on the components: the folder is the copy's.
    xdotool key Return Return
    qw_expect_exit "$dialog" 0 30 "the dialog of the copy being upgraded"
    deadline=$((SECONDS + 30))
    until [[ $(stat -c %Y "$folder/quorvel.scr") != "$(date -d 2001-01-01 +%s)" ]] ||
      ((SECONDS > deadline)); do sleep 0.2; done
    [[ $(stat -c %Y "$folder/quorvel.scr") != "$(date -d 2001-01-01 +%s)" ]] ||
      q_fail "the upgrade did not replace quorvel.scr"
    # Finish, with "Open the Quorvel settings" ticked.
    press_return_until_closed
    qw_expect_exit "$setup" 0 30 "Setup after the upgrade"
    q_wait_window Options 30 >/dev/null
    [[ ! -e $c_drive/Elsewhere ]] || q_fail "the upgrade wrote C:\Elsewhere"
    expect_installed

    # The uninstaller, with the dialog the finish page opened still open.
    wine "$folder/uninstall.exe" >>"$Q_TMP/wine.log" 2>&1 || q_fail "uninstall.exe did not start"
    wait_setup_window wizard "the uninstaller did not open"
    # Next on the confirmation, Uninstall on the components.
    xdotool key Return Return
    deadline=$((SECONDS + 60))
    while wine reg query "$uninstall_key" >/dev/null 2>&1 && ((SECONDS < deadline)); do sleep 0.5; done
    qw_shot uninstalled
    press_return_until_closed
    wineserver -w
    expect_uninstalled
    [[ -z $(qw_saver_pids) ]] || q_fail "the dialog outlived the uninstall"
    ;;

  *) q_fail "unknown case $QUORVEL_CASE" ;;
esac
exit 0
