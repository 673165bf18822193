#!/bin/sh
# Checks the desktop files of an installed tree: validate.sh <prefix>, e.g. the DESTDIR of
# `cmake --install <build> --prefix <prefix>`. Exit 0: all accepted; 1: rejected or missing;
# 77: a validator is not installed (nothing was checked).
set -u
if [ $# -ne 1 ]; then
  echo "usage: $0 <installed prefix>" >&2
  exit 2
fi
prefix=$1
id=io.github.vekkura.Vekkura
share=$prefix/share

for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed: cannot check" >&2
    exit 77
  fi
done

status=0
if [ ! -x "$prefix/bin/vekkura" ]; then
  echo "missing: $prefix/bin/vekkura" >&2
  status=1
fi
for file in "$share/applications/$id.desktop" "$share/metainfo/$id.metainfo.xml"; do
  if [ ! -f "$file" ]; then
    echo "missing: $file" >&2
    status=1
  fi
done
for size in 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x$size/apps/vekkura.png
  if [ ! -f "$icon" ]; then
    echo "missing: $icon" >&2
    status=1
  fi
done
[ $status -eq 0 ] || exit 1

desktop-file-validate "$share/applications/$id.desktop" || status=1
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" || status=1
# The tree check also ties the metainfo's launchable to the installed desktop file.
appstreamcli validate-tree --no-net "$prefix" || status=1
exit $status
