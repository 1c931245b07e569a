#!/usr/bin/env bash
# Installs the Debian packages Ossivane needs to build, run and test, when any is missing.
# Runs apt-get directly as root, or through sudo for a normal user.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  # libraries the game links
  libglfw3-dev libglew-dev libgl-dev libfreetype-dev libimgui-dev rapidjson-dev libcereal-dev
  libglm-dev libstb-dev libopenal-dev libopenal1
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # a display for the tests, and tools to drive and photograph it
  xvfb xauth xdotool imagemagick x11-utils libgl1-mesa-dri mesa-utils
  # the tests' second X client (keys, close requests, minimising sent to the game window)
  libx11-dev
  # content tools (sound synthesis, the fonts we ship)
  sox fonts-dejavu-core python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
