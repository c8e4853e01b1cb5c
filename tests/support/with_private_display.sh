#!/usr/bin/env bash
# with_private_display.sh <command> [args...]
# Runs the command on an X server of its own (Xvfb, 1920x1080), so tests that
# move the pointer and open windows never meet another test's windows or
# pointer on a shared display. Exits with the command's status.
set -u

scratch=$(mktemp -d)
exec 3> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$scratch"' EXIT

for _ in $(seq 100); do [[ -s $scratch/display ]] && break; sleep 0.05; done
if [[ ! -s $scratch/display ]]; then
  echo "with_private_display: Xvfb did not start" >&2
  exit 1
fi

DISPLAY=:$(head -n1 "$scratch/display") "$@"
