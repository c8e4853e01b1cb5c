#!/usr/bin/env bash
# with_private_display.sh <command> [args...]
# Runs the command on an X server of its own (Xvfb, 1920x1080), so tests that
# move the pointer and open windows never meet another test's windows or
# pointer on a shared display. Exits with the command's status.
set -u

source "$(dirname "${BASH_SOURCE[0]}")/private_display.sh"

scratch=$(mktemp -d)
xvfb_pid=
trap '[[ -n $xvfb_pid ]] && { kill $xvfb_pid 2>/dev/null; wait $xvfb_pid 2>/dev/null; }; rm -rf "$scratch"' EXIT

start_private_display "$scratch" 1920x1080 || exit 1
"$@"
