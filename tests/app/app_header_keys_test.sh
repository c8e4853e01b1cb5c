#!/usr/bin/env bash
# The header's buttons and the keys, in the real program's window, with real
# pointer and key events, on a bare X server and under a window manager
# (openbox), both 1920 x 1080, with a fresh home folder and no sound device:
#   - the keys reach the window, before and after the rest: a click in the
#     preset browser's search box and a letter typed with the pointer away
#     bring up its suggestions (else nothing below could fail);
#   - a click on each of the favourite star, the preset browser button, the
#     settings gear, the macro button and the MIDI-learn button takes effect;
#     the pointer then leaves, as a hand does, and Return and space change
#     nothing: the window looks as the click left it, and after the star the
#     favourites file holds what the click wrote and was not written again.
# Pictures of each screen after the star's keys are kept in the artefact
# folder. A sixth argument, bare or openbox, runs that screen only. Every
# process started here is ended by its id, and the scratch folder is
# removed.
set -eEuo pipefail

usage="usage: app_header_keys_test.sh <Velmora> <x_click> <x_shot> <staged-resources> <artefact-folder> [bare|openbox]"
app=${1:?$usage}
x_click=${2:?$usage}
x_shot=${3:?$usage}
staged_resources=${4:?$usage}
artefacts=${5:?$usage}
# One of the two screens when named (CTest runs the two side by side, each
# with an artefact folder of its own), else both.
screens=${6:-bare openbox}
case $screens in bare | openbox | "bare openbox") ;; *) echo "$usage" >&2; exit 2 ;; esac
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-header-keys-XXXXXX")
wm_pid=

here=$(dirname "${BASH_SOURCE[0]}")
source "$here/app_editor_frame.sh"

require_synth_editor

use_scratch_home "$scratch"
resources=$XDG_DATA_HOME/Halvorn/Velmora/Resources
favourites=$XDG_CONFIG_HOME/Halvorn/Velmora/Presets/Favorites
rm -rf "$artefacts"
mkdir -p "$artefacts"
command -v openbox > /dev/null || fail "openbox is missing (tools/packages-test.txt lists it)"

# The window as it looks now, as $scratch/$1.png, once it has come to rest.
picture_window() {
  read -r win_x win_y win_w win_h <<< "$(geometry)"
  wait_for_area_rest "the window" "$win_x" "$win_y" "$win_w" "$win_h" "$scratch/$1.png"
}

# The favourites file: what it holds, and which file it is (a rewrite puts a
# new file in its place).
favourites_state() { [[ -f $favourites ]] && { stat -c '%i %Y' "$favourites"; md5sum < "$favourites"; } || echo none; }

# Clicks the header button $1 (favourite, browse, settings, midi or macro),
# waits for its effect and moves the pointer away.
click_header_button() {
  local x y
  case $1 in
    favourite | browse) read -r x y <<< "$(strip_button_point "$1")" ;;
    *) read -r x y <<< "$(header_toggle_point "$1")" ;;
  esac
  picture_window "before-$1"
  "$x_click" "$x" "$y"
  "$x_click" 1 1 move
  read -r win_x win_y win_w win_h <<< "$(geometry)"
  wait_for_area_change "$scratch/before-$1.png" "$win_x" "$win_y" "$win_w" "$win_h" "a click on the $1 button"
}

# After a click on header button $1, Return and then space: nothing changes.
keys_after() {
  click_header_button "$1"
  picture_window "after-$1"
  local file_before
  file_before=$(favourites_state)

  "$x_click" key Return
  "$x_click" key space
  sleep 1
  picture_window "after-$1-and-keys"
  [[ $1 == favourite ]] && cp "$scratch/after-$1-and-keys.png" "$artefacts/$screen-after-the-star-and-return-and-space.png"
  cmp -s "$scratch/after-$1.png" "$scratch/after-$1-and-keys.png" || {
    cp "$scratch/after-$1.png" "$scratch/after-$1-and-keys.png" "$artefacts/"
    fail "$screen: Return or space after a click on the $1 button changed the window"
  }
  [[ $(favourites_state) == "$file_before" ]] || fail "$screen: Return or space after a click on the $1 button rewrote the favourites file"

  # Back as it was, by the button itself.
  click_header_button "$1"
}

# The keys reach the window, the pointer away from it: after a click in the
# preset browser's search box, a typed letter brings up the suggestions
# below it. Escape and the browser button close them and the page again.
keys_reach_the_window() {
  press_strip_button browse
  wait_for_browser yes
  editor_geometry
  local side half box_x page_y=$(( ed_y + 41 ))
  side=$(awk -v w="$ed_w" 'BEGIN { printf "%d", 0.2 * w }')
  half=$(awk -v w="$ed_w" -v s="$side" 'BEGIN { printf "%d", 0.5 * (w - 2 * s) }')
  box_x=$(( ed_x + side + 10 ))
  "$x_shot" "$scratch/before-typing.png" "$box_x" $(( page_y + 40 )) "$half" 60 > /dev/null
  take_keys_at $(( box_x + half / 2 )) $(( page_y + 22 ))
  "$x_click" 1 1 move
  "$x_click" type b
  wait_for_area_change "$scratch/before-typing.png" "$box_x" $(( page_y + 40 )) "$half" 60 "a letter typed into the search box"
  "$x_click" key Escape
  press_strip_button browse
  wait_for_browser no
}

for screen in $screens; do
  step "$screen"
  start_screen "$screen"
  rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
  install_resources "$staged_resources" > /dev/null
  export JACK_DEFAULT_SERVER=velmora-header-keys-no-server-$$
  start_app "$screen"
  wait_until 20 "the splash did not go" splash_gone "$(png_size "$resources/Images/Splash.png")"
  measure_chrome_border 1728 768

  keys_reach_the_window
  passed "$screen: the keys reach the window"

  # The star after the browser button: both change saved data or views.
  for button in favourite browse settings macro midi; do
    keys_after "$button"
  done
  [[ -f $favourites ]] || fail "$screen: the star's clicks wrote no favourites file"
  keys_reach_the_window
  passed "$screen: Return and space after a click on the star, the browser button, the gear, the macro and the MIDI-learn button changed nothing"

  kill -TERM "$app_pid"
  wait_for_exit "$screen"
  stop_screen
done

echo "ran: ${ran[*]}"
