#!/usr/bin/env bash
# Installs the Debian packages Trove builds and runs with. Needs root or sudo.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-gfx-dev
  fonts-noto-color-emoji fonts-dejavu-core
  nlohmann-json3-dev libglm-dev libcli11-dev libspdlog-dev libsqlite3-dev
  libcurl4-openssl-dev libcpp-httplib-dev ca-certificates
  libnotify-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb libxtst-dev
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "trove setup: need root or sudo to install: ${missing[*]}" >&2
    exit 1
  fi
fi
echo "trove setup: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
