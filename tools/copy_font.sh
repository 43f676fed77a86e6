#!/usr/bin/env bash
# The game's font, "reisereise.ttf", is Lato Bold from Debian's fonts-lato (SIL Open Font License
# 1.1), copied under the name the game asks for, with its licence beside it. Without the file the
# engine falls back to DejaVu Sans.
# Usage: tools/copy_font.sh [--check]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
font=/usr/share/fonts/truetype/lato/Lato-Bold.ttf
licence=/usr/share/doc/fonts-lato/copyright
out=$here/Resources/reisereise.ttf
out_licence=$here/Resources/reisereise.ttf.LICENSE
if [ ! -f "$font" ] || [ ! -f "$licence" ]; then
  echo "copy_font: $font is missing (apt-get install fonts-lato)" >&2
  exit 1
fi
if [ "${1:-}" = "--check" ]; then
  cmp -s "$font" "$out" || { echo "copy_font: $out differs from $font" >&2; exit 1; }
  cmp -s "$licence" "$out_licence" || { echo "copy_font: $out_licence differs from $licence" >&2; exit 1; }
  exit 0
fi
cp "$font" "$out"
cp "$licence" "$out_licence"
