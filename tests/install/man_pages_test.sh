#!/usr/bin/env bash
# Every long flag that a program's --help lists has an entry in its man page, and every page
# renders without warnings.
set -euo pipefail
build=$1 pages=$2
status=0
for page in "$pages"/*.[0-9]; do
  program=$(basename "${page%.*}")
  exe="$build/$program"
  [[ -x "$exe" ]] || { echo "FAIL: $program has a man page but no executable in $build"; status=1; continue; }
  warnings=$(man --warnings -l "$page" 2>&1 >/dev/null || true)
  [[ -z "$warnings" ]] || { echo "FAIL: $page: $warnings"; status=1; }
  for flag in $("$exe" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "${flag//-/\\-}" "$page" || { echo "FAIL: $program $flag is missing from $(basename "$page")"; status=1; }
  done
done
[[ $status -eq 0 ]] && echo "ok"
exit $status
