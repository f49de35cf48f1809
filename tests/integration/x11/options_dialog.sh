# /c opens "Options"; typed and clicked changes and OK store the eight keys with the texts shown;
# Cancel stores nothing.
source "$QUORVEL_LIB"
source "$QUORVEL_X11_LIB"
q_start_xvfb
q_settings_home
q_fail "not written yet"
