#!/usr/bin/env bash
# The program's audio and MIDI devices as a player meets them, with a JACK
# server (dummy backend) and MIDI sources of the test's own
# (libtest_midi_sources.so), on an X server of its own; jack_record hears what
# the program plays. The player chose JACK's "system" output and the MIDI
# source "Keys" (in the settings file before the first start).
#   MIDI source plays      a note, and a burst of notes larger than the
#                          program's queue, begin and end
#   server restarts        the JACK server stops: the window says so; it
#                          starts again with another buffer size: the program
#                          plays through it by itself, says nothing more, and
#                          its settings keep the choice
#   start without server   the settings keep the choice, also after a MIDI
#                          input was opened in that run; the window says
#                          from the start that the device is not there; the
#                          server started later is played through, and the
#                          terminal says so
#   MIDI source away       a start without the source keeps it in the
#                          settings; offered while the program runs, it plays;
#                          withdrawn and offered again, it plays again
#   first start before the server
#                          a player who never chose a device starts with no
#                          server: the window says that no device was found,
#                          its resize corner still resizes; the server
#                          started later is played through within seconds,
#                          the terminal says so, the strip goes, and the
#                          settings still keep no choice
# Pictures of the window are kept in the artefact folder. Every process
# started here is ended by its id, and the scratch folder is removed.
set -eEuo pipefail

usage="usage: app_devices_test.sh <Velmora> <jack_record> <libtest_midi_sources.so> <x_shot> <x_click> <staged-resources> <artefact-folder>"
app=${1:?$usage}
jack_record=${2:?$usage}
midi_sources=${3:?$usage}
x_shot=${4:?$usage}
x_click=${5:?$usage}
resources=${6:?$usage}
artefacts=${7:?$usage}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-devices-XXXXXX")
rm -rf "$artefacts"
mkdir -p "$artefacts"

source "$(dirname "${BASH_SOURCE[0]}")/app_test_env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/app_devices.sh"
trap end_started EXIT

step_name=setup
trap 'echo "FAIL ($step_name): line $LINENO: $BASH_COMMAND exited with status $?" >&2' ERR
# The logs, and of the settings file only the set-up it keeps.
fail() {
  echo "FAIL ($step_name): $*"
  settings= show_logs
  [[ -f $settings ]] && echo "--- saved set-up: $(saved_setup)"
  exit 1
}
step() {
  step_name=$1
  echo "-- $1"
}

use_midi_test_world "$resources" "$midi_sources"
server=velmora-devices-$$
start_jack_server "$server" "$scratch/jackd.log"
offer_midi_source Keys
write_audio_setup "$settings" '<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system"><MIDIINPUT name="Keys" identifier=""/></DEVICESETUP>'

# hears <take> <what> <source> <bytes of the note-on> -- <bytes of the note-off>:
# the note the source plays is heard, and silence after its note-off.
hears() {
  local take=$1 what=$2 source=$3 on=() off=()
  shift 3
  while [[ $1 != -- ]]; do on+=("$1"); shift; done
  shift
  off=("$@")
  record "$scratch/$take.wav" 30 1
  play_midi "$source" "${on[@]}"
  wait_until 20 "$what was not heard for 1 s" grep -q '^heard for' "$scratch/recorder.log"
  play_midi "$source" "${off[@]}"
  wait_until 20 "$what still sounds 20 s after its note-off" grep -q '^silent again' "$scratch/recorder.log"
  kill -TERM "$recorder_pid"
  recorded
}

# --- MIDI source plays -------------------------------------------------------
step "MIDI source plays"
start_app plays
wait_until 20 "the program did not listen to the source" midi_source_seen 1 open Keys
wait_until 20 "the program does not play into the server" plays_into_system
hears note "a note" Keys 90 3c 64 -- 80 3c 00
# 300 chords of four notes, each let go at once, and a last note held, in one
# write: more than the program's queue of 2048 messages holds.
burst=()
for _ in $(seq 300); do burst+=(90 30 70 90 34 70 90 37 70 90 3c 70 80 30 00 80 34 00 80 37 00 80 3c 00); done
hears burst "the burst's last note" Keys "${burst[@]}" 90 3c 64 -- 80 3c 00
quit_app plays

# --- server restarts ---------------------------------------------------------
step "server restarts"
start_app restarts
wait_until 20 "the program does not play into the server" plays_into_system
stop_jack_server
wait_until 20 "the program did not say that the device went away" says 1 "The audio device JACK (system) went away" restarts
shoot device-gone
start_jack_server "$JACK_DEFAULT_SERVER" "$scratch/jackd-again.log" 1024 keep-name
wait_until 30 "the program does not play into the server that is back" plays_into_system
wait_until 20 "the program did not say what it plays through" says 1 "Velmora plays through JACK (system), 48000 Hz, 1024 samples" restarts
hears after-restart "a note after the restart" Keys 90 3c 64 -- 80 3c 00
shoot device-back
says 2 "The audio device" restarts && fail "the program spoke of the device again"
quit_app restarts
expect_saved "system: Keys"

# --- start without server ----------------------------------------------------
step "start without server"
stop_jack_server
start_app no-server
wait_until 20 "the program did not say that it opened no device" says 1 "Velmora opened no audio device" no-server
wait_until 20 "the program did not listen to the source" midi_source_seen 3 open Keys
quit_app no-server
expect_saved "system: Keys"
start_app server-later
wait_until 20 "the program did not say that it opened no device" says 1 "Velmora opened no audio device" server-later
wait_until 20 "the program did not say why" says 1 "The audio device JACK (system) is not there. Velmora plays as soon as it comes." server-later
wait_until 10 "the window does not say why nothing plays" strip_shows
shoot chosen-away-at-start
start_jack_server "$JACK_DEFAULT_SERVER" "$scratch/jackd-later.log" 512 keep-name
plays_within 10 "started after it"
wait_until 20 "the program did not say what it plays through" says 1 "Velmora plays through JACK (system), 48000 Hz, 512 samples" server-later
wait_until 10 "the strip stays over a program that plays" strip_gone
hears server-later "a note through the server started later" Keys 90 3c 64 -- 80 3c 00
quit_app server-later
expect_saved "system: Keys"

# --- MIDI source away --------------------------------------------------------
step "MIDI source away"
withdraw_midi_source Keys
start_app no-keys
wait_until 20 "the program does not play into the server" plays_into_system
quit_app no-keys
expect_saved "system: Keys"
start_app keys-later
wait_until 20 "the program does not play into the server" plays_into_system
opened=$(grep -c '^open Keys$' "$TEST_MIDI_SOURCES/.events")
offer_midi_source Keys
wait_until 20 "the program did not open the source offered while it runs" midi_source_seen $(( opened + 1 )) open Keys
hears keys-later "a note of the source offered while the program runs" Keys 90 3c 64 -- 80 3c 00
withdraw_midi_source Keys
wait_until 20 "the program did not let go of the source withdrawn" midi_source_seen $(( opened + 1 )) close Keys
offer_midi_source Keys
wait_until 20 "the program did not open the source offered again" midi_source_seen $(( opened + 2 )) open Keys
hears keys-again "a note of the source offered again" Keys 90 3c 64 -- 80 3c 00
quit_app keys-later
expect_saved "system: Keys"

# --- first start before the server -------------------------------------------
step "first start before the server"
stop_jack_server
rm -f "$settings"
start_app first
wait_until 20 "the program did not say that it opened no device" says 1 "Velmora opened no audio device" first
wait_until 20 "the program did not say why" says 1 "Velmora found no audio device to play through. It plays as soon as one comes." first
wait_until 10 "the window does not say why nothing plays" strip_shows
shoot no-device-at-start
# The editor's resize corner, at the window's bottom right, inside any frame.
before_w=$win_w before_h=$win_h
"$x_click" $(( win_x + win_w - 8 )) $(( win_y + win_h - 8 )) drag -120 -60
wait_until_settled
(( win_w <= before_w - 60 && win_h <= before_h - 30 )) \
  || fail "dragging the resize corner while the strip shows left the window ${win_w}x$win_h (it was ${before_w}x$before_h)"
strip_shows || fail "the strip went with the drag"
shoot no-device-resized
start_jack_server "$JACK_DEFAULT_SERVER" "$scratch/jackd-first.log" 512 keep-name
plays_within 10 "started after the first start"
wait_until 20 "the program did not say what it plays through" says 1 "Velmora plays through JACK (system), 48000 Hz, 512 samples" first
wait_until 10 "the strip stays over a program that plays" strip_gone
shoot first-start-plays
quit_app first
expect_saved ":"

echo "all steps passed"
