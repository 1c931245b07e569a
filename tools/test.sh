#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in a normal build and in a
# build with AddressSanitizer and UndefinedBehaviorSanitizer. Tests that open the real window run
# under a private Xvfb when no display is available.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
jobs=$(nproc)

run_ctest() {
  ALSOFT_DRIVERS=null bash "$root/tools/with-display.sh" ctest --output-on-failure -j "$jobs" --timeout 300 "$@"
}

run_suite() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  cd "$dir"
  local log="$dir/ctest-output.log"
  run_ctest 2>&1 | tee "$log" && return 0
  # LeakSanitizer's own tracer now and then faults while it stops the process at exit on a busy
  # machine ("Tracer caught signal 11"), failing a test that had passed. When every failure is such
  # a fault, the failed tests run once more; any other failure fails the suite at once.
  local failed faults
  failed=$(wc -l < Testing/Temporary/LastTestsFailed.log 2>/dev/null || echo 0)
  faults=$(grep -c 'LeakSanitizer has encountered a fatal error' "$log" || true)
  if [ "$failed" -gt 0 ] && [ "$failed" -eq "$faults" ]; then
    echo "== $failed test(s) failed only by the leak checker's own fault: running them again"
    run_ctest --rerun-failed
  else
    return 1
  fi
}

echo "== Tests (RelWithDebInfo)"
run_suite "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== Tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
run_suite "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DOSSIVANE_SANITIZE=ON -DOSSIVANE_BENCH=OFF
