#!/usr/bin/env bash
# Runs one fuzz target for a while: builds it with clang and libFuzzer (address and
# undefined-behaviour sanitizers on) in build-fuzz/ and starts from its committed corpus.
#
#   scripts/fuzz.sh NAME SECONDS      e.g. scripts/fuzz.sh templates 600
#
# NAME is a target of tests/fuzz (json_mapper, templates, scenes, materials, archives, images,
# crash_reports, lua_loader, manifests). New interesting inputs are kept in build-fuzz/corpus/NAME; a
# crash is written to build-fuzz/crashes/NAME/ and ends the run with a failure: once fixed,
# add the input to tests/fuzz/corpus/NAME so that every test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -ne 2 || ! "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh NAME SECONDS" >&2
  exit 2
fi
name=$1
seconds=$2
if [[ ! -d "tests/fuzz/corpus/$name" ]]; then
  echo "fuzz: no target '$name'; targets: $(ls tests/fuzz/corpus | tr '\n' ' ')" >&2
  exit 2
fi

./scripts/setup.sh
# The compiler and libFuzzer are needed only here, not by the default build.
fuzz_packages=(clang libclang-rt-14-dev)
missing=()
for p in "${fuzz_packages[@]}"; do
  [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" == "install ok installed" ]] || missing+=("$p")
done
if ((${#missing[@]} > 0)); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "fuzz: missing packages: ${missing[*]}; run as root: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Address and undefined-behaviour sanitizers, without the function-type check: with coverage
# on, clang 14 cannot emit it for coroutine frames ("Cannot represent a difference across
# sections").
sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer"
cmake -S . -B build-fuzz -G Ninja "${launcher[@]}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQUILLO_FUZZ=ON -DQUILLO_SANITIZE=OFF \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-fuzz --target "fuzz_$name" -j "${JOBS:-6}"

found="build-fuzz/corpus/$name"
crashes="build-fuzz/crashes/$name"
mkdir -p "$found" "$crashes"
export LSAN_OPTIONS="suppressions=$PWD/cmake/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QUILLO_CONTENT_DIR="$PWD/content"
# The targets log every rejected input; stderr is closed for them (libFuzzer keeps its own).
exec "build-fuzz/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -close_fd_mask=2 -rss_limit_mb=2048 \
  -max_len=262144 -artifact_prefix="$crashes/" "$found" "tests/fuzz/corpus/$name"
