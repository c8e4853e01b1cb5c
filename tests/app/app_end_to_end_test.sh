#!/usr/bin/env bash
# The program as a user runs it, with a JACK server (dummy backend) started
# here: a first start with a fresh home folder opens the JACK device and shows
# a centred window; the window's close button writes the settings file with all
# five keys; a second start takes the window position from the file, and a
# quit request (SIGTERM) saves the processor state it restored; a third start,
# after the JACK server has gone, falls back to the default device.
# Always on an X server of its own (see below). Every process started
# here is ended by its id on exit.
set -euo pipefail

usage="usage: app_end_to_end_test.sh <path-to-Velmora> <path-to-x_click> <staged-resources>"
app=${1:?$usage}
x_click=${2:?$usage}
resources=${3:?$usage}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-e2e-XXXXXX")
xvfb_pid=
jackd_pid=
app_pid=

source "$(dirname "${BASH_SOURCE[0]}")/app_test_env.sh"
trap end_started EXIT

fail() {
  echo "FAIL: $*"
  show_logs
  exit 1
}

use_scratch_home "$scratch"
settings=$XDG_CONFIG_HOME/Velmora/Velmora.1.0.1+128.settings
# The resources where the program looks for them; without them it would open
# with its warning box, which holds off every click on the window.
link_skin "$resources"

# A display of its own, which does not reset between the runs: the second
# run, started right after the first one quit, must find the server the
# first one left.
unset DISPLAY
ensure_display "$scratch"

# A server of our own, so that a JACK server the machine may run is not touched.
start_jack_server velmora-e2e-$$ "$scratch/jackd.log"

setting() { sed -n "s/.*<VALUE name=\"$1\" val=\"\([^\"]*\)\".*/\1/p" "$settings"; }

# --- first run: fresh home ---------------------------------------------------
start_app 1
[[ -e $settings ]] && fail "a settings file exists before the first close"

# Centred on the 1920x1080 screen. The window is placed before it becomes
# resizable, which widens its frame by a few pixels on each side afterwards.
if [[ -n ${xvfb_pid} ]]; then
  off_x=$(( win_x - (1920 / 2 - win_w / 2) )) off_y=$(( win_y - (1080 / 2 - win_h / 2) ))
  (( ${off_x#-} <= 4 && ${off_y#-} <= 4 )) || fail "first window at $win_x,$win_y (${win_w}x$win_h) is not centred"
fi

ports=
for _ in $(seq 100); do
  ports=$(jack_lsp 2>/dev/null | grep -v '^system:' || true)
  [[ -n $ports ]] && break
  sleep 0.05
done
[[ -n $ports ]] || fail "the application opened no JACK ports"

press_title_button close || fail "could not click the close button"
wait_for_exit 1

[[ -f $settings ]] || fail "closing the window wrote no settings file at $settings"
for key in audioSetup shouldMuteInput filterState windowX windowY; do
  grep -q "<VALUE name=\"$key\"" "$settings" || fail "the settings file lacks \"$key\""
done
[[ $(setting windowX) == "$win_x" && $(setting windowY) == "$win_y" ]] || fail "the window position was not stored"
[[ $(setting shouldMuteInput) == 1 ]] || fail "shouldMuteInput is not 1"
first_state=$(setting filterState)
[[ $first_state =~ ^[0-9]+\..+ ]] || fail "filterState is not a saved state: '$first_state'"

# --- second run: the position and the state come from the file --------------
sed -i -e 's/<VALUE name="windowX" val="[^"]*"/<VALUE name="windowX" val="123"/' \
       -e 's/<VALUE name="windowY" val="[^"]*"/<VALUE name="windowY" val="77"/' "$settings"

start_app 2
[[ $win_x -eq 123 && $win_y -eq 77 ]] || fail "second window at $win_x,$win_y, not at the saved 123,77"

kill -TERM "$app_pid"
wait_for_exit 2

[[ $(setting windowX) == 123 && $(setting windowY) == 77 ]] || fail "the second run did not keep its position"
[[ $(setting filterState) == "$first_state" ]] || fail "the processor state did not survive the restart"

# --- third run: the saved JACK device is gone --------------------------------
kill "$jackd_pid"; wait "$jackd_pid" 2>/dev/null || true
jackd_pid=
sed -i 's/<VALUE name="audioSetup" val="[^"]*"/<VALUE name="audioSetup" val="\&lt;DEVICESETUP deviceType=\&quot;JACK\&quot; audioOutputDeviceName=\&quot;system\&quot;\/\&gt;"/' "$settings"
grep -q 'deviceType=&quot;JACK' "$settings" || fail "could not store a JACK set-up for the third run"

start_app 3
# Its line about the audio comes once it has dealt with the missing device.
for _ in $(seq 200); do grep -q '^Velmora ' "$scratch/app-3.log" && break; kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app_pid" 2>/dev/null || fail "run 3: the application died without its saved device"
grep -q '^Velmora ' "$scratch/app-3.log" || fail "run 3: it said nothing about the audio within 10 s"
kill -TERM "$app_pid"
wait_for_exit 3

echo "first run: JACK ports [$(echo $ports)], centred window closed by its button; second run: window at 123,77, state kept; third run: started without the saved JACK device"
