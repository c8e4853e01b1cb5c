#!/usr/bin/env bash
# A JACK server that starts after the program, as a player meets it: the
# program starts while no server runs and no other device plays, says why
# nothing plays, and once the server is up plays through it by itself. On a
# JACK server of the test's own (dummy backend), with the test's MIDI source
# "Keys" (libtest_midi_sources.so), on an X server of its own; jack_record
# hears what the program plays and audio_check judges its pitch.
#
# One row per road, each from a fresh start with no server:
#   chosen   nothing: the settings choose only the MIDI source, as for a
#            player who never chose a sound device (a start with no settings
#            at all, which opens no MIDI source, is the first start of
#            app_devices_test.sh); jack: JACK's "system" output and the source
#   rate     the server's sample rate; period: its samples per period (at
#            96 kHz 1024, so that a busy machine skips fewer cycles). JACK
#            chosen and a server at 48 kHz is the "start without server"
#            step of app_devices_test.sh.
# Each row: the terminal and the window's strip say why nothing plays; the
# server starts; within 10 s the program's outputs feed the server's, the
# terminal says "Velmora plays through JACK (system), <rate> Hz", the strip
# is gone, and an A from the source sounds at its pitch (440 Hz, and its
# sub-oscillator's 220 Hz, each within 1 Hz: the program plays at the
# server's rate); a quit ends well and the settings keep the choice. A failed check
# ends its row, not the table; the test fails when any row failed.
# Pictures of the window, while nothing plays and once it plays, are kept
# in the artefact folder. Every process started here is ended by its id, and
# the scratch folder is removed.
set -eEuo pipefail

usage="usage: app_server_later_test.sh <Velmora> <jack_record> <audio_check> <libtest_midi_sources.so> <x_shot> <staged-resources> <artefact-folder>"
app=${1:?$usage}
jack_record=${2:?$usage}
audio_check=${3:?$usage}
midi_sources=${4:?$usage}
x_shot=${5:?$usage}
resources=${6:?$usage}
artefacts=${7:?$usage}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-server-later-XXXXXX")
rm -rf "$artefacts"
mkdir -p "$artefacts"

here=$(dirname "${BASH_SOURCE[0]}")
source "$here/app_test_env.sh"
source "$here/app_devices.sh"
trap end_started EXIT

row=setup
trap 'echo "FAIL ($row): line $LINENO: $BASH_COMMAND exited with status $?" >&2' ERR
fail() {
  echo "FAIL ($row): $*"
  local log
  for log in "$scratch"/*.log; do echo "--- $(basename "$log"), its end ---"; tail -n 15 "$log"; done
  [[ -f $settings ]] && echo "--- saved set-up: $(saved_setup)"
  exit 1
}

rows=(
  # name        chosen   rate   period
  "nothing-48k  nothing  48000  512"
  "nothing-44k  nothing  44100  512"
  "jack-96k     jack     96000  1024"
)

use_midi_test_world "$resources" "$midi_sources"
offer_midi_source Keys
# The program looks for the server under this name from its start on.
export JACK_DEFAULT_SERVER=velmora-later-$$
quillon="$resources/Presets/Factory/Keys/HN - Quillon.Velmora"

# The A above middle C from the source, recorded from before its note-on to
# after it faded (kept in the artefact folder with the places the recorder
# marked), held for 3 s of recording.
take_a4() {
  : > "$scratch/recorder.log"
  record "$scratch/$1.wav" 30 3
  play_midi Keys 90 45 64
  wait_until 20 "the A was not heard for 3 s" grep -q '^heard for' "$scratch/recorder.log"
  play_midi Keys 80 45 00
  wait_until 20 "the A still sounds 20 s after its note-off" grep -q '^silent again' "$scratch/recorder.log"
  kill -TERM "$recorder_pid"
  recorded
  cp "$scratch/$1.wav" "$scratch/$1.wav.seams" "$artefacts/"
}

# The A is Quillon's (the preset a start without a kept state loads) at
# 440 Hz within 1 Hz, in a take of it that the busy machine's lost cycles
# left long enough whole (three takes at most). Prints what audio_check
# measured and the JACK xruns of the take.
a4_in_tune() {
  judge_take 3 "take_a4 $1" pitch "$scratch/$1.wav" "$quillon" 69 1 || fail "$verdict"
  echo "   ${verdict//$'\n'/$'\n'   }; $(grep -o '[0-9]* JACK xruns' "$scratch/recorder.log") while recording"
}

# Ends what the row started, by id: in its own shell, at its exit.
end_row() {
  [[ -n ${recorder_pid:-} ]] && kill "$recorder_pid" 2>/dev/null || true
  [[ -z ${app_pid:-} ]] || end_program "$app_pid"
  [[ -n ${jackd_pid:-} ]] && stop_jack_server
  return 0
}

# run_row <name> <chosen> <rate> <period>, in a shell of its own (a failure
# ends it).
run_row() {
  local name=$1 chosen=$2 rate=$3 period=$4 why keeps
  row=$name
  trap end_row EXIT
  echo "-- $name: $chosen chosen, the server starts at $rate Hz, $period samples per period"
  if [[ $chosen == jack ]]; then
    write_audio_setup "$settings" '<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system"><MIDIINPUT name="Keys" identifier=""/></DEVICESETUP>'
    why="The audio device JACK (system) is not there. Velmora plays as soon as it comes."
    keeps="system: Keys"
  else
    write_audio_setup "$settings" '<DEVICESETUP><MIDIINPUT name="Keys" identifier=""/></DEVICESETUP>'
    why="Velmora found no audio device to play through. It plays as soon as one comes."
    keeps=": Keys"
  fi
  : > "$TEST_MIDI_SOURCES/.events"

  start_app "$name"
  wait_until 20 "the program did not say that it opened no device" says 1 "Velmora opened no audio device" "$name"
  wait_until 20 "the program did not say why nothing plays" says 1 "$why" "$name"
  wait_until 10 "the window does not say why nothing plays" strip_shows
  shoot "$name-away"
  wait_until 20 "the program did not listen to the source" midi_source_seen 1 open Keys

  start_jack_server "$JACK_DEFAULT_SERVER" "$scratch/jackd-$name.log" "$period" keep-name "$rate"
  plays_within 10 "started after it"
  wait_until 10 "the program did not say what it plays through" says 1 "Velmora plays through JACK (system), $rate Hz, $period samples" "$name"
  wait_until 10 "the strip stays over a program that plays" strip_gone
  shoot "$name-plays"
  a4_in_tune "$name"

  quit_app "$name"
  expect_saved "$keeps"
}

failed=()
for entry in "${rows[@]}"; do
  read -r name chosen rate period <<< "$entry"
  # In the background and waited for: a shell run as a condition would go on
  # past its failures.
  ( run_row "$name" "$chosen" "$rate" "$period" ) &
  wait $! || failed+=("$name")
done

(( ${#failed[@]} == 0 )) || { echo "FAIL: ${#failed[@]} of ${#rows[@]} rows: ${failed[*]}"; exit 1; }
echo "all ${#rows[@]} rows passed"
