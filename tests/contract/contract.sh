# The backend contract: each behaviour below is written once and run against one backend through
# its adapter (adapters/BACKEND.sh), under that backend's real server.
#   bash contract.sh BACKEND              runs every behaviour, one process each, and prints a table
#   bash contract.sh BACKEND BEHAVIOUR    runs one: status 0 passes, 77 does not apply, else fails
# QUORVEL_CONTRACT=REGEX runs only the behaviours whose names match; QUORVEL_SHOTS=DIR keeps the
# pause pictures there.
#
# An adapter defines, for its backend:
#   C_LACKS[ABILITY]   why the backend has no window, resize, move, restack, signal, locks,
#                      settings or separate_moves (queued moves kept apart), unset where it has
#                      them; C_TERM_STATUS, the status SIGTERM gives
#   c_begin            a private server (and a fresh settings store)
#   c_store KEY TEXT   a stored setting for the next start
#   c_start saver|window, c_start_resizable W H, c_start_whole (a mode that shows the whole
#                      maze on screen), c_wait_picture [SECONDS], c_shot FILE
#   c_key, c_click, c_move, c_burst INPUT... (move or key, queued together), c_close, c_term
#   c_key_down, c_key_up, c_button_down, c_button_up: a key or the first button pressed and held,
#                      and let go
#   c_running, c_wait_end SECONDS (sets C_STATUS)
#   c_window_move, c_window_restack, c_window_resize W H, c_pointer (hidden or visible)
#   c_watch SECONDS FILE the milliseconds at which the saver's picture changed (unless
#                      C_LACKS[watch])
#   c_lock_paths, c_plant_lock KIND PATH, C_OTHER_USER; c_read_settings FILE (KEY=TEXT lines)
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
backend=${1:?usage: contract.sh BACKEND [BEHAVIOUR]}

behaviours=(shown_before_wait pointer_hidden_in_saver move_is_no_resize input_in_order
  fourth_move_ends press_ends close_and_signal untrusted_locks long_texts)

if (($# == 1)); then
  if [[ $backend == web ]] && [[ ! -f ${QUORVEL_WEB_SITE:-}/quorvel.wasm ||
    ! -d $here/../web/node_modules/puppeteer-core ]]; then
    echo "SKIP: no web build (scripts/web) or no browser test modules (npm ci in tests/web)"
    exit 77
  fi
  failed=()
  for b in "${behaviours[@]}"; do
    [[ -n ${QUORVEL_CONTRACT:-} && ! $b =~ $QUORVEL_CONTRACT ]] && continue
    start=$SECONDS
    status=0
    bash "${BASH_SOURCE[0]}" "$backend" "$b" >"${TMPDIR:-/tmp}/contract-$$-$b.log" 2>&1 ||
      status=$?
    case $status in
      0)
        verdict="passes"
        part=$(sed -n 's/^PART NOT APPLICABLE: //p' "${TMPDIR:-/tmp}/contract-$$-$b.log" | head -n 1)
        [[ -n $part ]] && verdict+=" (the rest not applicable: $part)"
        ;;
      77) verdict="not applicable: $(sed -n 's/^NOT APPLICABLE: //p' \
        "${TMPDIR:-/tmp}/contract-$$-$b.log" | head -n 1)" ;;
      *) verdict="FAILS" failed+=("$b") ;;
    esac
    printf '%-8s %-24s %s (%ss)\n' "$backend" "$b" "$verdict" $((SECONDS - start))
    [[ $verdict == FAILS ]] && sed 's/^/    /' "${TMPDIR:-/tmp}/contract-$$-$b.log"
    rm -f "${TMPDIR:-/tmp}/contract-$$-$b.log"
  done
  ((${#failed[@]} == 0)) || { echo "$backend fails: ${failed[*]}"; exit 1; }
  exit 0
fi

behaviour=$2
# The picture helpers first: an adapter's own helpers of the same name win.
source "$here/pictures.sh"
# shellcheck source=/dev/null
source "$here/adapters/$backend.sh"

# c_not_applicable REASON: this behaviour (or the part left) cannot exist on this backend.
c_not_applicable() {
  echo "NOT APPLICABLE: $*"
  exit 77
}

# c_needs ABILITY [rest]: ends the behaviour as not applicable when the adapter says the backend
# has no such thing (C_LACKS[ABILITY] holds the reason); with "rest", after the checks so far
# have passed, the behaviour passes for the part that applies.
c_needs() {
  [[ -z ${C_LACKS[$1]:-} ]] && return 0
  if [[ ${2:-} == rest ]]; then
    echo "PART NOT APPLICABLE: ${C_LACKS[$1]}"
    exit 0
  fi
  c_not_applicable "${C_LACKS[$1]}"
}

# expect_ends STATUS WHAT: the saver ends with STATUS.
expect_ends() {
  c_wait_end 20
  [[ $C_STATUS == "$1" ]] || q_fail "$2: the saver ended with status $C_STATUS, expected $1"
}

expect_running() {
  c_running || q_fail "the saver ended $1"
}

# What is drawn is on screen before a wait hands control back: during carving two pictures a
# moment apart differ (the steps reach the screen as they are drawn), and each pause shows the
# picture finished: after the carving the start marker (drawn last, just before the pause), after
# the solve the route's colour over much of the maze.
shown_before_wait() {
  c_begin
  c_store GenSpeed 10
  c_store MinCellSize 4
  c_store MaxCellSize 4
  c_start_whole
  c_wait_picture
  c_shot "$Q_TMP/step1.png"
  local end=$((SECONDS + $(q_limit 30))) moved=
  while ((SECONDS < end)); do
    sleep 0.3
    c_shot "$Q_TMP/step2.png"
    p_differ "$Q_TMP/step1.png" "$Q_TMP/step2.png" && moved=1 && break
  done
  [[ -n $moved ]] || q_fail "the carving does not reach the screen"
  p_same_scheme "$Q_TMP/step1.png" "$Q_TMP/step2.png" || q_fail "a new maze between two steps"
  c_close
  expect_ends 0 "a close request"

  c_store GenSpeed 1
  c_store SolveSpeed 1
  c_store MinCellSize 25
  c_store MaxCellSize 25
  c_start_whole
  c_wait_picture
  local end=$((SECONDS + 60)) carved= solved= marker path
  while ((SECONDS < end)) && [[ -z $carved || -z $solved ]]; do
    c_shot "$Q_TMP/still1.png"
    sleep 0.4
    c_shot "$Q_TMP/still2.png"
    # Nothing moving: a pause.
    p_differ "$Q_TMP/still1.png" "$Q_TMP/still2.png" && continue
    p_scheme "$Q_TMP/still1.png" >/dev/null || continue
    marker=$(p_count "$Q_TMP/still1.png" "$(p_start_marker "$Q_TMP/still1.png")")
    if ((marker == 0)); then
      q_fail "a pause shows a maze without its start marker: the last drawing is not on screen"
    fi
    if p_solved "$Q_TMP/still1.png"; then
      solved=1
      c_keep_shot "$Q_TMP/still1.png" solved.png
    else
      carved=1
      c_keep_shot "$Q_TMP/still1.png" carved.png
    fi
  done
  [[ -n $carved ]] || q_fail "no still picture of a carved maze within 60s"
  [[ -n $solved ]] || q_fail "no still picture of a solved maze within 60s"
  # How long each picture stood: the pauses' 2.5 s, and the steps' few milliseconds. A picture
  # that stands a good part of a second and then changes into the rest of a pause is one that
  # waited on screen for what had been drawn before the wait.
  if [[ -z ${C_LACKS[watch]:-} ]]; then
    c_watch 8 "$Q_TMP/changes"
    local stood
    # The first picture was on screen before the watch began.
    stood=$(awk 'NR > 2 { print $1 - last } { last = $1 }' "$Q_TMP/changes" | tr '\n' ' ')
    echo "pictures stood (ms): $stood"
    local pauses=0 ms before=0
    for ms in $stood; do
      ((ms >= 2000)) && pauses=$((pauses + 1))
      # A pause whose picture came late: a still of a fraction of a second right before it.
      ((ms >= 1500 && before > 120 && before < 1500)) &&
        q_fail "a picture stood ${before} ms before what was drawn before the wait reached the screen"
      before=$ms
    done
    ((pauses >= 2)) || q_fail "fewer than two pauses seen in 8s: $stood"
  fi
  c_close
  expect_ends 0 "a close request"
}

# The pointer is hidden over the full-screen saver and shown over the windowed one.
pointer_hidden_in_saver() {
  c_begin
  c_start saver
  c_wait_picture
  [[ $(c_pointer) == hidden ]] || q_fail "the pointer shows over the full-screen saver"
  c_key
  expect_ends 0 "a key"
  c_needs window rest
  c_start window
  c_wait_picture
  [[ $(c_pointer) == visible ]] || q_fail "the pointer is hidden over the windowed saver"
  c_close
  expect_ends 0 "a close request"
}

# A move or a restack of the window keeps the maze (no new maze), a resize makes exactly one new
# maze, of the new size, which then goes on being carved.
move_is_no_resize() {
  c_begin
  c_needs resize
  c_store GenSpeed 10
  c_store MinCellSize 4
  c_store MaxCellSize 4
  c_start_resizable 640 480
  c_wait_picture
  c_shot "$Q_TMP/before.png"
  local change
  for change in move restack; do
    if [[ -n ${C_LACKS[$change]:-} ]]; then
      echo "no $change: ${C_LACKS[$change]}"
      continue
    fi
    "c_window_$change"
    sleep 0.7
    c_shot "$Q_TMP/after-$change.png"
    p_same_maze "$Q_TMP/before.png" "$Q_TMP/after-$change.png" ||
      q_fail "a window $change started a new maze"
    cp "$Q_TMP/after-$change.png" "$Q_TMP/before.png"
  done
  c_window_resize 480 360
  # The new maze: 4-pixel cells filling the new size, not the old picture (which a page shows
  # scaled for a moment).
  local end=$((SECONDS + 20)) fits=
  while ((SECONDS < end)); do
    c_shot "$Q_TMP/resized.png"
    if p_fits "$Q_TMP/resized.png" 480 360 4 &&
      ! p_same_maze "$Q_TMP/before.png" "$Q_TMP/resized.png" 2>/dev/null; then
      fits=1
      break
    fi
    sleep 0.2
  done
  [[ -n $fits ]] || q_fail "no new maze of the new size after a resize"
  sleep 0.7
  c_shot "$Q_TMP/resized2.png"
  p_same_maze "$Q_TMP/resized.png" "$Q_TMP/resized2.png" ||
    q_fail "the resize started more than one new maze"
  c_close
  expect_ends 0 "a close request"
}

# Input queued together reaches the saver whole and in the order it came: three pointer moves
# sent at once leave it running, three moves and then a key end it, and so do four moves at once
# (none of them merged into another).
input_in_order() {
  c_begin
  c_store IgnoreMouse False
  c_store GenSpeed 10
  c_start saver
  c_wait_picture
  c_burst move move move
  sleep 1
  expect_running "on three moves sent at once"
  c_key
  expect_ends 0 "a key after three moves"
  c_start saver
  c_wait_picture
  c_burst move move move key
  expect_ends 0 "three moves and a key sent at once"
  # Each queued move counts: four at once are the fourth move.
  c_needs separate_moves rest
  c_start saver
  c_wait_picture
  c_burst move move move move
  expect_ends 0 "four moves sent at once"
}

# A key, a click and the fourth pointer move end the saver with status 0; the third move does not.
fourth_move_ends() {
  c_begin
  c_store IgnoreMouse False
  local input
  for input in key click; do
    c_start saver
    c_wait_picture
    "c_$input"
    expect_ends 0 "a $input"
  done
  c_start saver
  c_wait_picture
  c_move
  c_move
  c_move
  sleep 1
  expect_running "on the third pointer move"
  c_move
  expect_ends 0 "the fourth pointer move"
}

# The press ends the saver, not the release: a key pressed and held ends it with status 0 before
# it is let go, and so does a button pressed and held.
press_ends() {
  c_begin
  local input end
  for input in key button; do
    c_start saver
    c_wait_picture
    "c_${input}_down"
    end=$((SECONDS + 20))
    while c_running && ((SECONDS < end)); do sleep 0.1; done
    if c_running; then
      "c_${input}_up"
      q_fail "a $input pressed and held for 20s did not end the saver"
    fi
    "c_${input}_up"
    expect_ends 0 "a $input pressed and held"
  done
}

# A close request ends the saver with status 0; SIGTERM ends it the way the program does.
close_and_signal() {
  c_begin
  c_start saver
  c_wait_picture
  c_close
  expect_ends 0 "a close request"
  c_needs signal rest
  c_start saver
  c_wait_picture
  c_term
  expect_ends "$C_TERM_STATUS" "SIGTERM"
}

# Lock files that are not the saver's own regular files are never trusted: another user's file
# (held by a process as a running saver would hold it), a FIFO, a symbolic link to a held file and
# a directory at every lock path leave the full-screen saver starting as if no other ran, and are
# left as they were.
untrusted_locks() {
  c_begin
  c_needs locks
  c_start saver
  c_wait_picture
  local locks
  mapfile -t locks < <(c_lock_paths)
  ((${#locks[@]} > 0)) || q_fail "the saver made no lock file"
  echo "lock files: ${locks[*]}"
  c_key
  expect_ends 0 "a key"
  local kind lock
  for kind in foreign fifo symlink directory; do
    rm -rf "${locks[@]}"
    for lock in "${locks[@]}"; do c_plant_lock "$kind" "$lock"; done
    c_start saver
    c_wait_picture 20
    expect_running "with a $kind at the lock paths: it trusted it"
    c_key
    expect_ends 0 "a key"
    for lock in "${locks[@]}"; do
      case $kind in
        foreign) [[ -f $lock && $(stat -c %U "$lock") == "$C_OTHER_USER" ]] ;;
        fifo) [[ -p $lock ]] ;;
        symlink) [[ -L $lock && ! -s $lock.target ]] ;;
        directory) [[ -d $lock ]] ;;
      esac || q_fail "the saver changed the $kind at $lock"
    done
  done
}

# Stored texts longer than 64 bytes read whole, as the desktop reads them: 300 bytes of a number
# with leading zeros read as that number, or (in an options dialog's cell-size box, which shows
# the stored text unchanged) as the whole text.
long_texts() {
  c_begin
  c_needs settings
  local zeros
  zeros=$(printf '0%.0s' $(seq 1 298))
  c_store GenSpeed "${zeros}7"
  c_store MaxCellSize "${zeros}31"
  c_read_settings "$Q_TMP/read"
  grep -qx GenSpeed=7 "$Q_TMP/read" &&
    grep -qx -e MaxCellSize=31 -e "MaxCellSize=${zeros}31" "$Q_TMP/read" ||
    q_fail "300-byte texts read as: $(tr '\n' ' ' <"$Q_TMP/read")"
}

declare -F "$behaviour" >/dev/null || q_fail "no behaviour named $behaviour"
"$behaviour"
