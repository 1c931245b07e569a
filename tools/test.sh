#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in a normal build and in a
# build with AddressSanitizer and UndefinedBehaviorSanitizer. Tests that open the real window run
# under a private Xvfb when no display is available.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
jobs=$(nproc)

run_suite() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ALSOFT_DRIVERS=null bash "$root/tools/with-display.sh" \
      ctest --output-on-failure -j "$jobs" --timeout 300)
}

echo "== Tests (RelWithDebInfo)"
run_suite "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== Tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DOSSIVANE_SANITIZE=ON -DOSSIVANE_BENCH=OFF
