#!/usr/bin/env bash
# Runs jack_panel_tests (JackSettingsPanelTest.cpp) with a JACK server of its
# own (dummy backend, 512 samples per period), on an X server of its own unless
# DISPLAY names one. The servers are ended by their ids, and the scratch folder
# is removed.
set -euo pipefail

usage="usage: app_jack_panel_test.sh <jack_panel_tests>"
tests=${1:?$usage}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-jack-panel-XXXXXX")
jackd_pid=

source "$(dirname "${BASH_SOURCE[0]}")/app_test_env.sh"
trap end_started EXIT

# Only the server's start can fail here; the test program says what failed.
fail() { echo "FAIL: $*; the server said: $(cat "$scratch/jackd.log")"; exit 1; }

ensure_display "$scratch"
start_jack_server "velmora-jack-panel-$$" "$scratch/jackd.log"
"$tests"
