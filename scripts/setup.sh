#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests build against.
# Safe to run twice: it asks dpkg what is already there and installs only the rest.
# As root it runs apt-get itself; otherwise it prints the exact command and stops.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ca-certificates
  libsdl2-dev libepoxy-dev libgl1-mesa-dri
  libx11-dev  # the window's own X connection for its GL context
  libbullet-dev
  libopenal-dev libsndfile1-dev
  libfreetype-dev fonts-wqy-microhei fonts-dejavu-core
  libstb-dev nlohmann-json3-dev
  libcurl4-openssl-dev libsqlite3-dev libssl-dev libzip-dev libpcre2-dev
  liblua5.4-dev openjdk-17-jdk-headless libcli11-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  xvfb xauth curl sox
  python3  # a plain static file server (http.server) for the content-update test
  dpkg-dev lintian desktop-file-utils appstream man-db  # packaging: shlibdeps, checks, man pages
  libunwind-dev  # crash reports: walking the crashed stack without allocating
  libdw-dev      # crash reports: file and line of each frame from the DWARF data
  gettext        # the translation catalogues are checked with msgfmt
  postgresql  # quillo-rankd's shared store; its tests start a scratch server
  libpq-dev  # quillo-rankd's PostgreSQL client
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

cmd="apt-get install -y --no-install-recommends ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  echo "setup: missing packages: ${missing[*]}" >&2
  echo "setup: run as root:  apt-get update && $cmd" >&2
  exit 1
fi

echo "setup: installing ${#missing[@]} package(s): ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# shellcheck disable=SC2086
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
