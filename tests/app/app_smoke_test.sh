#!/usr/bin/env bash
# Starts the application under X, waits for its window, asks it to quit the way
# a desktop session does (SIGTERM) and checks that it ends cleanly.
# Uses $DISPLAY when set, else starts a private Xvfb. Runs with HOME and the XDG
# folders in a scratch folder, so no user file is touched.
set -euo pipefail

app=${1:?usage: app_smoke_test.sh <path-to-Velmora>}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-smoke-XXXXXX")
xvfb_pid=
app_pid=

cleanup() {
  [[ -n $app_pid ]] && kill -9 "$app_pid" 2>/dev/null || true
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/app_test_env.sh"
use_scratch_home "$scratch"

ensure_display "$scratch"

"$app" > "$scratch/app.log" 2>&1 &
app_pid=$!

window=
for _ in $(seq 200); do
  # The window exists before it is shown: the devices open in between.
  window=$(xwininfo -root -tree 2>/dev/null | awk '/"Velmora"/ { print $1; exit }')
  [[ -n $window ]] && xwininfo -id "$window" | grep -q 'Map State: IsViewable' && break
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.05
done

fail() { echo "FAIL: $*"; echo "--- application output ---"; cat "$scratch/app.log"; exit 1; }

[[ -n $window ]] || fail "no window named Velmora appeared"
xwininfo -id "$window" | grep -q 'Map State: IsViewable' || fail "the window is not shown"
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "the application died after showing its window"

kill -TERM "$app_pid"
status=0
for _ in $(seq 200); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app_pid" 2>/dev/null && fail "the application did not quit within 10 s of being asked"
wait "$app_pid" || status=$?
app_pid=

[[ $status -eq 0 ]] || fail "exit code $status"
if grep -Eq 'Leaked objects|JUCE Assertion|Segmentation|AddressSanitizer' "$scratch/app.log"; then
  fail "the application reported a problem"
fi
echo "the application started, showed its window (id $window) and quit with exit code 0"
