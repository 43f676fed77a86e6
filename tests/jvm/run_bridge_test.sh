#!/usr/bin/env bash
# Compiles the test's Java classes and runs the bridge test in a JVM that loads the game's library.
# Usage: run_bridge_test.sh JAVAC JAVA LIBZOMBIE LIBDRIVER
set -euo pipefail
javac=$1 java=$2 lib=$3 driver=$4
src=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d "${TMPDIR:-/tmp}/zombie-jvm-$$-XXXXXX")
trap 'rm -rf "$out"' EXIT
"$javac" -d "$out" "$src"/com/velmora/pay/*.java
"$java" -Xcheck:jni -cp "$out" com.velmora.pay.BridgeTest "$lib" "$driver"
