#!/usr/bin/env bash
# Started without a display (DISPLAY unset, or naming a display that no X
# server serves), the program says that it needs a graphical session and ends
# with status 1 within a few seconds, without writing a settings file.
set -euo pipefail

app=${1:?usage: app_no_display_test.sh <path-to-Velmora>}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-nodisplay-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*"; echo "--- application output ---"; cat "$scratch/app.log"; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/app_test_env.sh"
use_scratch_home "$scratch"

# The first display number from 400 up with no X server's socket or lock.
unserved=400
while [[ -e /tmp/.X11-unix/X$unserved || -e /tmp/.X$unserved-lock ]]; do unserved=$((unserved + 1)); done

for display in "" ":$unserved"; do
  started=$(date +%s%N)
  status=0
  DISPLAY=$display timeout -s KILL 30 "$app" > "$scratch/app.log" 2>&1 || status=$?
  elapsed_ms=$(( ($(date +%s%N) - started) / 1000000 ))
  what="DISPLAY='$display'"

  [[ $status -ne 137 ]] || fail "$what: still running after 30 s"
  [[ $status -eq 1 ]] || fail "$what: exit code $status, not 1"
  (( elapsed_ms < 5000 )) || fail "$what: took $elapsed_ms ms to end"
  grep -q "Velmora needs a graphical session" "$scratch/app.log" || fail "$what: it did not say that it needs a graphical session"
  [[ ! -e $XDG_CONFIG_HOME/Velmora ]] || fail "$what: it wrote settings"
  echo "$what: status $status after $elapsed_ms ms: $(cat "$scratch/app.log")"
done
