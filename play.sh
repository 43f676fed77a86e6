#!/usr/bin/env bash
# Sets up, builds and plays the game: in a window where there is a display, headless otherwise.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh build
cmake --build build -j "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/zombie "$@"
else
  echo "play: no display found, running headless (see README for the script commands)"
  exec build/zombie --headless "$@"
fi
