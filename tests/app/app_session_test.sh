#!/usr/bin/env bash
# A musician's session with the real program, as one run of named steps. The
# program starts with a fresh home folder and its resources installed as
# ./tools/run-velmora installs them, on a private Xvfb screen of 1920 x 1080,
# playing into a private JACK server (dummy backend); jack_record hears what
# it plays and audio_check judges it. Every press is a real X pointer or key
# event.
#   start                   the window opens and the program plays through JACK
#   splash, then the panel  the splash shows, goes after about 2 s, the panel
#                           is there at its start size
#   keys                    two on-screen keys, pressed and held: each sounds
#                           at its pitch, only numbers, no click at its start
#                           (every key played in the session must also fall
#                           silent and be drawn up once let go: no stuck note)
#   knob                    dragging the first filter's cutoff knob down
#                           darkens the held note
#   preset from the strip   the strip's next button brings another sound
#   display page            pressing the Master section shows its page; its
#                           octave box dragged up one step plays the key an
#                           octave higher
#   save, favourite, search the strip's save button opens the save dialog: a
#                           new bank, a name, saved as a file; the favourite
#                           button marks it; after stepping away, the browser
#                           finds it by search and a click on it brings its
#                           sound back
#   window moved and resized  by its title bar and the editor's corner
#   quit                    the drawn title bar's close button ends it
#   restart                 the audio set-up, the window's place and size, the
#                           sound, the current preset, the favourite and the
#                           user preset are all back
#   start on 2560 x 1440    a fresh start on a larger screen opens the editor
#                           at its start size there
# Steps whose part of the program is not built yet say what they wait for and
# do not run; the closing lines list the steps that ran and those that wait.
# Pictures and recordings are kept in the artefact folder. Every process
# started here is ended by its id, and the scratch folder is removed.
set -eEuo pipefail

usage="usage: app_session_test.sh <Velmora> <x_click> <x_shot> <jack_record> <audio_check> <app_state> <staged-resources> <layout.xml> <artefact-folder>"
app=${1:?$usage}
x_click=${2:?$usage}
x_shot=${3:?$usage}
jack_record=${4:?$usage}
audio_check=${5:?$usage}
app_state=${6:?$usage}
staged_resources=${7:?$usage}
layout=${8:?$usage}
artefacts=${9:?$usage}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-session-XXXXXX")

here=$(dirname "${BASH_SOURCE[0]}")
source "$here/app_editor_frame.sh"
waited=()

# True when the program is built with class $1; else says that the step (or
# the part of it named by $3) waits for $2, the part of the program that
# class is.
needs() {
  program_has "$1" && return 0
  echo "   waiting for $2: ${3:-the step is} not run"
  waited+=("$step_name${3:+: $3} (waiting for $2)")
  return 1
}

use_scratch_home "$scratch"
settings=$XDG_CONFIG_HOME/Velmora/Velmora.1.0.1+128.settings
resources=$XDG_DATA_HOME/Halvorn/Velmora/Resources
user_presets=$XDG_DATA_HOME/Audio/Presets/Halvorn/Velmora/Resources/Presets
favourites=$XDG_CONFIG_HOME/Halvorn/Velmora/Presets/Favorites
takes=$artefacts/recordings
rm -rf "$artefacts"
mkdir -p "$artefacts" "$takes"

setting() { sed -n "s/.*<VALUE name=\"$1\" val=\"\([^\"]*\)\".*/\1/p" "$settings"; }

# Keeps a picture of the window as $1.png; prints the probes' colours (x_shot).
shoot() {
  local name=$1; shift
  read -r win_x win_y win_w win_h <<< "$(geometry)"
  "$x_shot" "$artefacts/$name.png" "$win_x" "$win_y" "$win_w" "$win_h" "$@"
}

# The colour of the screen's pixel at ($1, $2).
pixel() { "$x_shot" "$scratch/pixel.png" "$1" "$2" 1 1 0,0 | awk '{ print $2 }'; }

# Records the program while a user plays the on-screen key of note $2, into
# $takes/$1.wav: the key pressed 0.3 s into the recording (a lead-in of
# silence the take is judged by, not a wait for anything) and held, as a user
# holds it, until it is drawn down and has sounded for $3 s (2 s when not
# given; 3 s for a take whose pitch is judged) of the recording
# (a busy machine may take a moment to show it or to play it, and its JACK
# server may skip cycles), released, and the recording stopped once the note
# has died away: a note still sounding 10 s after its key was let go is stuck.
# The key is then drawn up again, and the next take starts in silence.
play_key() {
  local x y released held=${3:-2}
  read -r x y <<< "$(key_point "$2")"
  released=$(pixel "$x" "$y")
  record "$takes/$1.wav" 30 "$held"
  sleep 0.3
  "$x_click" "$x" "$y" down
  for _ in $(seq 200); do [[ $(pixel "$x" "$y") != "$released" ]] && break; sleep 0.05; done
  [[ $(pixel "$x" "$y") != "$released" ]] || fail "the key of note $2 is not drawn down 10 s after it was pressed"
  for _ in $(seq 200); do grep -q '^heard for' "$scratch/recorder.log" && break; sleep 0.05; done
  grep -q '^heard for' "$scratch/recorder.log" || fail "the key of note $2 has not sounded for $held s of recording 10 s after it was drawn down"
  "$x_click" "$x" "$y" up
  for _ in $(seq 200); do grep -q '^silent again' "$scratch/recorder.log" && break; sleep 0.05; done
  grep -q '^silent again' "$scratch/recorder.log" || fail "the note of key $2 still sounds 10 s after the key was let go: a stuck note"
  for _ in $(seq 200); do [[ $(pixel "$x" "$y") == "$released" ]] && break; sleep 0.05; done
  [[ $(pixel "$x" "$y") == "$released" ]] || fail "the key of note $2 is still drawn down 10 s after its note died away"
  kill -TERM "$recorder_pid"
  recorded
  "$x_click" 1 1 move
}

# Keeps a picture of the window as $1 and prints the brightest colour of the
# strip's favourite button (amber when the preset is a favourite).
favourite_colour() {
  local x y
  read -r x y <<< "$(strip_button_point favourite)"
  read -r win_x win_y _ <<< "$(geometry)"
  shoot "$1" "$(( x - win_x - 10 )),$(( y - win_y - 10 )),20,20" | awk '{ print $2 }'
}

# How many factory presets the browser's search finds by the option $1:
# those whose designer, types, genres, styles or characteristics contain it.
factory_presets_with() {
  local preset found=0
  for preset in "$resources"/Presets/Factory/*/*.Velmora; do
    tr '\n' ' ' < "$preset" | grep -o '<Info [^>]*>' | grep -o '\(Designer\|Types\|Genres\|Styles\|Characteristics\)="[^"]*"' \
      | grep -- "$1" > /dev/null && found=$(( found + 1 ))
  done
  echo "$found"
}

# Runs audio_check; its line of figures goes to the output, a failure fails the step.
judge() {
  local verdict
  verdict=$("$audio_check" "$@") || fail "$verdict"
  echo "   $verdict"
}

# --- start ------------------------------------------------------------------------
step "start"
install_resources "$staged_resources" > /dev/null
unset DISPLAY
start_private_display "$scratch" 1920x1080
start_jack_server "velmora-session-$$" "$scratch/jackd.log"
# The splash window (no name, the picture's size) is looked for while the
# main window comes up.
splash_size=$(png_size "$resources/Images/Splash.png")
splash_seen=
# True while the splash is up; keeps a picture of it each time, so the last
# one shows it as painted.
shoot_splash() {
  local splash sx sy
  splash=$(xwininfo -root -children 2>/dev/null | awk -v size="${splash_size/ /x}+" 'index($0, "(has no name): (\"Velmora\" \"Velmora\")") && index($0, size) { print $1; exit }')
  [[ -n $splash ]] || return 1
  read -r sx sy <<< "$(xwininfo -id "$splash" 2>/dev/null | awk '/Absolute upper-left X|Absolute upper-left Y/ { printf "%s ", $NF }')"
  [[ -n $sy ]] || return 1
  "$x_shot" "$scratch/splash.png" "$sx" "$sy" ${splash_size/ / } > /dev/null 2>&1 && mv "$scratch/splash.png" "$artefacts/splash.png"
  return 0
}
run_program > "$scratch/app-1.log" 2>&1 &
app_pid=$!
window=
for i in $(seq 200); do
  shoot_splash && splash_seen=yes
  window=$(velmora_window)
  [[ -n $window ]] && xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable' && [[ -n $splash_seen || $i -gt 60 ]] && break
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended before showing its window"
  sleep 0.05
done
[[ -n $window ]] || fail "no window named Velmora appeared"
# It says so once the device is open, which may come after the window.
says_it_plays_through_jack() {
  for _ in $(seq 100); do grep -q '^Velmora plays through JACK (system), 48000 Hz' "$scratch/app-$1.log" && return; sleep 0.05; done
  return 1
}
says_it_plays_through_jack 1 || fail "it does not say that it plays through JACK"
for _ in $(seq 100); do jack_lsp 2>/dev/null | grep -q '^Velmora:out_2$' && break; sleep 0.05; done
jack_lsp | grep -q '^Velmora:out_1$' && jack_lsp | grep -q '^Velmora:out_2$' || fail "the program has no JACK output ports"
passed "the window is up; $(cat "$scratch/app-1.log")"

# --- splash, then the panel --------------------------------------------------------
step "splash, then the panel"
if needs VelmoraAudioProcessorEditor "the synth editor"; then
  [[ -n $splash_seen ]] || fail "no splash window of ${splash_size/ /x} was seen while the program started"
  for _ in $(seq 80); do shoot_splash || break; sleep 0.05; done
  shoot_splash && fail "the splash window is still up 4 s after the main window came"
  # On a screen 1920 wide the editor starts at 90 % of it, 0.445 times as high.
  measure_chrome_border 1728 768
  # Kept once the area the splash left is drawn again: the same picture twice.
  panel_at_rest() {
    shoot panel-1920x1080 > /dev/null
    cmp -s "$artefacts/panel-1920x1080.png" "$scratch/panel-last.png" && return 0
    cp "$artefacts/panel-1920x1080.png" "$scratch/panel-last.png"
    return 1
  }
  poll_pause=0.1 wait_until 10 "the panel did not come to rest after the splash" panel_at_rest
  passed "splash seen and gone; the editor opened at 1728 x 768 (window border $chrome_border)"
fi

# --- keys --------------------------------------------------------------------------
step "keys"
quillon="$resources/Presets/Factory/Keys/HN - Quillon.Velmora"
if needs VelmoraMainComponent "the synth panel"; then
  for note in 60 69; do
    judge_take 3 "play_key key-$note $note 3" note "$takes/key-$note.wav" "$quillon" "$note" || fail "$verdict"
    echo "   ${verdict//$'\n'/$'\n'   }"
  done
  passed "middle C and the A above sound at their pitch, cleanly"
fi

# --- knob ----------------------------------------------------------------------------
step "knob"
if needs VelmoraMainComponent "the synth panel"; then
  # The first filter's cutoff, the first knob a player turns (100 pixels for
  # the whole way): dragged down 15 pixels it closes from about 1.1 kHz to
  # about 250 Hz.
  read -r x y <<< "$(control_point KNOBS_VCF-1-CUTOFF 0.5 0.5)"
  "$x_click" "$x" "$y" drag 0 15
  "$x_click" 1 1 move
  shoot knob-turned > /dev/null
  play_key knob 60
  judge darker "$takes/key-60.wav" "$takes/knob.wav"
  passed "the filter's cutoff, turned down, darkens the note"
fi

# --- preset from the strip -----------------------------------------------------------
step "preset from the strip"
if needs KRPresetHeaderComp "the header's preset strip"; then
  shoot_strip_name "$artefacts/strip-before-next.png"
  press_strip_button next
  wait_for_strip_name strip-after-next strip-before-next differs
  shoot strip-next > /dev/null
  play_key strip-next 60
  judge differ "$takes/knob.wav" "$takes/strip-next.wav"
  passed "the next preset sounds different"
fi

# --- display page --------------------------------------------------------------------
step "display page"
if needs LCDVibratoUnisonComp "the display pages"; then
  # A press on the Master section's frame, away from its controls.
  read -r x y <<< "$(control_point 1group_Selection_Master 0.5 0.05)"
  # The display shows the page once it looks other than before the press.
  read -r lcd_w lcd_h <<< "$(png_size "$resources/$(layout_attribute lcdDisplay image)")"
  read -r lcd_x lcd_y <<< "$(display_point 0 0)"
  read -r lcd_r lcd_b <<< "$(display_point "$lcd_w" "$lcd_h")"
  "$x_shot" "$scratch/display-before.png" "$lcd_x" "$lcd_y" $(( lcd_r - lcd_x )) $(( lcd_b - lcd_y )) > /dev/null
  "$x_click" "$x" "$y"
  wait_for_area_change "$scratch/display-before.png" "$lcd_x" "$lcd_y" $(( lcd_r - lcd_x )) $(( lcd_b - lcd_y )) "a press on the Master frame"
  shoot display-master > /dev/null
  # The octave box sits at (371, 94, 84, 24) of the page's design; dragged
  # up 500 pixels it runs through its whole range, -3 to 3 octaves: 80
  # pixels up is one octave.
  read -r x y <<< "$(display_point 413 106)"
  "$x_click" "$x" "$y" drag 0 -80
  "$x_click" 1 1 move
  shoot display-octave-up > /dev/null
  play_key octave-up 60
  judge transposed "$takes/strip-next.wav" "$takes/octave-up.wav" 12
  passed "the Master page's octave box, one step up, plays the key an octave higher"
fi

# --- save, favourite, search -----------------------------------------------------
step "save, favourite, search"
user_preset="$user_presets/Night Bank/Night Reed.Velmora"
saved=
if needs SaveComponent "the save dialog" && needs PresetBrowser "the preset browser" && needs KRPresetHeaderComp "the header's preset strip"; then
  press_strip_button save
  wait_for_save_dialog
  take_keys_at $(( cx + 170 )) $(( cy + 67 ))          # the name field, its text selected
  "$x_click" type "Night Reed"
  "$x_click" key Return
  take_keys_at $(( cx + 125 )) $(( cy + 110 ))         # the bank's add button
  "$x_click" type "Night Bank"
  "$x_click" key Return
  "$x_shot" "$artefacts/save-dialog.png" "$dx" "$dy" "$dw" "$dh" > /dev/null
  "$x_click" $(( cx + 455 )) $(( cy + 613 ))         # SAVE
  wait_until 10 "no preset file at $user_preset" test -f "$user_preset"
  grep -q '<Info ' "$user_preset" && grep -q '<EngineData' "$user_preset" || fail "the saved file is not a preset"
  wait_until 10 "the save dialog did not close after saving" window_gone "$dialog"

  # The favourite button, before and after a click, as a user sees it.
  fav_off=$(favourite_colour favourite-off)
  read -r x y <<< "$(strip_button_point favourite)"
  "$x_click" "$x" "$y"
  "$x_click" 1 1 move
  for _ in $(seq 40); do grep -q 'Night Reed|Night Bank;' "$favourites" 2>/dev/null && break; sleep 0.05; done
  grep -q 'Night Reed|Night Bank;' "$favourites" 2>/dev/null || fail "the favourites file does not hold the preset: $(cat "$favourites" 2>/dev/null)"
  favourite_lit() { fav_on=$(favourite_colour favourite-on); [[ $fav_on != "$fav_off" ]]; }
  poll_until 10 favourite_lit || fail "the favourite button looks the same 10 s after the click ($fav_on)"

  # Away from it, then back by searching the browser for it.
  press_strip_button previous
  play_key stepped-away 60
  judge differ "$takes/octave-up.wav" "$takes/stepped-away.wav"
  # It took the type "Organ" from the preset it was saved from; the search
  # lists the factory presets of that option first, then the user's.
  find_in_browser "Organ" $(( $(factory_presets_with Organ) + 1 )) browser-search
  play_key found 60
  judge same "$takes/octave-up.wav" "$takes/found.wav"
  saved=yes
  passed "saved as \"Night Reed\" in the new bank \"Night Bank\", marked favourite, found again by search"
fi

# --- window moved and resized ------------------------------------------------------
step "window moved and resized"
read -r win_x win_y win_w win_h <<< "$(geometry)"
"$x_click" $(( win_x + win_w / 2 + 200 )) $(( win_y + 17 )) drag 60 -80
read -r moved_x moved_y _ <<< "$(geometry)"
(( moved_x == win_x + 60 && moved_y == win_y - 80 )) || fail "dragging the title bar moved the window from $win_x,$win_y to $moved_x,$moved_y"
resized=
if needs VelmoraAudioProcessorEditor "the synth editor" "the resize is"; then
  editor_geometry
  before_w=$ed_w before_h=$ed_h
  "$x_click" $(( ed_x + ed_w - 5 )) $(( ed_y + ed_h - 5 )) drag -200 -100
  # The resize travels from the editor's corner to the window and the
  # window system one step after another: wait until the window has come
  # to rest instead of reading it a fixed time after the drag.
  wait_until_settled
  editor_geometry
  # On a busy machine the corner lags behind the pointer (the window
  # framework reads the pointer against a window position that is a step
  # behind) and the editor ends up to half the drag larger than asked; the
  # place and size it ends up at are what the restart must bring back.
  (( ed_w <= before_w - 100 && ed_w >= before_w - 200 && ed_h <= before_h - 50 && ed_h >= before_h - 100 )) \
    || fail "dragging the corner made the editor ${ed_w}x$ed_h, not about $(( before_w - 200 ))x$(( before_h - 100 ))"
  resized=yes
fi
read -r win_x win_y win_w win_h <<< "$(geometry)"
shoot before-quit > /dev/null
passed "the window is at $win_x,$win_y, ${win_w}x$win_h"

# --- quit ----------------------------------------------------------------------------
step "quit"
press_title_button close || fail "could not click the close button"
wait_for_exit 1
[[ $(setting windowX) == "$win_x" && $(setting windowY) == "$win_y" ]] || fail "the settings hold the window at $(setting windowX),$(setting windowY)"
"$app_state" "$settings" > "$scratch/state-1.xml" || fail "the settings hold no saved state"
passed "closed by its title bar's button; settings and state saved"

# --- restart -------------------------------------------------------------------------
step "restart"
start_app 2
# The splash is up again (a new program), on top of the panel, for 2 s.
wait_until 20 "the splash did not go after the restart" splash_gone "$splash_size"
says_it_plays_through_jack 2 || fail "it does not play through JACK again: $(cat "$scratch/app-2.log")"
[[ $(geometry) == "$win_x $win_y $win_w $win_h " ]] || fail "the window came back at $(geometry), not at $win_x $win_y $win_w $win_h"
back="the audio set-up, the window's place and size"
if [[ -n $saved ]]; then
  grep -q 'presetName="Night Reed"' "$scratch/state-1.xml" || fail "the saved state names another preset: $(grep -o 'presetName="[^"]*"' "$scratch/state-1.xml")"
  [[ -f $user_preset ]] || fail "the user preset is gone"
  grep -q 'Night Reed|Night Bank;' "$favourites" || fail "the favourite is gone"
  # The restored preset shows as a favourite once the editor has drawn it.
  favourite_back() { [[ $(favourite_colour restarted) == "$fav_on" ]]; }
  wait_until 10 "the favourite button does not show the preset as a favourite" favourite_back
  play_key restarted 60
  judge same "$takes/found.wav" "$takes/restarted.wav"
  back+=", the sound, the current preset \"Night Reed\", its favourite mark and its file"
else
  shoot restarted > /dev/null
fi
kill -TERM "$app_pid"
wait_for_exit 2
passed "$back are back"

# --- start on a 2560 x 1440 screen ------------------------------------------------------
step "start on 2560 x 1440"
if needs VelmoraAudioProcessorEditor "the synth editor"; then
  kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  mkdir -p "$scratch/large"
  use_scratch_home "$scratch/large"
  install_resources "$staged_resources" > /dev/null
  start_private_display "$scratch/large" 2560x1440
  start_app 3
  # On a screen wider than 1920 the editor starts at 40 % of it, 0.445 times
  # as high, but no lower than 520: read once the splash has gone and the
  # window has come to rest.
  wait_until 20 "the splash did not go" splash_gone "$splash_size"
  wait_until_settled
  measure_chrome_border 1024 520
  shoot panel-2560x1440 > /dev/null
  kill -TERM "$app_pid"
  wait_for_exit 3
  passed "the editor opened at 1024 x 520"
fi

echo "ran: ${ran[*]/%/;}"
echo "waiting: ${waited[*]/%/;}"
