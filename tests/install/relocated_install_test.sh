#!/usr/bin/env bash
# Installs the game into a temporary prefix, moves the prefix somewhere else, and plays two
# levels from another working folder: the game must find its content beside itself and keep
# its data in the XDG data home. As root the source tree is hidden under an empty file system
# and the installed content mounted read-only, in a mount namespace of this test's own.
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
touch "$work/installed"
prefix=$work/moved
mkdir -p "$work/home" "$work/elsewhere"
run=(env -u QUILLO_CONTENT_DIR XDG_DATA_HOME="$work/home" "$prefix/games/quillo" --headless --autoplay 2)
if [[ $(id -u) -eq 0 ]] && unshare -m true 2>/dev/null; then
  out=$(cd "$work/elsewhere" && unshare -m --propagation private bash -c '
    mount -t tmpfs none "$1" && mount --bind "$2" "$2" && mount -o remount,bind,ro "$2" && shift 2 && exec "$@"' \
    _ "$source" "$prefix/share/quillo" "${run[@]}" 2>&1)
else
  echo "not root: the source tree stays visible; the installed content is found first all the same"
  out=$(cd "$work/elsewhere" && "${run[@]}" 2>&1)
fi
echo "$out" | tail -n 3
grep -q "autoplay: 2 levels, 2 with three stars, 0 failed" <<<"$out" || { echo "FAIL: two levels were not won"; exit 1; }
[[ -s "$work/home/quillo/settings.db" ]] || { echo "FAIL: no settings.db in the XDG data home"; exit 1; }
written=$(find "$prefix" -newer "$work/installed")
[[ -z "$written" ]] || { echo "FAIL: the game wrote into its install: $written"; exit 1; }
echo "ok"
