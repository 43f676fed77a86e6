#!/usr/bin/env bash
# The committed sounds are exactly what tools/gen_sounds.sh writes.
# Usage: sounds_up_to_date.sh SOURCE_DIR
set -euo pipefail
src=$1
out=$(mktemp -d "${TMPDIR:-/tmp}/zombie-sounds-check-$$-XXXXXX")
trap 'rm -rf "$out"' EXIT
"$src/tools/gen_sounds.sh" "$out" >/dev/null
if ! diff -rq "$out" "$src/Resources/AndroidSound"; then
  echo "sounds are stale: run tools/gen_sounds.sh and commit"
  exit 1
fi
echo "every sound is up to date"
