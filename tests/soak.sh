#!/usr/bin/env bash
# Soak: N battles over every level in one run of the sanitizer build, each played by the same fixed
# input (some 30 seconds of walking, attacking, turning and jumping). Fails on any sanitizer report,
# on a failed start, or when the live heap after a battle grew from the first tenth of the battles
# to the last tenth.
# Usage: tests/soak.sh N        (builds build-asan/ as test.sh --sanitize does)
set -euo pipefail
cd "$(dirname "$0")/.."
battles=${1:?usage: tests/soak.sh N}
[ "$battles" -ge 10 ] || { echo "soak: at least 10 battles" >&2; exit 2; }
# Growth allowed between the two tenths, in percent and in bytes (allocator and cache noise).
allow_percent=${SOAK_ALLOW_PERCENT:-5}
allow_bytes=${SOAK_ALLOW_BYTES:-1048576}

build=build-asan
tools/setup.sh "$build" -DZOMBIE_WERROR=ON -DZOMBIE_SANITIZE=ON -DZOMBIE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
cmake --build "$build" -j "${SOAK_BUILD_JOBS:-6}" --target zombie

work=$(mktemp -d /tmp/zombie-soak-XXXXXX)
trap 'rm -rf "$work"' EXIT
levels=(999)
for i in $(seq 0 29); do levels+=("$i"); done

play() { # one battle of level $1: some 30 seconds of walking both ways, attacking, jumping
  echo "level $1"
  echo "frames 60"
  for _ in 1 2 3 4; do
    cat <<'SCRIPT'
key Right down
frames 90
key J down
frames 20
key J up
key Right up
key Left down
frames 40
key Left up
key K down
frames 10
key K up
key J down
frames 200
key J up
tap 480 320
frames 30
SCRIPT
  done
}
{
  # A first pass over every level fills the caches; only the battles after it are measured.
  for l in "${levels[@]}"; do play "$l"; done
  for ((b = 0; b < battles; b++)); do
    play "${levels[$((b % ${#levels[@]}))]}"
    echo memory
  done
  echo quit
} >"$work/script"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:log_path=$work/asan
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path=$work/ubsan
status=0
"$build/zombie" --headless --seed 1 --clock 1767225600000 --data-dir "$work/data" --script "$work/script" \
  >"$work/out" 2>"$work/err" || status=$?
reports=$(cat "$work"/asan.* "$work"/ubsan.* 2>/dev/null || true)
if [ -n "$reports" ] || grep -q "runtime error\|Sanitizer" "$work/err"; then
  echo "soak: sanitizer report" >&2
  { echo "$reports"; grep -A20 "runtime error\|Sanitizer" "$work/err"; } | head -60 >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "soak: the game ended with status $status" >&2
  tail -20 "$work/err" >&2
  exit 1
fi
mapfile -t heap < <(sed -n 's/^{"liveHeapBytes":\([0-9]*\)}$/\1/p' "$work/out")
if [ "${#heap[@]}" -ne "$battles" ]; then
  echo "soak: ${#heap[@]} of $battles battles reported their memory" >&2
  tail -20 "$work/err" >&2
  exit 1
fi
tenth=$((battles / 10))
first=0 last=0
for ((i = 0; i < tenth; i++)); do
  first=$((first + heap[i]))
  last=$((last + heap[battles - tenth + i]))
done
first=$((first / tenth)) last=$((last / tenth))
limit=$((first + first * allow_percent / 100 + allow_bytes))
echo "soak: $battles battles over ${#levels[@]} levels; live heap after a battle: first tenth $first bytes, last tenth $last bytes (limit $limit)"
if [ "$last" -gt "$limit" ]; then
  echo "soak: the live heap grew" >&2
  exit 1
fi
