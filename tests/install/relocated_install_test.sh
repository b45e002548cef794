#!/usr/bin/env bash
# Installs the game into a temporary prefix, moves the prefix somewhere else, and plays two
# levels from another working folder: the game must find its content beside itself and keep
# its data in the XDG data home. As root the source tree is hidden under an empty file system
# and the installed content mounted read-only, in a mount namespace of this test's own. The
# Java host comes up from the installed jar as well.
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
touch "$work/installed"
prefix=$work/moved
mkdir -p "$work/home" "$work/elsewhere"
game=(env -u QUILLO_CONTENT_DIR -u QUILLO_JAVA_CLASSPATH XDG_DATA_HOME="$work/home" "$prefix/games/quillo" --headless)
# Runs the installed game with these flags, from another folder, with the source tree out of reach.
play() {
  if [[ $(id -u) -eq 0 ]] && unshare -m true 2>/dev/null; then
    (cd "$work/elsewhere" && unshare -m --propagation private bash -c '
      mount -t tmpfs none "$1" && mount --bind "$2" "$2" && mount -o remount,bind,ro "$2" && shift 2 && exec "$@"' \
      _ "$source" "$prefix/share/quillo" "${game[@]}" "$@" 2>&1)
  else
    (cd "$work/elsewhere" && "${game[@]}" "$@" 2>&1)
  fi
}
[[ $(id -u) -eq 0 ]] || echo "not root: the source tree stays visible; the installed content is found first all the same"
out=$(play --autoplay 2)
echo "$out" | tail -n 3
grep -q "autoplay: 2 levels, 2 with three stars, 0 failed" <<<"$out" || { echo "FAIL: two levels were not won"; exit 1; }
out=$(play --frames 5 --host jni) || { echo "$out" | tail -n 5; echo "FAIL: the Java host did not come up"; exit 1; }
[[ -s "$work/home/quillo/settings.db" ]] || { echo "FAIL: no settings.db in the XDG data home"; exit 1; }
written=$(find "$prefix" -newer "$work/installed")
[[ -z "$written" ]] || { echo "FAIL: the game wrote into its install: $written"; exit 1; }
echo "ok"
