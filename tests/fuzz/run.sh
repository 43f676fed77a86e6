#!/usr/bin/env bash
# Builds the fuzz targets (clang, in build-fuzz/) and runs each for SECONDS, all at once.
# Usage: tests/fuzz/run.sh SECONDS [TARGET...]
# New inputs go to build-fuzz/runs/TARGET/corpus; the committed corpus is only read. An input that
# crashes, leaks, trips a sanitizer, times out or runs out of memory is copied into
# tests/fuzz/corpus/TARGET/ (as found-...), so the ordinary tests replay it from then on, and the
# run fails. At the end a table gives each target's executions.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:?usage: tests/fuzz/run.sh SECONDS [TARGET...]}
shift
build=build-fuzz
tools/setup.sh "$build" -DZOMBIE_FUZZ=ON -DZOMBIE_TESTS=OFF -DZOMBIE_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-6}" --target fuzz_targets

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for t in tests/fuzz/targets/*.cpp; do targets+=("$(basename "$t" .cpp)"); done
fi

dict_for() {
  case "$1" in
    text_table | ui_layout | skeleton_json | armature) echo tests/fuzz/dict/json.dict ;;
    lua_data) echo tests/fuzz/dict/lua.dict ;;
    plist) echo tests/fuzz/dict/plist.dict ;;
    skeleton_atlas) echo tests/fuzz/dict/atlas.dict ;;
    harness_script) echo tests/fuzz/dict/harness.dict ;;
    image) echo tests/fuzz/dict/image.dict ;;
  esac
}

# The targets write their inputs to scratch files: in memory, that is four times as many runs.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for t in "${targets[@]}"; do
  work="$build/runs/$t"
  rm -rf "$work/artifacts"
  mkdir -p "$work/corpus" "$work/artifacts"
  args=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1
        -artifact_prefix="$work/artifacts/")
  dict=$(dict_for "$t")
  [ -n "$dict" ] && args+=(-dict="$dict")
  "$build/fuzz_$t" "${args[@]}" "$work/corpus" "tests/fuzz/corpus/$t" >"$work/log" 2>&1 &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || true; done

status=0
printf '%-16s %14s %10s  %s\n' target executions exec/s found
for t in "${targets[@]}"; do
  work="$build/runs/$t"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log" | tail -1)
  found=()
  for a in "$work"/artifacts/*; do
    [ -e "$a" ] || continue
    name="found-$(basename "$a")"
    cp "$a" "tests/fuzz/corpus/$t/$name"
    found+=("$name")
  done
  if [ ${#found[@]} -gt 0 ] || [ -z "$runs" ]; then
    status=1
  fi
  printf '%-16s %14s %10s  %s\n' "$t" "${runs:-?}" "${rate:-?}" "${found[*]:-nothing}"
  if [ -z "$runs" ] || [ ${#found[@]} -gt 0 ]; then
    echo "--- $t: $work/log" >&2
    grep -E "ERROR|SUMMARY|runtime error|Test unit written" "$work/log" | head -20 >&2 || true
  fi
done
exit $status
