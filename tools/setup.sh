#!/usr/bin/env bash
# Installs the Debian packages the build needs (only the missing ones) and configures a build
# folder unless it is configured already.
# Usage: tools/setup.sh [BUILD_DIR] [extra cmake arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
shift || true

packages=(
  build-essential cmake pkg-config
  liblua5.1-0-dev lua5.1 libbox2d-dev rapidjson-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libtinyxml2-dev libfontconfig-dev fonts-dejavu-core fonts-lato
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  python3 python3-pil python3-matplotlib sox vorbis-tools xvfb xauth
  time  # bench_level reads the peak memory from `/usr/bin/time -v`
)

# The fuzz configuration alone builds with clang (libFuzzer comes with it).
case " $* " in
  *" -DZOMBIE_FUZZ=ON "*) packages+=(clang) ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    sudo_cmd=()
  elif command -v sudo >/dev/null; then
    sudo_cmd=(sudo)
  else
    echo "setup: installing packages needs root or sudo; as root run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  # env, because sudo drops the caller's environment.
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Configure once; again only when the caller asks for other settings than last time. The build
# itself re-runs cmake when a CMakeLists.txt or a globbed folder changes.
stamp="$here/$build/.setup-args"
wanted="$*"
if [ ! -f "$here/$build/CMakeCache.txt" ] || { [ $# -gt 0 ] && [ "$(cat "$stamp" 2>/dev/null)" != "$wanted" ]; }; then
  cmake -S "$here" -B "$here/$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  printf '%s' "$wanted" >"$stamp"
  echo "setup: configured $here/$build"
fi
