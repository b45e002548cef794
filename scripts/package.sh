#!/usr/bin/env bash
# Builds the Debian package of the game: build/package/quillo_<version>_<arch>.deb, then checks
# it with lintian when lintian is installed. Runtime dependencies come from dpkg-shlibdeps.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh
(cd build && cpack -G DEB -B package >/dev/null)
deb=$(ls -t build/package/quillo_*.deb | head -n 1)
echo "package: $deb"
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb"
fi
