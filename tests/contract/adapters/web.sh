# The contract's adapter for the web saver: headless Chromium on the built site, through
# web_driver.mjs (puppeteer), which this shell talks to one line at a time.
source "$QUORVEL_LIB"

: "${QUORVEL_WEB_SITE:?the built site (scripts/web)}"
declare -A C_LACKS=(
  [window]="the page has no windowed saver: its saver always covers the page"
  [move]="a page cannot move its browser window"
  [restack]="a page cannot restack its browser window"
  [signal]="a page gets no signals; the page's own close is its only end from outside"
  [locks]="a page keeps no lock files"
)

# c_web COMMAND...: one command to the driver; prints the value of its answer.
c_web() {
  echo "$*" >&"${C_DRIVER[1]}"
  local answer
  IFS= read -r -t 120 answer <&"${C_DRIVER[0]}" || q_fail "the browser driver did not answer $1"
  [[ $answer == ok* ]] || q_fail "browser: $1: $answer"
  answer=${answer#ok}
  echo "${answer# }"
}

c_begin() {
  coproc C_DRIVER { node "$(dirname "${BASH_SOURCE[0]}")/../web_driver.mjs" "$QUORVEL_WEB_SITE" 2>"$Q_TMP/driver.log"; }
  q_track "$C_DRIVER_PID"
  c_web begin >/dev/null
}

c_store() { c_web store "$1" "$2" >/dev/null; }
c_start() { c_web start >/dev/null; }
c_start_whole() { c_start; }
# The saver covering a page of that size; a resize is the page's.
c_start_resizable() {
  c_web viewport "$1" "$2" >/dev/null
  c_start
}
c_window_resize() { c_web viewport "$1" "$2" >/dev/null; }
c_wait_picture() {
  local end=$((SECONDS + ${1:-40}))
  while ((SECONDS < end)); do
    c_shot "$Q_TMP/wait.png"
    q_shows_maze "$Q_TMP/wait.png" && return 0
    sleep 0.3
  done
  q_fail "no maze within ${1:-40}s"
}
c_shot() { c_web shot "$1" >/dev/null; }
c_keep_shot() { [[ -n ${QUORVEL_SHOTS:-} ]] && cp "$1" "$QUORVEL_SHOTS/web-$2"; return 0; }
c_key() { c_web key >/dev/null; }
c_click() { c_web click >/dev/null; }
c_key_down() { c_web keydown >/dev/null; }
c_key_up() { c_web keyup >/dev/null; }
c_button_down() { c_web buttondown >/dev/null; }
c_button_up() { c_web buttonup >/dev/null; }
c_move() {
  c_web move >/dev/null
  sleep 0.3
}
c_burst() { c_web burst "$@" >/dev/null; }
c_close() { c_web close >/dev/null; }
c_running() { [[ $(c_web running) == true ]]; }
# The page has no exit status: a saver that has ended normally is back at the start screen (0).
c_wait_end() {
  local end=$((SECONDS + $1))
  while ((SECONDS < end)); do
    c_running || { C_STATUS=0; return 0; }
    sleep 0.1
  done
  C_STATUS=running
}
c_pointer() { c_web pointer; }
# c_watch SECONDS FILE: the moments the saver's canvas changed, read back at each browser frame.
c_watch() {
  local changes
  changes=$(c_web watch "$1") || q_fail "cannot watch the canvas"
  tr ' ' '\n' <<<"$changes" >"$2"
}
c_read_settings() { c_web settings >"$1"; sed -i "s/;/\n/g" "$1"; }
