#!/usr/bin/env bash
# Takes the README's screenshots with the real game in a real window (under Xvfb when there
# is no display): the title screen, the lobby, a level in flight, the success panel and the
# skin store; then every screen in English and in Chinese.
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/quillo
[[ -x $game ]] || { echo "make_screenshots: build the game first (./run.sh or scripts/build.sh)" >&2; exit 1; }
run=()
[[ -n "${DISPLAY:-}" ]] || run=(xvfb-run -a -s "-screen 0 1280x1400x24")
shot() {  # shot NAME ARGS...: a fresh data folder each time, so every picture starts at level 1
  local name=$1; shift
  local data; data=$(mktemp -d)
  # An autoplay cut short by --frames exits 1 by design: the picture is what counts here.
  rm -f "docs/$name.png"
  "${run[@]}" "$game" --data-dir "$data" --screenshot "docs/$name.png" "$@" >/dev/null 2>&1 || true
  rm -rf "$data"
  [[ -s "docs/$name.png" ]] || { echo "make_screenshots: docs/$name.png was not written" >&2; exit 1; }
  echo "docs/$name.png"
}
shot title --update ask --frames 40
shot lobby --update download --frames 240
shot level --autoplay 1 --frames 255
shot success --autoplay 1 --frames 560
shot store --show PanelStore --frames 30
# Every screen in each language, as a first run on a system in that language shows it:
# docs/en/ and docs/zh/ hold the same pictures.
for language in en zh; do
  mkdir -p "docs/$language"
  export LANGUAGE=$language
  shot "$language/title" --update ask --frames 40
  # The update stage's screens as the answer passes them: start, the offer, the progress.
  # The offer shows for a few frames only and the fetches run in real time: look at these
  # three and take one again when it caught its neighbour.
  shot "$language/update-start" --update download --frames 16
  shot "$language/update-offer" --update download --frames 24
  shot "$language/update-progress" --update download --frames 26
  shot "$language/loading" --update download --frames 60
  shot "$language/lobby" --update download --frames 240
  shot "$language/level" --autoplay 1 --frames 255
  shot "$language/success" --autoplay 1 --frames 560
  for panel in PanelFaild PanelStore PanelSetting PanelRank PanelGuidance PanelGuidance1; do
    shot "$language/$panel" --show "$panel" --frames 40
  done
done
