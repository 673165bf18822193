#!/usr/bin/env bash
# The program in a real X server with a window manager: the stored placement comes back exactly
# (no creeping from run to run), and both Ｅｘｉｔ and the window's close command end the program
# with exit code 0. Usage: desktop_session_test.sh PROGRAM. Exit 77 when the tools are missing.
set -u
program=$1
for tool in xvfb-run openbox xdotool xprop; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed"; exit 77; }
done
if [ -z "${IN_XVFB:-}" ]; then
  # A display number of its own: other X servers may be starting on this machine at the same time.
  IN_XVFB=1 exec xvfb-run -a -n $((200 + RANDOM % 300)) -s "-screen 0 1024x768x24" "$0" "$@"
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME XDG_STATE_HOME
XDG_CONFIG_HOME=$(mktemp -d)
# Recovery files of a folder of its own: what another run left would be offered at the start.
XDG_STATE_HOME=$XDG_CONFIG_HOME/state
# Set up after the variables it reads, so that an early end under set -u still cleans up.
trap '[ "$failures" -eq 0 ] || tail -n 40 "$XDG_CONFIG_HOME/stderr" 2>/dev/null; rm -rf "$XDG_CONFIG_HOME"; kill $(jobs -p) 2>/dev/null' EXIT
openbox >/dev/null 2>>"$XDG_CONFIG_HOME/openbox" &
# Waits up to 60 s, on a loaded machine too, until "$@" succeeds.
waitFor() {
  for _ in $(seq 300); do "$@" && return 0; sleep 0.2; done
  return 1
}
# The window manager is up once it announces what it supports, the frame extents among them;
# a window mapped before that would stay without a frame.
wmReady() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_FRAME_EXTENTS; }
waitFor wmReady || { fail "the window manager did not start: $(cat "$XDG_CONFIG_HOME/openbox")"; exit 1; }
ini=$XDG_CONFIG_HOME/Vekkura.INI

# Starts the program, waits for its window, runs "$@" on it, and gives the exit code.
session() {
  "$program" >/dev/null 2>>"$XDG_CONFIG_HOME/stderr" &
  local pid=$!
  local wid=""
  findWindow() { wid=$(xdotool search --name 'ヴェックラ' 2>/dev/null | head -1); [ -n "$wid" ]; }
  waitFor findWindow || { kill "$pid"; fail "no window"; return 1; }
  # The program places the window again once the window manager has framed it: wait until the
  # frame is there and the window has stopped moving.
  framed() { xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =; }
  waitFor framed || { kill "$pid"; fail "no frame"; return 1; }
  local last="" now=""
  settled() {
    now=$(xdotool getwindowgeometry "$wid" 2>/dev/null | tr '\n' ' ')
    [ "$now" = "$last" ] && return 0
    last=$now; sleep 0.3; return 1
  }
  sleep 0.3
  waitFor settled
  "$@" "$wid"
  ended() { ! kill -0 "$pid" 2>/dev/null; }
  if ! waitFor ended; then kill "$pid"; fail "the program did not end"; return 1; fi
  wait "$pid"
}
closeCommand() { xdotool windowactivate --sync "$1" key --clearmodifiers alt+F4; }
exitButton() {
  xdotool windowactivate --sync "$1"
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove --window "$1" --sync 44 $((HEIGHT - 12)) click 1
}

stored=$XDG_CONFIG_HOME/stored
printf '[Pos]\r\nTop=50\r\nLeft=60\r\nHeight=500\r\nWidth=600\r\n' > "$stored"
cp "$stored" "$ini"
session closeCommand; code=$?
[ "$code" -eq 0 ] || fail "close command: exit code $code"
cmp -s "$ini" "$stored" || fail "placement after the close command: $(tr '\r\n' '  ' < "$ini")"

session exitButton; code=$?
[ "$code" -eq 0 ] || fail "Ｅｘｉｔ: exit code $code"
cmp -s "$ini" "$stored" || fail "placement after Ｅｘｉｔ: $(tr '\r\n' '  ' < "$ini")"

# A key the file lacks is left to the window manager: the other coordinate comes back as for a
# window started without a file, not as 0 less the frame.
key() { tr -d '\r' < "$ini" | sed -n "s/^$1=//p"; }
rm -f "$ini"
session closeCommand
freshTop=$(key Top) freshLeft=$(key Left)
printf '[Pos]\r\nTop=100\r\n' > "$ini"
session closeCommand
[ "$(key Top)/$(key Left)" = "100/$freshLeft" ] || fail "top alone: $(tr '\r\n' '  ' < "$ini")"
printf '[Pos]\r\nLeft=100\r\n' > "$ini"
session closeCommand
[ "$(key Top)/$(key Left)" = "$freshTop/100" ] || fail "left alone: $(tr '\r\n' '  ' < "$ini")"

echo "$((6 - failures > 0 ? 6 - failures : 0)) passed, $failures failed"
[ "$failures" -eq 0 ]
