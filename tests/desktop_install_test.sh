#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what the desktop sees of it: the files in
# their places, the desktop entry and the AppStream metadata accepted by their validators, and a
# *.VKR file known as the puzzle type and opened by the program, through the installed tree's
# MIME database and desktop entries alone. Usage: desktop_install_test.sh BUILD_DIR
# Exit 0: all accepted; 1: a check failed; 77: a tool is missing (nothing was checked).
set -u
if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$1
for tool in desktop-file-validate appstreamcli update-mime-database update-desktop-database gio xdg-mime; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed: cannot check" >&2; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: install"; exit 1; }

id=io.github.vekkura.vekkura
type=application/x-vekkura-puzzle
share=$prefix/share
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -x "$prefix/bin/vekkura" ] || fail "missing: bin/vekkura"
for file in applications/$id.desktop metainfo/$id.metainfo.xml mime/packages/$id.xml man/man1/vekkura.1 \
            icons/hicolor/{32x32,48x48,64x64,128x128,256x256}/apps/vekkura.png; do
  [ -f "$share/$file" ] || fail "missing: share/$file"
done
[ "$failures" -eq 0 ] || exit 1

desktop=$share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate"
for line in "Exec=vekkura %f" "MimeType=$type;" "StartupWMClass=Vekkura"; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks $line"
done
# Infos are allowed (a tag newer than this validator); warnings and pedantic notes are not.
appstreamcli validate --pedantic --no-net "$share/metainfo/$id.metainfo.xml" >"$tmp/as" 2>&1 \
  || fail "appstreamcli validate"
grep -E '^[EWP]:' "$tmp/as" && fail "appstreamcli: not clean"
# The tree check also ties the metainfo's launchable to the installed desktop entry.
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"
man -l "$share/man/man1/vekkura.1" >/dev/null 2>&1 || fail "the man page does not format"

# Only the installed tree's data: the system's own MIME types and programs stay out, so the
# answers below come from what was installed.
[ -f "$share/mime/mime.cache" ] || fail "the install did not register the MIME type"
[ -f "$share/applications/mimeinfo.cache" ] || fail "the install did not register the desktop entry"
mkdir -p "$tmp/home" "$tmp/files"
printf '1\r\n1\r\n3\r\n' > "$tmp/files/a.VKR"
cp "$tmp/files/a.VKR" "$tmp/files/b.vkr"
printf 'hello\n' > "$tmp/files/c.txt"
desk() {
  env XDG_DATA_DIRS="$share" XDG_DATA_HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home" \
      XDG_CONFIG_DIRS="$tmp/home" XDG_CURRENT_DESKTOP=GNOME PATH="$prefix/bin:$PATH" "$@" 2>/dev/null
}
for f in a.VKR b.vkr; do
  got=$(desk xdg-mime query filetype "$tmp/files/$f")
  [ "$got" = "$type" ] || fail "xdg-mime: $f is '$got'"
  got=$(desk gio info -a standard::content-type "$tmp/files/$f" | sed -n 's/.*standard::content-type: //p')
  [ "$got" = "$type" ] || fail "gio: $f is '$got'"
done
got=$(desk xdg-mime query filetype "$tmp/files/c.txt")
[ "$got" != "$type" ] || fail "xdg-mime: c.txt is a puzzle"
got=$(desk xdg-mime query default "$type")
[ "$got" = "$id.desktop" ] || fail "xdg-mime: the default program for $type is '$got'"
desk gio mime "$type" | grep -q "$id.desktop" || fail "gio mime: $(desk gio mime "$type")"
grep -q '<comment xml:lang="ja">' "$share/mime/packages/$id.xml" || fail "the MIME type has no Japanese comment"

echo "$failures failed"
[ "$failures" -eq 0 ]
