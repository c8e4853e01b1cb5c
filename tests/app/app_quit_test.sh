#!/usr/bin/env bash
# Quitting the real program whatever the window shows: one run per row of the
# table below, each from a fresh start (a home folder holding only the
# resources, no settings file) on a private Xvfb screen of 1920 x 1080, with
# real pointer and key events. A row opens a page, panel or dialog, puts the
# keyboard focus where a user's press leaves it, and quits the way a logout
# (SIGTERM), a terminal (SIGINT, SIGHUP) or the window's close button does.
# Every run must end with status 0, report no problem, and leave a settings
# file holding the saved state and the window's place.
# Pictures of each row's window just before it quits are kept in the artefact
# folder. Every process started here is ended by its id, and the scratch
# folder is removed.
set -eEuo pipefail

usage="usage: app_quit_test.sh <Velmora> <x_click> <x_shot> <app_state> <staged-resources> <layout.xml> <artefact-folder>"
app=${1:?$usage}
x_click=${2:?$usage}
x_shot=${3:?$usage}
app_state=${4:?$usage}
staged_resources=${5:?$usage}
layout=${6:?$usage}
artefacts=${7:?$usage}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-quit-XXXXXX")

here=$(dirname "${BASH_SOURCE[0]}")
source "$here/app_editor_frame.sh"

require_synth_editor

use_scratch_home "$scratch"
settings=$XDG_CONFIG_HOME/Velmora/Velmora.1.0.1+128.settings
resources=$XDG_DATA_HOME/Halvorn/Velmora/Resources
rm -rf "$artefacts"
mkdir -p "$artefacts"

# The rows: name, what is opened (a function below), how it quits (TERM, INT,
# HUP: that signal; close: the title bar's close button).
rows=(
  "browser, a row clicked          | browser_row_clicked   | TERM"
  "browser, a row clicked          | browser_row_clicked   | HUP"
  "browser, a row's star clicked   | browser_star_clicked  | TERM"
  "browser, a row's star clicked   | browser_star_clicked  | INT"
  "browser, a row's star clicked   | browser_star_clicked  | close"
  "save dialog, typing a name      | save_dialog_typing    | TERM"
  "settings panel                  | settings_panel        | TERM"
  "settings panel                  | settings_panel        | close"
  "MIDI-learn panel                | midi_learn_panel      | TERM"
  "macro mapping, a row's box      | macro_mapping_row     | TERM"
  "macro mapping, a row's box      | macro_mapping_row     | close"
)

shoot() {
  read -r win_x win_y win_w win_h <<< "$(geometry)"
  "$x_shot" "$artefacts/$1.png" "$win_x" "$win_y" "$win_w" "$win_h" > /dev/null
}


press_toggle() {
  local x y
  read -r x y <<< "$(header_toggle_point "$1")"
  "$x_click" "$x" "$y"
}

# True while the screen's pixel at ($1, $2) has the colour $3 (read by one
# x_shot, which keeps no picture of it).
pixel_is() {
  local seen
  seen=$("$x_shot" - "$1" "$2" 1 1 0,0) || return 1
  [[ ${seen##* } == "$3" ]]
}

# --- what each row opens -------------------------------------------------------------

# The browser page, and a single click on the name of the row two below the
# current preset's: that preset is loaded and the page stays.
browser_row_clicked() {
  press_strip_button browse
  wait_for_browser yes
  shoot_strip_name "$artefacts/$run-strip-before.png"
  read -r x y <<< "$(browser_row_point 2)"
  "$x_click" "$x" "$y"
  "$x_click" 1 1 move
  wait_for_strip_name "$run-strip-after" "$run-strip-before" differs
  loaded_another=yes
}

# The browser page, and a click on the favourite star of the row two below
# the current preset's (the star column is the table's first, 50 pixels wide,
# 8 pixels into the table).
browser_star_clicked() {
  press_strip_button browse
  wait_for_browser yes
  read -r _ y <<< "$(browser_row_point 2)"
  browser_table_geometry
  local x=$(( ed_x + tb_side + 8 + 25 )) h
  h=$(awk -v h="$tb_h" 'BEGIN { printf "%d", 0.066 * h }')
  "$x_shot" "$scratch/star-before.png" $(( x - 12 )) $(( y - h / 2 + 2 )) 24 $(( h - 4 )) > /dev/null
  "$x_click" "$x" "$y"
  "$x_click" 1 1 move
  wait_for_area_change "$scratch/star-before.png" $(( x - 12 )) $(( y - h / 2 + 2 )) 24 $(( h - 4 )) "a press on the star"
}

# The save dialog from the strip's save button, a click into its name field
# (a line 20 to 320 pixels into the form, 67 down) and a few letters typed,
# seen in the field.
save_dialog_typing() {
  press_strip_button save
  wait_for_save_dialog
  "$x_shot" "$scratch/name-before.png" $(( cx + 20 )) $(( cy + 57 )) 300 20 > /dev/null
  take_keys_at $(( cx + 170 )) $(( cy + 67 ))
  "$x_click" type "Half a na"
  wait_for_area_change "$scratch/name-before.png" $(( cx + 20 )) $(( cy + 57 )) 300 20 "typing a name"
}

# The audio/MIDI settings panel from the header's gear: its heading
# (0xff141313) at the editor's right 40 % under the header.
settings_panel() {
  press_toggle settings
  editor_geometry
  wait_until 10 "the settings panel did not open" pixel_is $(( ed_x + ed_w * 6 / 10 + 6 )) $(( ed_y + 40 + 6 )) 141313
}

# The MIDI-learn panel from its header toggle.
midi_learn_panel() {
  editor_geometry
  local x=$(( ed_x + ed_w / 2 )) y=$(( ed_y + 40 + 6 ))
  "$x_shot" "$scratch/midi-before.png" "$x" "$y" 40 20 > /dev/null
  press_toggle midi
  wait_for_area_change "$scratch/midi-before.png" "$x" "$y" 40 20 "a press on the MIDI-learn toggle"
}

# The macro panel from its header toggle (its dials, 0xff1d1d1d, at 37 % of
# the width under the header), its Map toggle (master mode: the list of the
# first macro's parameters opens beside the dials), the pointer resting on
# the first row's minimum box (which takes the keyboard focus) and the up
# key pressed there, which steps the minimum up.
# The panel lies under the header, the editor's width w wide: in master mode
# the dials sit at 0.12 w, 0.01 w down, 0.25 w wide and 0.07 w high, their Map
# toggle 0.9 of their width in, 0.05 of their height down (0.1 x 0.05 of their
# width); the list starts 1.05 dial widths right of the dials, a quarter of
# their height down, in rows of 0.07 w x 0.231; the column titles start at
# 1.05 times the list panel's left edge: 0.12 w for the macro name, 0.1458 w
# for the parameter, then the minimum, 0.0864 w (see
# MappingHeaderComponent::resized).
macro_mapping_row() {
  press_toggle macro
  editor_geometry
  local w=$ed_w top=$(( ed_y + 40 ))
  wait_until 10 "the macro panel did not open" pixel_is $(( ed_x + w * 37 / 100 + 6 )) $(( top + w / 100 + 6 )) 1D1D1D
  local toggle_x toggle_y list_x list_y row_h box_x
  toggle_x=$(awk -v w="$w" 'BEGIN { printf "%d", 0.37 * w + 0.25 * w * 0.95 }')
  toggle_y=$(awk -v w="$w" 'BEGIN { printf "%d", 0.01 * w + 0.07 * w * 0.05 + 0.25 * w * 0.025 }')
  list_x=$(awk -v w="$w" 'BEGIN { printf "%d", 0.12 * w + 1.05 * 0.25 * w }')
  list_y=$(awk -v w="$w" 'BEGIN { printf "%d", 0.01 * w + 0.25 * 0.07 * w }')
  row_h=$(awk -v w="$w" 'BEGIN { printf "%d", 0.07 * w * 0.33 * 0.7 }')
  box_x=$(awk -v w="$w" 'BEGIN { printf "%d", 1.05 * (0.12 * w + 1.05 * 0.25 * w) + 0.12 * w + 0.1458 * w + 0.0864 * w / 2 }')
  "$x_shot" "$scratch/list-before.png" $(( ed_x + list_x )) $(( top + list_y )) 400 "$row_h" > /dev/null
  "$x_click" $(( ed_x + toggle_x )) $(( top + toggle_y ))
  wait_for_area_change "$scratch/list-before.png" $(( ed_x + list_x )) $(( top + list_y )) 400 "$row_h" "a press on the macro panel's Map toggle"
  local bx=$(( ed_x + box_x )) by=$(( top + list_y + row_h / 2 ))
  take_keys_at "$bx" "$by" move
  "$x_shot" "$scratch/box-before.png" $(( bx - 40 )) $(( by - row_h / 2 )) 80 "$row_h" > /dev/null
  "$x_click" key Up
  wait_for_area_change "$scratch/box-before.png" $(( bx - 40 )) $(( by - row_h / 2 )) 80 "$row_h" "the up key on the first row's minimum box"
}

# --- quitting ---------------------------------------------------------------------------

# Quits the way $1 says, once the program runs.
quit_by() {
  case $1 in
    TERM | INT | HUP) kill -s "$1" "$app_pid" ;;
    close) press_title_button close ;;
    *) return 2 ;;
  esac
}

# --- the table ----------------------------------------------------------------------------
step "start"
install_resources "$staged_resources" > /dev/null
# A server name nobody serves: no JACK server of the machine is touched.
export JACK_DEFAULT_SERVER=velmora-quit-no-server-$$
unset DISPLAY
start_private_display "$scratch" 1920x1080 || fail "no X server of our own"
splash=$(png_size "$resources/Images/Splash.png")
passed "a private screen; the resources installed"

# Runs one row in a subshell of its own, so that a failing row (its reason
# on the error output) leaves the others to run; the row's program is ended
# by its id when the row ends early.
run_row() {
  (
    trap '[[ -z ${app_pid:-} ]] || end_program "$app_pid"' EXIT
    trap 'err_status=$?; (( BASH_SUBSHELL > 1 )) || echo "FAIL in step \"$step_name\": line $LINENO of ${BASH_SOURCE[0]##*/}: $BASH_COMMAND exited with status $err_status" >&2' ERR
    rm -f "$settings"
    loaded_another=
    start_app "$run"
    measure_chrome_border 1728 768
    wait_until 20 "the splash did not go" splash_gone "$splash"
    "$opens"
    shoot "$run-before-quit"
    quit_by "$how"
    wait_for_exit "$run"
    ! grep -q 'pure virtual' "$scratch/app-$run.log" || fail "\"pure virtual method called\""
    "$app_state" "$settings" > "$scratch/state-$run.xml" || fail "the settings file holds no saved state"
    # The start's preset is the default one; a row that loaded another finds that one saved.
    [[ -z ${loaded_another:-} ]] || ! grep -q 'presetName="HN - Quillon"' "$scratch/state-$run.xml" \
      || fail "the saved state names the start's preset, not the one loaded in the browser"
    grep -q '<VALUE name="windowX" val="-\?[0-9]\+"/>' "$settings" && grep -q '<VALUE name="windowY" val="-\?[0-9]\+"/>' "$settings" \
      || fail "the settings file holds no window place"
  )
}

results=()
number=0
failed=0
for row in "${rows[@]}"; do
  IFS='|' read -r what opens how <<< "$row"
  what=$(echo $what) opens=$(echo $opens) how=$(echo $how)
  number=$(( number + 1 ))
  run=row$number
  step "$what, quit by $how"
  # The row says itself why it failed: the frame's error trap stays out.
  frame_trap=$(trap -p ERR)
  trap - ERR
  set +e
  run_row
  status=$?
  set -e
  eval "$frame_trap"
  if (( status == 0 )); then
    results+=("ok    $what, quit by $how: exit 0, the state and the window's place saved")
    passed "exit 0; the state ($(grep -o 'presetName="[^"]*"' "$scratch/state-$run.xml")) and the window's place saved"
  else
    results+=("FAIL  $what, quit by $how (see above)")
    failed=1
  fi
done

echo "== the table"
printf '%s\n' "${results[@]}"
(( failed == 0 )) || { echo "FAIL: not every row quit cleanly and saved" >&2; exit 1; }
