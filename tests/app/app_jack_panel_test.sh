#!/usr/bin/env bash
# Runs jack_panel_tests (JackSettingsPanelTest.cpp) with a JACK server of its
# own (dummy backend, 512 samples per period), the test's MIDI sources
# (libtest_midi_sources.so) and on an X server of its own unless DISPLAY names
# one. The test program may end the server (its id is in
# VELMORA_TEST_JACKD_PID) and start one of its own under the same name, which
# it ends itself. The servers are ended by their ids, and the scratch folder
# is removed; the test's pictures of the panel go to <artefacts>.
set -euo pipefail

usage="usage: app_jack_panel_test.sh <jack_panel_tests> <libtest_midi_sources.so> <artefacts>"
tests=${1:?$usage}
midi_sources=${2:?$usage}
artefacts=${3:?$usage}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-jack-panel-XXXXXX")
jackd_pid=

source "$(dirname "${BASH_SOURCE[0]}")/app_test_env.sh"
trap end_started EXIT

# Only the server's start can fail here; the test program says what failed.
fail() { echo "FAIL: $*; the server said: $(cat "$scratch/jackd.log")"; exit 1; }

ensure_display "$scratch"
start_jack_server "velmora-jack-panel-$$" "$scratch/jackd.log"
use_midi_sources "$midi_sources" "$scratch/midi"
mkdir -p "$artefacts"
VELMORA_TEST_JACKD_PID=$jackd_pid VELMORA_TEST_ARTEFACTS=$artefacts LD_PRELOAD=$midi_sources "$tests"
