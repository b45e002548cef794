#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
# Exits non-zero when anything fails. Tests that draw get a virtual display (Xvfb).
# Long stress runs (label "stress") are left out; `./test.sh --stress` runs only those.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
./scripts/build.sh
jobs=$(nproc)
labels=(-LE stress)
if [[ "${1:-}" == "--stress" ]]; then
  labels=(-L stress)
fi
run=(ctest --preset default -j "$jobs" "${labels[@]}")
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1400x24" "${run[@]}"
fi
exec "${run[@]}"
