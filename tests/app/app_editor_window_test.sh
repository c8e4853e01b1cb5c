#!/usr/bin/env bash
# The synth's editor in the real program's window, on private Xvfb screens of
# 1920 x 1080 and of 2560 x 1440 (a fresh home folder each, no sound device
# needed), pressed with real pointer events:
#   - the editor opens at the size its rule gives for the screen;
#   - a press on an on-screen key draws the key down for as long as it is
#     held (the keyboard state the processor plays from), and up again after;
#   - a press inside a section's frame shows that section's page on the
#     display; another section's frame shows another page, and going back
#     shows the first page again, pixel for pixel.
# Pictures of the whole window, the held key and each page are kept in the
# artefact folder, one folder per screen. Every process started here is ended
# by its id, and the scratch folder is removed.
set -eEuo pipefail

usage="usage: app_editor_window_test.sh <Velmora> <x_click> <x_shot> <staged-resources> <layout.xml> <artefact-folder>"
app=${1:?$usage}
x_click=${2:?$usage}
x_shot=${3:?$usage}
staged_resources=${4:?$usage}
layout=${5:?$usage}
artefacts=${6:?$usage}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-editor-window-XXXXXX")

here=$(dirname "${BASH_SOURCE[0]}")
source "$here/app_editor_frame.sh"

rm -rf "$artefacts"
mkdir -p "$artefacts"

# The colour of the screen's pixel at ($1, $2).
pixel() { "$x_shot" "$scratch/pixel.png" "$1" "$2" 1 1 0,0 | awk '{ print $2 }'; }

# Keeps a picture of the area ($2, $3, $4, $5) of the screen as $1.png in
# this screen's artefact folder and prints its outline: the brightest colour
# of each cell of a 16 x 4 grid over it. Text and drawings are the brightest
# things on a page, so two pages differ in their outlines; the dark ground may
# differ by a level where a repaint's edge fell, and never shows in them.
keep() {
  local probes=() col row
  for (( row = 0; row < 4; ++row )); do
    for (( col = 0; col < 16; ++col )); do
      probes+=("$(( col * $4 / 16 )),$(( row * $5 / 4 )),$(( $4 / 16 )),$(( $5 / 4 ))")
    done
  done
  "$x_shot" "$shots/$1.png" "$2" "$3" "$4" "$5" "${probes[@]}" | awk '{ printf "%s ", $2 }'
}

# The display's area on the screen: the layout control "lcdDisplay" at its
# picture's size.
display_area() {
  local w h left top right bottom
  read -r w h <<< "$(png_size "$resources/$(layout_attribute lcdDisplay image)")"
  read -r left top <<< "$(panel_point "$(layout_attribute lcdDisplay x)" "$(layout_attribute lcdDisplay y)")"
  read -r right bottom <<< "$(panel_point "$(awk -v x="$(layout_attribute lcdDisplay x)" -v w="$w" 'BEGIN { print x + w }')" \
                                          "$(awk -v y="$(layout_attribute lcdDisplay y)" -v h="$h" 'BEGIN { print y + h }')")"
  echo "$left $top $(( right - left )) $(( bottom - top ))"
}

# Moves the pointer to ($1, $2) and rests there a moment, as a hand does
# before it presses.
point_at() {
  "$x_click" "$1" "$2" move
  sleep 0.3
}

# True when the outlines $1 and $2 agree cell by cell, within two levels of
# each colour channel (the frame's edge may differ by a level, as above).
same_outline() {
  awk -v a="$1" -v b="$2" 'function level(c, i) { return 16 * (index(h, substr(c, i, 1)) - 1) + index(h, substr(c, i + 1, 1)) - 1 }
    BEGIN { h = "0123456789ABCDEF"; a = toupper(a); b = toupper(b); n = split(a, x, " "); if (n != split(b, y, " ")) exit 1
            for (k = 1; k <= n; ++k) for (i = 1; i <= 5; i += 2) {
              d = level(x[k], i) - level(y[k], i); if (d > 2 || d < -2) exit 1 } }'
}

# Presses the top edge of section $1's frame (away from its controls) and
# waits until the display's outline is other than $3 (or, with a fourth
# argument, until it is $4); keeps the display as $2 and prints its outline.
show_page() {
  local x y shown
  read -r x y <<< "$(control_point "1group_Selection_$1" 0.5 0.05)"
  point_at "$x" "$y"
  "$x_click" "$x" "$y"
  "$x_click" 1 1 move
  for _ in $(seq 200); do
    shown=$(keep "$2" $area)
    if [[ -n ${4:-} ]]; then same_outline "$shown" "$4" && break; else same_outline "$shown" "$3" || break; fi
    sleep 0.05
  done
  echo "$shown"
}

# $1: the screen (width x height); $2, $3: the editor's size the rule gives there.
on_screen() {
  step_name=$1
  echo "== $1"
  shots=$artefacts/$1
  mkdir -p "$shots" "$scratch/$1"
  use_scratch_home "$scratch/$1"
  resources=$XDG_DATA_HOME/Halvorn/Velmora/Resources
  install_resources "$staged_resources" > /dev/null
  unset DISPLAY
  start_private_display "$scratch/$1" "$1"
  export JACK_DEFAULT_SERVER=velmora-editor-window-no-server-$$
  start_app "$1"

  # The splash stays about 2 s over the window (longer on a busy machine);
  # a press meant for the window would land on it.
  local splash
  splash=$(png_size "$resources/Images/Splash.png")
  wait_until 20 "the splash did not go" splash_gone "$splash"
  measure_chrome_border "$2" "$3"
  keep window "$win_x" "$win_y" "$win_w" "$win_h" > /dev/null
  echo "   ok: the editor opened at $2 x $3"

  local x y up
  read -r x y <<< "$(key_point 60)"
  up=$(pixel "$x" "$y")
  point_at "$x" "$y"
  "$x_click" "$x" "$y" down
  for _ in $(seq 200); do [[ $(pixel "$x" "$y") != "$up" ]] && break; sleep 0.05; done
  [[ $(pixel "$x" "$y") != "$up" ]] || { keep key-not-down "$win_x" "$win_y" "$win_w" "$win_h" > /dev/null; fail "the key of note 60 is not drawn down 10 s after it was pressed"; }
  keep key-held "$win_x" "$win_y" "$win_w" "$win_h" > /dev/null
  "$x_click" "$x" "$y" up
  for _ in $(seq 200); do [[ $(pixel "$x" "$y") == "$up" ]] && break; sleep 0.05; done
  [[ $(pixel "$x" "$y") == "$up" ]] || fail "the key of note 60 stays drawn down after it was let go"
  echo "   ok: the key of note 60 is drawn down while held and up after"

  local first second again
  area=$(display_area)
  first=$(show_page Osc1 page-osc1 "$(keep page-start $area)")
  second=$(show_page Filter1 page-filter1 "$first")
  same_outline "$second" "$first" && fail "a press on the first filter's frame left the display as it was"
  again=$(show_page Osc1 page-osc1-again "$second" "$first")
  same_outline "$again" "$first" || fail "going back to the first oscillator's frame did not show its page again"
  keep pages "$win_x" "$win_y" "$win_w" "$win_h" > /dev/null
  echo "   ok: a press on a section's frame shows its page"

  kill -TERM "$app_pid"
  wait_for_exit "$1"
  kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}

# On a screen 1920 wide the editor starts at 90 % of it, 0.445 times as high;
# on a wider one at 40 % of it, 0.445 times as high, but no lower than 520.
on_screen 1920x1080 1728 768
on_screen 2560x1440 1024 520
