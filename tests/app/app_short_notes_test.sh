#!/usr/bin/env bash
# Short notes from a MIDI source, as drum pads, step sequencers and
# arpeggiators send them, in the real program: a note whose note-off comes in
# the same write as its note-on, or a few milliseconds after it, sounds, and no
# note is left sounding. The program plays through a JACK server of its own
# (dummy backend, 48 kHz) from a MIDI source of the test's own
# (libtest_midi_sources.so), on an X server of its own; jack_record records
# each group of notes and audio_check counts the notes it hears.
#   For each period (512 and 1024 samples), each preset (a drum on a one-shot
#   envelope, keys that sustain while held) and each gap between note-on and
#   note-off (0: both in one write; 2 and 5 ms): every note of the group is
#   heard once, and has faded, before the next is played, and the recording
#   ends in silence.
# A loaded machine delivers notes late (the program's threads and the JACK
# server wait for a core; JACK then reports xruns): each note is waited for
# up to a deadline, counted in seconds of recording (a stalled server plays
# nothing, however long the clock runs), and how late each was heard is
# printed beside the JACK xruns of its group. Late is no fault; a note never
# heard, heard twice, or still sounding at the deadline is. A note not heard
# where the recorder lost cycles (the places jack_record marks beside its
# take) may have sounded there unrecorded, a second start right after such a
# place may be a cycle lost or left unfinished, and a take whose server
# delivered too little recording before a cap on the clock is cut short:
# that group is inconclusive and played again, three takes at most
# (judge_take); three such takes fail saying the machine was too busy.
# Every group is judged, then the test fails if any group failed. Every
# process started here is ended by its id, and the scratch folder is removed.
set -eEuo pipefail

usage="usage: app_short_notes_test.sh <Velmora> <jack_record> <audio_check> <app_state> <libtest_midi_sources.so> <staged-resources>"
app=${1:?$usage}
jack_record=${2:?$usage}
audio_check=${3:?$usage}
app_state=${4:?$usage}
midi_sources=${5:?$usage}
resources=${6:?$usage}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-short-notes-XXXXXX")

source "$(dirname "${BASH_SOURCE[0]}")/app_test_env.sh"
trap end_started EXIT

step_name=setup
trap 'echo "FAIL ($step_name): line $LINENO: $BASH_COMMAND exited with status $?" >&2' ERR
fail() {
  echo "FAIL ($step_name): $*"
  show_logs
  echo "--- MIDI source events ---"
  cat "${TEST_MIDI_SOURCES:-}/.events" 2>/dev/null || true
  exit 1
}

use_midi_test_world "$resources" "$midi_sources"
offer_midi_source Pads

notes=6
gaps=(0 2 5)
# Preset and key (hex). The drum comes last: the saved state then tells its
# program change took.
presets=("HN - Quillon|3c" "HN - Kettle Kick|24")

# A pause of milliseconds.
pause_ms() {
  local seconds
  printf -v seconds '%d.%03d' $(( $1 / 1000 )) $(( $1 % 1000 ))
  pause "$seconds"
}

# The program number (hex) of the factory preset $1: its place among the
# factory presets in the order of their names, as the program numbers them.
program_number() {
  local place
  place=$(find "$resources/Presets/Factory" -name '*.Velmora' -printf '%f\n' | sed 's/\.Velmora$//' | LC_ALL=C sort | grep -nxF "$1" | cut -d: -f1)
  [[ -n $place ]] && printf '%x' $(( place - 1 ))
}

# Selects preset $1 by a program change and holds key $2 in the same write:
# the key sounds once the preset has loaded. Waits until it has sounded and,
# let go, faded; then audio_check judges the take as one note (see
# play_short_notes), taken again while inconclusive (judge_take).
choose_preset() {
  local program
  program=$(program_number "$1") || fail "no factory preset \"$1\" in $resources"
  judge_take 3 "select_preset $program $2" hits "$scratch/chosen.wav" 1 "$scratch/chosen.played" ||
    fail "the key after the program change: $verdict"
}

# select_preset <program> <key>: one take of choose_preset.
select_preset() {
  local waited=0
  echo 0 > "$scratch/chosen.played"
  record "$scratch/chosen.wav" 60 0.3
  play_midi Pads c0 "$1" 90 "$2" 64
  wait_in_take 20 "the key after the program change was not heard for 0.3 s" grep -q '^heard for' "$scratch/recorder.log" || waited=$?
  if (( waited == 0 )); then
    play_midi Pads 80 "$2" 00
    wait_in_take 20 "the key after the program change did not fade after its note-off" grep -q '^silent again' "$scratch/recorder.log" || waited=$?
  fi
  (( waited != 2 )) || echo cut >> "$scratch/chosen.played"
  kill -TERM "$recorder_pid"
  recorded
}

more_sounds_than() { count_sounds; (( heard > $1 )); }
more_silences_than() { count_sounds; (( faded > $1 )); }
# The JACK xruns the recorder counted while it recorded (once it has ended).
xruns() { sed -n 's/^recorded .*; \([0-9]*\) JACK xruns while recording$/\1/p' "$scratch/recorder.log"; }

# How long each note may take to be heard, and then to fade, in seconds of
# recording (wait_in_take). A loaded machine delivers a note late (a quarter
# of a second has been seen, amid JACK xruns): that is reported as a figure.
# A note not heard by then is lost, unless the recorder lost cycles where it
# should have sounded (then the round is taken again); one still sounding
# then is left sounding. A server that delivers less than that before
# wait_in_take's cap on the clock cuts the take short: played again.
note_deadline=10
fade_deadline=10

# play_short_notes <key> <gap-ms>: $notes notes at velocity 127, each
# note-off in the note-on's write (gap 0) or <gap-ms> after it, recorded into
# $take. Each note follows once the one before has faded in the recording:
# never two at once, where a busy machine holds back the sound and then plays
# what came meanwhile in one block. Writes into $take.played, for each note
# played, the second of the take from which it can sound (where the one
# before had faded), for audio_check to judge; sets $lateness (how long after
# it was played each note was heard, by the wall clock, in ms). A note not
# heard within its deadline, one heard before it was played, or one still
# sounding at its deadline stops the round there, said on a line of its own;
# so does a take cut short (wait_in_take), said to audio_check by a last
# line "cut". The recording ends once the last note has faded there.
play_short_notes() {
  local played waited=0
  lateness=
  : > "$take.played"
  record "$take" 120
  for note in $(seq "$notes"); do
    count_sounds
    (( heard == note - 1 )) || { echo "   $heard sounds heard before note $note was played"; break; }
    echo "${faded_at[note - 1]:-0}" >> "$take.played"
    played=${EPOCHREALTIME//[.,]/}
    if (( $2 == 0 )); then
      play_midi Pads 90 "$1" 7f 80 "$1" 00
    else
      play_midi Pads 90 "$1" 7f
      pause_ms "$2"
      play_midi Pads 80 "$1" 00
    fi
    wait_in_take "$note_deadline" "note $note not heard" more_sounds_than $(( note - 1 )) || waited=$?
    (( waited == 0 )) || break
    lateness+="${lateness:+ }$(( (heard_clocks[note] - played) / 1000 ))"
    wait_in_take "$fade_deadline" "note $note did not fade" more_silences_than $(( note - 1 )) || waited=$?
    (( waited == 0 )) || break
  done
  (( waited != 2 )) || echo cut >> "$take.played"
  kill -TERM "$recorder_pid"
  recorded
  echo "   heard ${lateness:-(none)} ms after they were played; $(xruns) JACK xruns while recording"
}

failed=()
for period in 512 1024; do
  step_name="period $period"
  echo "-- $step_name"
  start_jack_server "velmora-short-notes-$$" "$scratch/jackd-$period.log" "$period"
  write_audio_setup "$settings" '<DEVICESETUP deviceType="JACK" audioOutputDeviceName="system"><MIDIINPUT name="Pads" identifier=""/></DEVICESETUP>'
  start_app "$period"
  wait_until 20 "the program did not listen to the source" midi_source_seen 1 open Pads
  wait_until 20 "the program opened no JACK output" has_output_ports
  grep -qF "48000 Hz, $period samples per block" "$scratch/app-$period.log" || fail "the program does not play $period samples per block"

  for row in "${presets[@]}"; do
    IFS='|' read -r preset key <<< "$row"
    step_name="period $period, $preset"
    choose_preset "$preset" "$key"
    for gap in "${gaps[@]}"; do
      step_name="period $period, $preset, note-off $gap ms after the note-on"
      take="$scratch/${period}-${preset##* }-$gap.wav"
      if judge_take 3 "play_short_notes $key $gap" hits "$take" "$notes" "$take.played"; then
        echo "$step_name: ${verdict//$'\n'/; }"
      else
        echo "FAIL ($step_name): ${verdict//$'\n'/; }"
        failed+=("$step_name")
      fi
    done
  done

  step_name="period $period"
  kill -TERM "$app_pid"
  wait_for_exit "$period"
  saved=$("$app_state" "$settings" | sed -n 's/.*<PresetInfo [^>]*presetName="\([^"]*\)".*/\1/p')
  [[ $saved == "${presets[-1]%%|*}" ]] || fail "the program changes did not take: the saved preset is \"$saved\""
  kill "$jackd_pid"
  wait "$jackd_pid" 2>/dev/null || true
  jackd_pid=
done

(( ${#failed[@]} == 0 )) || fail "${#failed[@]} groups failed: $(printf '%s; ' "${failed[@]}")"
echo "all groups passed"
