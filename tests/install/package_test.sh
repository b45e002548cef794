#!/usr/bin/env bash
# The Debian package builds, holds the game where Debian keeps games, depends on the libraries
# dpkg-shlibdeps found and on the fonts, and lintian finds no error in it.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
deb=$(ls "$work"/quillo_*_*.deb)
echo "$(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for need in fonts-wqy-microhei libsdl2-2.0-0 libcurl4 libopenal1 libsndfile1 libzip4 libssl3 libbullet libc6; do
  grep -q "$need" <<<"$depends" || { echo "FAIL: Depends lacks $need"; exit 1; }
done
contents=$(dpkg-deb -c "$deb")
grep -q ' ./usr/games/quillo$' <<<"$contents" || { echo "FAIL: no /usr/games/quillo"; exit 1; }
lintian --fail-on error "$deb"
echo "ok"
