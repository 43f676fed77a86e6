#!/usr/bin/env bash
# Pictures of the screens that exist, for docs/screenshots/: a battle in each of the four scenes, the
# cover, the level-select map, its level dialog and the shop, each made by a headless harness run of
# the real game (a fixed seed and clock, its own save folder), so running it again gives the same
# pictures. A fresh save's map guide lets nothing but its first level be tapped, so the shop's run
# starts from a save whose guide is done and whose daily gift is taken.
# Usage: tools/make_screenshots.sh [OUTPUT_DIR]   (ZOMBIE=path/to/zombie, default build/zombie)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
zombie=${ZOMBIE:-$here/build/zombie}
out=${1:-$here/docs/screenshots}
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/zombie-shots-$$-XXXXXX")
trap 'rm -rf "$work"' EXIT

shot() { # name "script lines" [game options...]
  local name=$1 lines=$2
  shift 2
  printf '%b\nscreenshot %s\nquit\n' "$lines" "$out/$name.png" >"$work/$name.script"
  "$zombie" --headless --data-dir "$work/data-$name" --seed 7 --clock 1798000000000 --script "$work/$name.script" "$@" \
    >/dev/null 2>"$work/$name.log" || { cat "$work/$name.log" >&2; exit 1; }
}

# A battle: walk right for a while, then stand and shoot at the zombies that come (four taps a
# second, so the last hits' debris is still flying).
taps=$(for _ in $(seq 24); do printf '\\nkey J down\\nframes 3\\nkey J up\\nframes 12'; done)
walk="frames 60\\nkey Right down\\nwait 2500\\nkey Right up$taps"
shot battle_scene1 "$walk" --start-level 1
shot battle_scene2 "$walk" --start-level 8
shot battle_scene3 "$walk" --start-level 16
shot battle_scene4 "$walk" --start-level 24
shot cover 'screen 1\nwait 2500'
shot map 'screen 4\nwait 1500'
shot level_dialog 'screen 4\nwait 1500\ntap-node level_0\nwait 1500'
# The guide file with every step done, and the day's gift claimed an hour before the clock.
now32=$(( (1798000000000 % 4294967296) ))
[ "$now32" -ge 2147483648 ] && now32=$(( now32 - 4294967296 ))
mkdir -p "$work/data-shop"
python3 -c 'import struct,sys; sys.stdout.buffer.write(struct.pack("<18i", *([1] * 18)))' >"$work/data-shop/zombieDataGuide.dat"
python3 -c 'import struct,sys; n=int(sys.argv[1]); sys.stdout.buffer.write(struct.pack("<8i", n - 3600000, 1, 0, 0, 0, 0, 0, 0))' "$now32" \
  >"$work/data-shop/zombieDayLoginGiftData.dat"
shot shop 'screen 4\nwait 4000\ntap-node map_shop\nwait 1000'
echo "make_screenshots: $(ls "$out" | wc -l) pictures in $out"
