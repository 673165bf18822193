#!/usr/bin/env bash
# The program's command line as a user meets it: --help and --version print and end without a
# screen, a wrong option gives the usage and exit code 2, and a file named on the command line
# is open in the window, whose class is the desktop entry's StartupWMClass (checked under Xvfb
# when it is installed). Usage: command_line_test.sh PROGRAM
set -u
program=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# No screen at all: a window would abort the program.
noscreen() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" >"$tmp/out" 2>"$tmp/err"; }

noscreen --help; code=$?
[ "$code" -eq 0 ] || fail "--help: exit code $code: $(cat "$tmp/err")"
grep -q -- '--version' "$tmp/out" || fail "--help prints no usage"
grep -q '使い方' "$tmp/out" || fail "--help: Qt's own texts are not in Japanese"
noscreen --version; code=$?
[ "$code" -eq 0 ] || fail "--version: exit code $code"
[ "$(cat "$tmp/out")" = "vekkura 1.0" ] || fail "--version prints: $(cat "$tmp/out")"
noscreen --no-such-option; code=$?
[ "$code" -eq 2 ] || fail "unknown option: exit code $code"
grep -q -- '--help' "$tmp/err" || fail "unknown option prints no usage"
[ -s "$tmp/out" ] && fail "unknown option prints to the standard output"

# The user's word list a folder, then a FIFO: --solve says so and goes on, neither aborting nor
# waiting for a writer.
printf '1\r\n2\r\n1\r\n2\r\n' > "$tmp/in.VKR"
mkdir -p "$tmp/data/vekkura/words.txt"
for kind in folder fifo; do
  if [ "$kind" = fifo ]; then rmdir "$tmp/data/vekkura/words.txt" && mkfifo "$tmp/data/vekkura/words.txt"; fi
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_DATA_HOME="$tmp/data" \
    timeout 60 "$program" --solve "$tmp/in.VKR" "$tmp/out.VKR" >"$tmp/out" 2>"$tmp/err"; code=$?
  { [ "$code" -eq 0 ] || [ "$code" -eq 1 ]; } || fail "--solve with words.txt a $kind: exit code $code"
  grep -q "自分の単語 .*words.txt を読めません" "$tmp/err" || fail "--solve with words.txt a $kind says: $(cat "$tmp/err")"
  [ -s "$tmp/out.VKR" ] || fail "--solve with words.txt a $kind wrote nothing"
  rm -f "$tmp/out.VKR"
done

# --pdf paints without any screen: a page of the chosen paper, the file's numbers on it.
noscreen --pdf --paper B5 "$tmp/in.VKR" "$tmp/out.pdf"; code=$?
[ "$code" -eq 0 ] || fail "--pdf: exit code $code: $(cat "$tmp/err")"
if command -v pdfinfo >/dev/null; then
  pdfinfo "$tmp/out.pdf" | grep -q '^Pages: *1$' || fail "--pdf wrote no page of one PDF"
  pdfinfo "$tmp/out.pdf" | grep -q '^Page size: *516 x 729 pts' || fail "--pdf --paper B5: $(pdfinfo "$tmp/out.pdf" | grep 'Page size')"
  pdftotext "$tmp/out.pdf" - | grep -q 'in.VKR' || fail "--pdf: the file's name is not on the page"
else
  fail "pdfinfo is missing (poppler-utils, scripts/packages/test.txt)"
fi
noscreen --pdf --kana some "$tmp/in.VKR" "$tmp/out.pdf"; code=$?
[ "$code" -eq 2 ] || fail "--kana some: exit code $code"
noscreen --paper B5 "$tmp/in.VKR"; code=$?
[ "$code" -eq 2 ] || fail "--paper without --pdf: exit code $code"
grep -q -- '--paper は --pdf と使います' "$tmp/err" || fail "--paper without --pdf says: $(cat "$tmp/err")"

if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v xprop >/dev/null; then
  # A puzzle of 1 × 2 cells, opened by name: its name is in the caption.
  class=$(sed -n 's/^StartupWMClass=//p' "$(dirname "$0")/../../../data/vekkura.desktop")
  printf '1\r\n2\r\n3\r\n\r\n' > "$tmp/最初.VKR"
  for _ in 1 2 3 4 5; do printf '\r\n' >> "$tmp/最初.VKR"; done
  # A display number of its own: other X servers may be starting on this machine at the same time.
  XDG_CONFIG_HOME=$tmp XDG_STATE_HOME=$tmp/state xvfb-run -a -n $((200 + RANDOM % 300)) -s "-screen 0 1024x768x24" bash -c '
    QT_QPA_PLATFORM=xcb "$1" "$2" >/dev/null 2>&1 & pid=$!
    for _ in $(seq 300); do  # a loaded machine may take seconds
      wid=$(xdotool search --name "ヴェックラ - 最初.VKR" 2>/dev/null | head -1)
      [ -n "$wid" ] && break
      sleep 0.1
    done
    [ -n "$wid" ] || { kill $pid; echo "FAIL: the named file is not open in the window"; exit 1; }
    # WM_CLASS(STRING) = "instance", "Class": the class is what the entry names.
    xprop -id "$wid" WM_CLASS | grep -q ", \"$3\"\$" \
      || { kill $pid; echo "FAIL: the window class is not $3"; exit 1; }
    kill $pid' _ "$program" "$tmp/最初.VKR" "$class" || fail "window with a named file"
else
  echo "xvfb-run, xdotool or xprop missing: the window with a named file is not checked"
fi

echo "$failures failed"
[ "$failures" -eq 0 ]
