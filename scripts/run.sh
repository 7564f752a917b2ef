#!/usr/bin/env bash
# Sets up, builds and starts Trove. With no display it plays a short headless demo instead and says
# where its screenshots went. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target trove
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ $# -eq 0 ]; then
  exec ./build/release/trove
elif [ $# -gt 0 ]; then
  exec ./build/release/trove "$@"
else
  out="$PWD/out/demo"
  rm -rf "$out" && mkdir -p "$out"
  echo "No display found: playing a short headless demo."
  ./build/release/trove --headless --autoplay --data-dir "$out/data" --screenshot-dir "$out/screenshots"
  echo "Screenshots are in $out/screenshots"
fi
