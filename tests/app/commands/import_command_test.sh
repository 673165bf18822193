#!/usr/bin/env bash
# vekkura --import PICTURE OUT.VKR as a user meets it, without a screen: the puzzle file written
# by the program's own writer with the cells the reader found, one line of figures, and the exit
# codes 1 (no grid) and 2 (unreadable picture, OUT not writable, helper missing) with OUT untouched;
# pictures refused at once with their reason (no plain file, too many pixels, too large, cut off),
# the page of a TIFF that was read, which of two grids was read, a grid of too many cells refused,
# and a helper that dies with the program.
# Usage: import_command_test.sh PROGRAM PICTURES
set -u
program=$1
pictures=$2
helper=$(dirname "$program")/vekkura-import
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$tmp/out" 2>"$tmp/err"; }

# A clean picture: 6 rows, 7 columns, black squares where the picture has them.
run "$program" --import "$pictures/grids/clean_gothic_6x7.png" "$tmp/p.VKR"; code=$?
[ "$code" -eq 0 ] || fail "clean picture: exit code $code: $(cat "$tmp/err")"
[ "$(wc -l <"$tmp/out")" -eq 1 ] || fail "clean picture: not one line: $(cat "$tmp/out")"
grep -Eq '^縦 6、横 7、数字のマス [0-9]+、黒マス 3、確かでないマス [0-9]+、[0-9.]+ 秒$' "$tmp/out" \
  || fail "clean picture: figures line is: $(cat "$tmp/out")"
[ "$(wc -l <"$tmp/p.VKR")" -eq $((2 + 6 * 7 + 25 + 100)) ] || fail "puzzle file: wrong number of lines"
[ "$(head -c 6 "$tmp/p.VKR" | od -An -c | tr -d ' ')" = '6\r\n7\r\n' ] || fail "puzzle file: counts are not 6 and 7"
# The grid, column by column, is what the reader found (row by row in its answer); black squares
# are empty lines, at the places the picture's contents list.
"$helper" --cells "$pictures/grids/clean_gothic_6x7.png" >"$tmp/cells" || fail "helper --cells failed"
want=$(awk 'NR > 1 { for (c = 1; c <= NF; ++c) cell[c, NR - 2] = $c; n = NF; rows = NR - 1 }
            END { for (c = 1; c <= n; ++c) for (r = 0; r < rows; ++r) print (cell[c, r] == "#" ? "" : "x") }' \
       "$pictures/grids/clean_gothic_6x7.txt")
got=$(sed -n '3,44p' "$tmp/p.VKR" | tr -d '\r' | sed 's/.\+/x/')
[ "$got" = "$want" ] || fail "puzzle file: black squares not where the picture has them"
fromHelper=$(awk 'NR > 1 { sub(/ !$/, ""); v[NR - 2] = ($0 == "#" ? "" : $0) }
                  END { for (c = 0; c < 7; ++c) for (r = 0; r < 6; ++r) print v[r * 7 + c] }' "$tmp/cells")
[ "$(sed -n '3,44p' "$tmp/p.VKR" | tr -d '\r')" = "$fromHelper" ] || fail "puzzle file: cells differ from the reading"

# Failures leave an existing OUT as it was.
printf 'old' >"$tmp/keep.VKR"
check_failure() {  # expected code, picture, out, what
  run "$program" --import "$2" "$3"; code=$?
  [ "$code" -eq "$1" ] || fail "$4: exit code $code, not $1"
  [ -s "$tmp/out" ] && fail "$4: prints to the standard output"
  [ -s "$tmp/err" ] || fail "$4: no message"
}
check_failure 1 "$pictures/limits/no_grid.png" "$tmp/keep.VKR" "no grid"
check_failure 2 "$pictures/limits/damaged.png" "$tmp/keep.VKR" "damaged picture"
check_failure 2 "$tmp/none.png" "$tmp/keep.VKR" "missing picture"
[ "$(cat "$tmp/keep.VKR")" = old ] || fail "a failed import changed OUT"
check_failure 2 "$pictures/grids/clean_mincho_5x5.png" "$tmp/no/such/folder/p.VKR" "OUT in a missing folder"

# Refused before anything is decoded, each with its reason, and without waiting (a FIFO is not
# opened to wait for a writer, /dev/zero not read without end).
mkfifo "$tmp/fifo"
printf '\211PNG\r\n\032\n\0\0\0\rIHDR\0\0\165\060\0\0\165\060\010\002\0\0\0\0\0\0\0' >"$tmp/huge.png"
truncate -s 300M "$tmp/big.png"
photo="$pictures/photos/photo_6x6.jpg"
head -c $(($(wc -c <"$photo") * 6 / 10)) "$photo" >"$tmp/cut.jpg"
refused() {  # picture, the message's first line, what
  run timeout 20 "$program" --import "$1" "$tmp/keep.VKR"; code=$?
  [ "$code" -eq 2 ] || fail "$3: exit code $code"
  [ "$(head -n 1 "$tmp/err")" = "$2" ] || fail "$3: message is: $(cat "$tmp/err")"
  [ "$(cat "$tmp/keep.VKR")" = old ] || fail "$3: OUT changed"
}
refused /dev/zero "'/dev/zero' は通常のファイルではありません。" "/dev/zero"
refused "$tmp/fifo" "'$tmp/fifo' は通常のファイルではありません。" "a FIFO"
refused "$pictures" "'$pictures' はフォルダです。" "a folder"
refused "$tmp/huge.png" "画像が大きすぎます（30000 × 30000 ピクセル。読めるのは 5200 万ピクセルまでです）。" \
  "a PNG of 30000 x 30000 pixels"
refused "$tmp/big.png" "画像ファイルが大きすぎます（読めるのは 256 MB までです）。" "a file of 300 MB"
refused "$tmp/cut.jpg" "画像が途中で切れているか、壊れています。" "a JPEG cut off"

# OUT a folder is said to be one, before the picture is read.
run "$program" --import "$pictures/grids/clean_mincho_5x5.png" "$tmp"; code=$?
[ "$code" -eq 2 ] || fail "OUT a folder: exit code $code"
[ "$(cat "$tmp/err")" = "'$tmp' はフォルダです。" ] || fail "OUT a folder: message is: $(cat "$tmp/err")"

# Of a TIFF of two pages (a 5 x 5 grid, then a 6 x 7 one) the first is read, and that is said.
run "$program" --import "$pictures/limits/two_pages_5x5_6x7.tif" "$tmp/t.VKR"; code=$?
[ "$code" -eq 0 ] || fail "two pages: exit code $code: $(cat "$tmp/err")"
grep -q '^縦 5、横 5、' "$tmp/out" || fail "two pages: figures line is: $(cat "$tmp/out")"
[ "$(cat "$tmp/err")" = "2 ページの TIFF の 1 ページ目を読みました。" ] || fail "two pages: says: $(cat "$tmp/err")"

# Of a picture with two grids the larger is read, and it is said which.
run "$program" --import "$pictures/pages/two_grids_9x9_5x6.png" "$tmp/g.VKR"; code=$?
[ "$code" -eq 0 ] || fail "two grids: exit code $code: $(cat "$tmp/err")"
grep -q '^縦 9、横 9、' "$tmp/out" || fail "two grids: figures line is: $(cat "$tmp/out")"
[ "$(cat "$tmp/err")" = "画像に盤面が 2 つあります。いちばん大きい盤面（上）を読みました。" ] \
  || fail "two grids: says: $(cat "$tmp/err")"

# A grid of more cells than are read is refused with its size, not read as a smaller one.
run "$program" --import "$pictures/limits/too_many_cells_61.png" "$tmp/keep.VKR"; code=$?
[ "$code" -eq 1 ] || fail "61 x 61: exit code $code"
[ "$(head -n 1 "$tmp/err")" = "マスが多すぎます（61 × 61。読めるのは 60 × 60 までです）。" ] \
  || fail "61 x 61: says: $(cat "$tmp/err")"
[ "$(cat "$tmp/keep.VKR")" = old ] || fail "61 x 61: OUT changed"

# A helper that never ends dies with the program, even one killed outright.
gone() {  # pid: no such process, or a dead one not yet reaped
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)
  [ -z "$state" ] || [ "$state" = Z ]
}
mkdir "$tmp/fake" && cp "$program" "$tmp/fake/"
printf '#!/bin/sh\necho $$ > "%s"\nexec sleep 1000\n' "$tmp/helper.pid" >"$tmp/fake/vekkura-import"
chmod +x "$tmp/fake/vekkura-import"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tmp/fake/$(basename "$program")" \
  --import "$pictures/grids/clean_mincho_5x5.png" "$tmp/f.VKR" >/dev/null 2>&1 &
main=$!
for _ in $(seq 100); do [ -s "$tmp/helper.pid" ] && break; sleep 0.1; done
helper=$(cat "$tmp/helper.pid" 2>/dev/null)
kill -KILL "$main"; wait "$main" 2>/dev/null
if [ -z "$helper" ]; then
  fail "the fake helper did not start"
else
  for _ in $(seq 50); do gone "$helper" && break; sleep 0.1; done
  gone "$helper" || { fail "the helper outlived the program"; kill -KILL "$helper"; }
fi

# The program without its helper says so.
mkdir "$tmp/alone" && cp "$program" "$tmp/alone/"
run "$tmp/alone/$(basename "$program")" --import "$pictures/grids/clean_mincho_5x5.png" "$tmp/q.VKR"; code=$?
[ "$code" -eq 2 ] || fail "no helper: exit code $code"
grep -q 'vekkura-import' "$tmp/err" || fail "no helper: message is: $(cat "$tmp/err")"

echo "$failures failed"
[ "$failures" -eq 0 ]
