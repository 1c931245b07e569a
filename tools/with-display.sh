#!/usr/bin/env bash
# Runs a command with an X display: the current one when DISPLAY works, else a private Xvfb at
# 1920x1080x24 that is stopped when the command ends. -noreset: the server must not reset (and refuse
# connections) each time its last client leaves, as happens between test processes.
set -uo pipefail
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$@"
fi
# A number is taken while its lock file names a running process; a server that was killed leaves a
# stale lock and socket behind, and a new server takes such a number over.
in_use() {
  local lock="/tmp/.X$1-lock" pid
  [ -e "$lock" ] || return 1
  pid=$(tr -d ' \n' < "$lock" 2>/dev/null)
  [ -n "$pid" ] || return 0
  kill -0 "$pid" 2>/dev/null
}
display=""
for n in $(seq 90 140); do
  in_use "$n" || { display=":$n"; break; }
done
if [ -z "$display" ]; then
  echo "with-display.sh: every display from :90 to :140 is taken; no X server could be started" >&2
  exit 1
fi
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
for _ in $(seq 1 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display "$@"
