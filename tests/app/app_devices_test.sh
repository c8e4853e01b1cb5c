#!/usr/bin/env bash
# The program's audio and MIDI devices as a player meets them, with a JACK
# server (dummy backend) and MIDI sources of the test's own
# (libtest_midi_sources.so), on an X server of its own; jack_record hears what
# the program plays. Each step starts the program afresh.
#   MIDI source plays   a source ticked in the saved set-up plays a note, and
#                       a burst of notes ends in silence
# Every process started here is ended by its id, and the scratch folder is
# removed.
set -eEuo pipefail

usage="usage: app_devices_test.sh <Velmora> <jack_record> <libtest_midi_sources.so> <staged-resources>"
app=${1:?$usage}
jack_record=${2:?$usage}
midi_sources=${3:?$usage}
resources=${4:?$usage}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-devices-XXXXXX")

source "$(dirname "${BASH_SOURCE[0]}")/app_test_env.sh"
trap end_started EXIT

step_name=setup
trap 'echo "FAIL ($step_name): line $LINENO: $BASH_COMMAND exited with status $?" >&2' ERR
fail() {
  echo "FAIL ($step_name): $*"
  show_logs
  exit 1
}
step() {
  step_name=$1
  echo "-- $1"
}

use_scratch_home "$scratch"
settings=$XDG_CONFIG_HOME/Velmora/Velmora.1.0.1+128.settings
link_skin "$resources"
unset DISPLAY
ensure_display "$scratch"
start_jack_server "velmora-devices-$$" "$scratch/jackd.log"
use_midi_sources "$midi_sources" "$scratch/midi"

# The set-up a player chose: JACK's "system" output and the MIDI source "Keys".
chosen_setup='<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system"><MIDIINPUT name="Keys" identifier=""/></DEVICESETUP>'

# Waits until the program has JACK output ports.
has_output_ports() { jack_lsp 2>/dev/null | grep -q '^Velmora:out_1$'; }

# Quits the program by a quit request and waits for it. $1 names the run.
quit_app() {
  kill -TERM "$app_pid"
  wait_for_exit "$1"
}

# --- MIDI source plays ---------------------------------------------------------
step "MIDI source plays"
offer_midi_source Keys
write_audio_setup "$settings" "$chosen_setup"
start_app plays
wait_until 20 "the program did not listen to the source" midi_source_seen 1 open Keys
wait_until 20 "the program opened no JACK output" has_output_ports
record "$scratch/note.wav" 30 1
play_midi Keys 90 3c 64
wait_until 20 "the note was not heard for 1 s" grep -q '^heard for' "$scratch/recorder.log"
play_midi Keys 80 3c 00
wait_until 20 "the note still sounds 20 s after its note-off" grep -q '^silent again' "$scratch/recorder.log"
kill -TERM "$recorder_pid"
recorded
# A burst: 300 chords of four notes, each let go at once, and a last note
# held, in one write: more than the player's queue of 2048 messages holds.
record "$scratch/burst.wav" 30 1
burst=()
for _ in $(seq 300); do burst+=(90 30 70 90 34 70 90 37 70 90 3c 70 80 30 00 80 34 00 80 37 00 80 3c 00); done
play_midi Keys "${burst[@]}" 90 3c 64
wait_until 20 "the burst's last note was not heard for 1 s" grep -q '^heard for' "$scratch/recorder.log"
play_midi Keys 80 3c 00
wait_until 20 "the burst left a note sounding 20 s after its last note-off" grep -q '^silent again' "$scratch/recorder.log"
kill -TERM "$recorder_pid"
recorded
quit_app plays

echo "all steps passed"
