#!/usr/bin/env bash
# Sets up, builds and plays the game: in a window where there is a display; otherwise a short
# headless demo that leaves a screenshot. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh build
cmake --build build -j "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/zombie "$@"
fi
shot=build/play-demo.png
echo "play: no display found, so the game runs headless with the demo script tools/demo.script:"
echo "play:   level 1 opens, the hero walks right and attacks, and a screenshot goes to $shot"
rm -f "$shot"
# Its own save folder, so that the demo leaves the player's progress alone; arguments given to
# play.sh come later and win (./play.sh --start-level 5, ./play.sh --script my.script).
status=0
build/zombie --headless --data-dir build/play-demo-data --start-level 0 --script tools/demo.script "$@" || status=$?
if [ "$status" -eq 0 ] && [ -f "$shot" ]; then
  echo "play: done; the picture is $shot"
fi
echo "play: to drive the game yourself, give it harness commands (README, \"The headless harness\"):"
echo "play:   printf 'frames 120\\nkey Right down\\nframes 30\\nstate\\nquit\\n' | build/zombie --headless --start-level 0"
echo "play:   ./play.sh --script FILE    (or --script - to type commands; build/zombie --help lists the options)"
exit "$status"
