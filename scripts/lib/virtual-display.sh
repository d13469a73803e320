# Sourced by the scripts that show programs on a virtual display (Xvfb): a
# scratch folder ($work), the display, and the program started last
# ($app_pid), all gone when the script ends. Needs screen_size and
# start_timeout set.
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Ends the program started last, if it still runs.
stop_app() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}

start_virtual_display() {
  local fifo=$work/displayfd display_number
  mkfifo "$fifo"
  # -displayfd: Xvfb picks a free display and writes its number once it accepts clients.
  Xvfb -displayfd 3 -screen 0 "$screen_size" -br -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t "$start_timeout" display_number <"$fifo"
  export DISPLAY=":$display_number"
}
