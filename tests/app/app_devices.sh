# Sourced by the tests of the program's sound devices, after app_test_env.sh:
# what the program plays into its JACK server, what its terminal says and
# whether its window shows the strip of why nothing plays, and the set-up
# its settings keep. The caller sets settings (the settings file), scratch
# (the program's logs are $scratch/app-<run>.log), artefacts, x_shot and
# window (start_app sets it), and defines fail.

# The output and the MIDI inputs of the set-up the settings file $settings
# keeps, on one line: "system: Keys".
saved_setup() {
  local flat
  flat=$(tr '\n' ' ' < "$settings")
  echo "$({ grep -o 'audioOutputDeviceName="[^"]*"' <<< "$flat" || true; } | head -1 | cut -d'"' -f2):" \
    $({ grep -o '<MIDIINPUT name="[^"]*"' <<< "$flat" || true; } | cut -d'"' -f2 | sort -u)
}

expect_saved() {
  local saved
  saved=$(saved_setup)
  [[ $saved == "$1" ]] || fail "the settings keep \"$saved\", not \"$1\""
}

# Ends the JACK server started last (start_jack_server).
stop_jack_server() {
  kill "$jackd_pid"
  wait "$jackd_pid" 2>/dev/null || true
  jackd_pid=
}

# True while the program's first output is connected to the server's first
# playback port.
plays_into_system() { jack_lsp -c 2>/dev/null | grep -A1 '^Velmora:out_1$' | grep -q '^ *system:playback_1$'; }

# says <count> <text> <run>: true once the program's terminal (of run <run>)
# holds at least <count> lines that start with <text>.
says() { (( $(grep -c "^$2" "$scratch/app-$3.log" || true) >= $1 )); }

# A picture of the window as $1.png.
shoot() {
  read -r win_x win_y win_w win_h <<< "$(geometry)"
  "$x_shot" "$artefacts/$1.png" "$win_x" "$win_y" "$win_w" "$win_h" > /dev/null
}

# True while the strip along the window's bottom shows (its colour 20
# pixels in from the left, 15 up from the bottom, inside any frame).
strip_shows() {
  read -r win_x win_y win_w win_h <<< "$(geometry)"
  local colour
  colour=$("$x_shot" "$scratch/probe.png" "$win_x" "$win_y" "$win_w" "$win_h" "20,$(( win_h - 15 ))")
  [[ ${colour,,} == *" ffa700" ]]
}
strip_gone() { ! strip_shows; }

# Plays into the server started now within <seconds>; says how long it took.
# $2 names the server in the failure.
plays_within() {
  local started=${EPOCHREALTIME//[.,]/}
  wait_until "$1" "the program does not play into the server $2" plays_into_system
  echo "played through the server $(( (${EPOCHREALTIME//[.,]/} - started) / 1000 )) ms after it was up"
}

# Ends the program of run $1 as a user's SIGTERM does, and checks that it
# ended well (wait_for_exit).
quit_app() {
  kill -TERM "$app_pid"
  wait_for_exit "$1"
}
