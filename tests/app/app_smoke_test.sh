#!/usr/bin/env bash
# Starts the application as a new user does, with no JACK server to find:
# - it shows its window and prints the line naming the audio system and device
#   it opened (or that it opened none), then at most one line saying why
#   nothing plays: trying JACK leaves nothing else on the terminal;
# - a second start by the same user says that Velmora is already running and
#   ends with status 1, leaving the first one running; a start by another user
#   (another runtime folder and home) runs beside it;
# - a burst of quit signals, as `timeout` and closing terminals send, ends it
#   with status 0 and a settings file that holds the saved state.
# Uses $DISPLAY when set, else starts a private Xvfb. Runs with HOME and the XDG
# folders in a scratch folder, so no user file is touched; every process
# started here is ended by its id.
set -euo pipefail

app=${1:?usage: app_smoke_test.sh <path-to-Velmora>}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-smoke-XXXXXX")
xvfb_pid=
app_pid=
other_pid=

source "$(dirname "${BASH_SOURCE[0]}")/app_test_env.sh"
trap end_started EXIT

fail() {
  echo "FAIL: $*"
  show_logs
  exit 1
}

use_scratch_home "$scratch"
settings=$XDG_CONFIG_HOME/Velmora/Velmora.1.0.1+128.settings

ensure_display "$scratch"

# A server name nobody serves: JACK is tried and not found.
export JACK_DEFAULT_SERVER=velmora-smoke-no-server-$$

run_program > "$scratch/app.log" 2>&1 &
app_pid=$!

window=
shown=
for _ in $(seq 200); do
  # The window exists before it is shown: the devices open in between.
  window=$(velmora_window)
  [[ -n $window ]] && xwininfo -id "$window" | grep -q 'Map State: IsViewable' && shown=yes && break
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.05
done

[[ -n $window ]] || fail "no window named Velmora appeared"
[[ -n $shown ]] || fail "the window is not shown"

# It says which audio it opened once the device is open (the window may come
# first): alive after that line, and nothing more on the terminal.
audio_line='^Velmora (plays through [^ ]+ \(.+\), [0-9]+ Hz, [0-9]+ samples per block|opened no audio device: it runs, but plays no sound)\.$'
for _ in $(seq 200); do grep -Eq "$audio_line" "$scratch/app.log" && break; kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app_pid" 2>/dev/null || fail "the application died after showing its window"
# Then at most one line more: why nothing plays (the same words as the
# window's strip), never anything else.
notice_line='^(Velmora found no audio device to play through|The audio device .+ (is not there|does not open|went away)|No audio device is chosen)'
lines=$(grep -c '' "$scratch/app.log")
head -n 1 "$scratch/app.log" | grep -Eq "$audio_line" && ((lines <= 2)) \
  && { ((lines == 1)) || sed -n 2p "$scratch/app.log" | grep -Eq "$notice_line"; } \
  || fail "the terminal shows more (or other) than the line about the audio device and why nothing plays: $(cat "$scratch/app.log")"

# --- a second start by the same user ----------------------------------------
status=0
timeout -s KILL 20 "$app" > "$scratch/second.log" 2>&1 || status=$?
[[ $status -eq 1 ]] || fail "a second start ended with status $status, not 1"
grep -q "Velmora is already running" "$scratch/second.log" || fail "a second start did not say that Velmora is already running"
kill -0 "$app_pid" 2>/dev/null || fail "the first Velmora ended when a second one was started"

# --- another user's start runs beside it --------------------------------------
( use_scratch_home "$scratch/other"; run_program ) > "$scratch/other.log" 2>&1 &
other_pid=$!
for _ in $(seq 200); do
  grep -Eq "$audio_line" "$scratch/other.log" && break
  kill -0 "$other_pid" 2>/dev/null || fail "another user's Velmora did not start beside the first"
  sleep 0.05
done
grep -Eq "$audio_line" "$scratch/other.log" || fail "another user's Velmora did not open its window within 10 s"
kill -TERM "$other_pid"
wait "$other_pid" || fail "another user's Velmora did not quit cleanly"
other_pid=

# --- a burst of quit signals ----------------------------------------------------
# Back to back, for at most 10 s: the shut-down takes a few milliseconds.
signals=0
deadline=$((SECONDS + 10))
while (( SECONDS < deadline )) && kill -TERM "$app_pid" 2>/dev/null; do
  signals=$((signals + 1))
done
kill -0 "$app_pid" 2>/dev/null && fail "the application did not quit within 10 s of being asked"
status=0
wait "$app_pid" || status=$?
app_pid=

[[ $status -eq 0 ]] || fail "after $signals quit signals: exit code $status"
if grep -Eq 'Leaked objects|JUCE Assertion|Segmentation|AddressSanitizer' "$scratch/app.log"; then
  fail "the application reported a problem"
fi
grep -Eq '<VALUE name="filterState" val="[0-9]+\..+"' "$settings" 2>/dev/null \
  || fail "after $signals quit signals the settings file holds no saved state"

echo "the terminal says ($(cat "$scratch/app.log" | tr '\n' ' ')); a second start refused, another user's beside it; quit after $signals signals with exit code 0 and the state saved"
