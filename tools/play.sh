#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it from build/, so that ../Resources and
# ../lib/shaders resolve as the game expects.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target ossivane
cd "$root/build"
exec ./ossivane
