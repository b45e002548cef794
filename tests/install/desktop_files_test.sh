#!/usr/bin/env bash
# The installed desktop entry and AppStream file pass their validators.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work" >/dev/null
desktop-file-validate "$work/share/applications/io.quillo.Quillo.desktop"
appstreamcli validate --no-net --explain "$work/share/metainfo/io.quillo.Quillo.metainfo.xml"
for size in 16 24 32 48 64 128 256 512; do
  [[ -s "$work/share/icons/hicolor/${size}x${size}/apps/io.quillo.Quillo.png" ]] || { echo "FAIL: no ${size}px icon"; exit 1; }
done
echo "ok"
