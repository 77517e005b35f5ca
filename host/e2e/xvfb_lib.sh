# shellcheck shell=bash
# A real X server (Xvfb) for the tests that press real keys (xdotool);
# sourced after e2e_lib.sh, in the test's folder, not run. Skips the test
# (exit 77) when Xvfb or xdotool is missing; stops the server when the test
# ends, then keeps or removes the folder as e2e_lib.sh does.

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "skipped: Xvfb or xdotool is not installed"
  # Nothing was tested, so the empty folder goes too.
  trap - EXIT
  cd / && rm -rf "$work"
  exit 77
fi

# Xvfb picks a free display and writes its number to descriptor 3, so that
# tests running side by side never race for one.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display 2>xvfb.log &
xvfb=$!
stop_xvfb() {
  local status=$?
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  (exit "$status")
  keep_or_remove
}
trap stop_xvfb EXIT
for _ in $(seq 100); do [ -s display ] && break; sleep 0.1; done
[ -s display ] || { echo "Xvfb did not start: $(cat xvfb.log)" >&2; exit 1; }
export DISPLAY=":$(head -n1 display)"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# focus TITLE: waits for the window and gives it the keyboard, as a window
# manager would.
focus() {
  local id
  id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n1)
  [ -n "$id" ] || { fail "no window '$1' appeared"; return 1; }
  xdotool windowfocus --sync "$id"
  sleep 0.3
}

# edit STATUS STEP...: runs edit_cmd (the caller sets it, e.g. lumora edit
# p.lum) and plays the steps: "@TITLE" waits for that window and focuses it,
# "=TEXT" types TEXT, "!COMMAND" runs a shell command while the sheet is
# open, anything else is an xdotool key name; step_pause seconds between
# steps. Then waits for lumora and checks its status.
edit() {
  local want=$1
  shift
  timeout 60 "${edit_cmd[@]}" >out 2>err &
  local pid=$!
  focus Lumora
  local step
  for step in "$@"; do
    case $step in
      @*) focus "${step#@}" ;;
      =*) xdotool type --delay 20 "${step#=}" ;;
      !*) eval "${step#!}" ;;
      *) xdotool key "$step" ;;
    esac
    sleep "${step_pause:-0.2}"
  done
  wait "$pid"
  local got=$?
  [ "$got" -eq "$want" ] || fail "lumora edit exited $got, expected $want; stderr: $(cat err)"
}
