#!/usr/bin/env bash
# The header's settings (gear) and macro toggles in the real program's window,
# pressed with real pointer events on a private Xvfb screen of 1920 x 1080
# with a fresh home folder (no sound device: the settings panel then shows
# what the framework says about it). Every press must take effect, each one
# seen on the screen before the next:
#   - the first press after the window shows;
#   - presses in turn on each toggle, opening and closing its panel;
#   - a press on one toggle while the other one's GUI-state switch and
#     layout are still under way (two presses in a row, no wait between).
# A press is counted lost when its panel has not changed 10 s later. Pictures
# of the window with each panel open are kept in the artefact folder. Every
# process started here is ended by its id, and the scratch folder is removed.
set -eEuo pipefail

usage="usage: app_header_presses_test.sh <Velmora> <x_click> <x_shot> <staged-resources> <artefact-folder>"
app=${1:?$usage}
x_click=${2:?$usage}
x_shot=${3:?$usage}
staged_resources=${4:?$usage}
artefacts=${5:?$usage}
rounds=${VELMORA_HEADER_PRESS_ROUNDS:-4}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-header-presses-XXXXXX")

here=$(dirname "${BASH_SOURCE[0]}")
source "$here/app_editor_frame.sh"

require_synth_editor

use_scratch_home "$scratch"
resources=$XDG_DATA_HOME/Halvorn/Velmora/Resources
rm -rf "$artefacts"
mkdir -p "$artefacts"

# The colour of the screen's pixel at ($1, $2).
pixel() { "$x_shot" "$scratch/pixel.png" "$1" "$2" 1 1 0,0 | awk '{ print $2 }'; }

shoot() {
  read -r win_x win_y win_w win_h <<< "$(geometry)"
  "$x_shot" "$artefacts/$1.png" "$win_x" "$win_y" "$win_w" "$win_h" > /dev/null
}

# Where each panel shows a colour of its own once open: the settings panel's
# heading (0xff141313) at the editor's right 40 % under the header; the
# macro panel's dials (0xff1d1d1d) at 37 % of the width, under the header.
probe_point() {
  editor_geometry
  case $1 in
    settings) echo "$(( ed_x + ed_w * 6 / 10 + 6 )) $(( ed_y + 40 + 6 ))" ;;
    macro) echo "$(( ed_x + ed_w * 37 / 100 + 6 )) $(( ed_y + 40 + ed_w / 100 + 6 ))" ;;
  esac
}
open_colour() { case $1 in settings) echo 141313 ;; macro) echo 1D1D1D ;; esac; }

is_open() {
  local x y
  read -r x y <<< "$(probe_point "$1")"
  [[ $(pixel "$x" "$y") == "$(open_colour "$1")" ]]
}

# Waits up to 10 s for panel $1 to be open ($2 = open) or closed.
await_panel() {
  for _ in $(seq 200); do
    if is_open "$1"; then [[ $2 == open ]] && return 0; else [[ $2 == closed ]] && return 0; fi
    sleep 0.05
  done
  return 1
}

presses=0
# Presses toggle $1 (without moving the pointer away: the hand stays).
press() {
  local x y
  read -r x y <<< "$(header_toggle_point "$1")"
  "$x_click" "$x" "$y"
  presses=$(( presses + 1 ))
}

# Presses toggle $1 and expects its panel to become $2.
press_and_see() {
  press "$1"
  await_panel "$1" "$2" || { shoot "lost-press-$presses"; fail "press $presses, on the $1 toggle, was lost: its panel is not $2 10 s later"; }
}

step "start"
install_resources "$staged_resources" > /dev/null
start_private_display "$scratch" 1920x1080 || fail "no X server of our own"
export JACK_DEFAULT_SERVER=velmora-header-presses-no-server-$$
start_app header
# The splash stays about 2 s over the middle of the screen.
splash=$(png_size "$resources/Images/Splash.png")
wait_until 20 "the splash did not go" splash_gone "$splash"
measure_chrome_border 1728 768
is_open settings && fail "the settings panel is open at the start"
is_open macro && fail "the macro panel is open at the start"
passed "the window shows with both panels closed"

step "first press"
press_and_see settings open
shoot settings-open
press_and_see settings closed
passed "the first press on the gear took effect"

step "presses in turn"
for (( round = 1; round <= rounds; ++round )); do
  press_and_see macro open
  (( round == 1 )) && shoot macro-open
  press_and_see settings open
  press_and_see settings closed
  press_and_see macro closed
done
passed "$(( rounds * 4 )) presses in turn, each took effect"

step "presses in a row"
for (( round = 1; round <= rounds; ++round )); do
  press macro
  press settings
  await_panel macro open && await_panel settings open || { shoot "lost-in-a-row-$round"; fail "round $round: of two presses in a row, one was lost"; }
  press settings
  press macro
  await_panel macro closed && await_panel settings closed || { shoot "lost-in-a-row-back-$round"; fail "round $round: of two presses in a row, one was lost"; }
done
passed "$(( rounds * 4 )) presses in pairs, each took effect"

step "quit"
kill -TERM "$app_pid"
wait_for_exit header
passed "the program ended cleanly"

echo "ran: ${ran[*]}"
