#!/usr/bin/env bash
# Takes the README's screenshots with the real game in a real window (under Xvfb when there
# is no display): the title screen, the lobby, a level in flight, the success panel and the
# skin store.
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/quillo
[[ -x $game ]] || { echo "make_screenshots: build the game first (./run.sh or scripts/build.sh)" >&2; exit 1; }
run=()
[[ -n "${DISPLAY:-}" ]] || run=(xvfb-run -a -s "-screen 0 1280x1400x24")
shot() {  # shot NAME ARGS...: a fresh data folder each time, so every picture starts at level 1
  local name=$1; shift
  local data; data=$(mktemp -d)
  "${run[@]}" "$game" --data-dir "$data" --screenshot "docs/$name.png" "$@" >/dev/null 2>&1
  rm -rf "$data"
  echo "docs/$name.png"
}
shot title --update ask --frames 40
shot lobby --update download --frames 240
shot level --autoplay 1 --frames 255
shot success --autoplay 1 --frames 510
shot store --show PanelStore --frames 30
