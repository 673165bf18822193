#!/usr/bin/env bash
# The recovery file with the program itself in a real X server: unsaved work is kept once the
# mode switches, the program is killed, and the next start offers it back (復元しますか); taken,
# the puzzle and its file's name are back in the window. Usage: recovery_session_test.sh PROGRAM.
# Exit 77 when the tools are missing.
set -u
program=$1
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed"; exit 77; }
done
if [ -z "${IN_XVFB:-}" ]; then
  # A display number of its own: other X servers may be starting on this machine at the same time.
  IN_XVFB=1 exec xvfb-run -a -n $((200 + RANDOM % 300)) -s "-screen 0 1024x768x24" "$0" "$@"
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tmp=$(mktemp -d)
export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$tmp/config XDG_STATE_HOME=$tmp/state
mkdir -p "$XDG_CONFIG_HOME"
trap '[ "$failures" -eq 0 ] || tail -n 20 "$tmp/stderr" 2>/dev/null; kill -9 $(jobs -p) 2>/dev/null; rm -rf "$tmp"' EXIT
# Waits up to 60 s, on a loaded machine too, until "$@" succeeds.
waitFor() {
  for _ in $(seq 300); do "$@" && return 0; sleep 0.2; done
  return 1
}
# Only a mapped window takes clicks: one that exists but is not yet shown would lose them.
window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
hasWindow() { [ -n "$(window "$1")" ]; }
click() {  # window, x, y in its client area
  xdotool mousemove --window "$1" --sync "$2" "$3" click 1
  sleep 0.3
}
recoveries() { ls "$XDG_STATE_HOME/vekkura/"recovery-*.VKR 2>/dev/null; }
hasRecovery() { [ -n "$(recoveries)" ]; }

# A puzzle of 2 x 2 numbers.
{
  printf '2\r\n2\r\n1\r\n2\r\n3\r\n4\r\n'
  for _ in $(seq 125); do printf '\r\n'; done
} > "$tmp/P.VKR"

"$program" "$tmp/P.VKR" >/dev/null 2>>"$tmp/stderr" &
pid=$!
waitFor hasWindow 'ヴェックラ - P.VKR' || { fail "the first run shows no window"; exit 1; }
wid=$(window 'ヴェックラ - P.VKR')
sleep 1.5  # a loaded machine may still be laying the window out
# 解答, a display cell (a change), then 入力: the mode switch keeps the unsaved work.
click "$wid" 44 69
click "$wid" 98 8
click "$wid" 44 69
waitFor hasRecovery || fail "no recovery file after a mode switch with unsaved work"
left=$(recoveries)
kill -9 "$pid"
wait "$pid" 2>/dev/null

"$program" >/dev/null 2>>"$tmp/stderr" &
pid=$!
waitFor hasWindow '^復元$' || fail "the next start offers nothing back"
box=$(window '^復元$')
if [ -n "$box" ]; then
  xdotool windowfocus --sync "$box" key Return  # はい, the box's first button
  waitFor hasWindow 'ヴェックラ - P.VKR' || fail "the puzzle's file is not named after the restore"
  gone() { [ ! -e "$left" ]; }
  waitFor gone || fail "the recovery file offered is still there"
fi
kill -9 "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

echo "$((3 - failures > 0 ? 3 - failures : 0)) passed, $failures failed"
[ "$failures" -eq 0 ]
