#!/usr/bin/env bash
# The preset browser, the save dialog and the preset menu in the real
# program's window, pressed with real pointer and key events, on a private
# Xvfb screen of 1920 x 1080 with a fresh home folder (no sound needed: the
# strip's preset name tells which preset is loaded).
#   browser from the strip    the strip's browse button shows the browser page
#   a preset by double click  a double click on a row loads that preset and
#                             hides the page; the strip names another preset
#   save dialog               the strip's save button opens the dialog filled
#                             from that preset; a typed name, SAVE: the file
#                             is written, the dialog closes, the strip names
#                             it; a name that would leave its folder is
#                             refused with a message and writes nothing;
#                             "Save as..." with that name asks before
#                             replacing it, and Cancel keeps the file
#   in the list               the browser's "Saved" list holds that preset,
#                             alone and selected
#   preset menu               a press on the strip's name opens the menu; it
#                             offers "Save" for the saved user preset and not
#                             for a factory preset; its items load presets
#   quit                      the saved state names the preset last chosen
#   a step after a deletion   started again: the current preset deleted in
#                             the browser, a quit and a start; Previous goes
#                             to the preset that stood before the deleted one
# Pictures are kept in the artefact folder. Every process started here is
# ended by its id, and the scratch folder is removed.
set -eEuo pipefail

usage="usage: app_preset_browser_test.sh <Velmora> <x_click> <x_shot> <app_state> <staged-resources> <layout.xml> <artefact-folder>"
app=${1:?$usage}
x_click=${2:?$usage}
x_shot=${3:?$usage}
app_state=${4:?$usage}
staged_resources=${5:?$usage}
layout=${6:?$usage}
artefacts=${7:?$usage}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-browser-XXXXXX")

here=$(dirname "${BASH_SOURCE[0]}")
source "$here/app_editor_frame.sh"


# The browser is reached through the synth's own editor window.
require_synth_editor

use_scratch_home "$scratch"
settings=$XDG_CONFIG_HOME/Velmora/Velmora.1.0.1+128.settings
resources=$XDG_DATA_HOME/Halvorn/Velmora/Resources
user_preset="$XDG_DATA_HOME/Audio/Presets/Halvorn/Velmora/Resources/Presets/User/Reed Check.Velmora"
rm -rf "$artefacts"
mkdir -p "$artefacts"

shoot() {
  local name=$1; shift
  read -r win_x win_y win_w win_h <<< "$(geometry)"
  "$x_shot" "$artefacts/$name.png" "$win_x" "$win_y" "$win_w" "$win_h" "$@"
}

# True once an alert titled $alert_title ("Save Preset" unless set) is
# there; sets alert (its id).
alert_shown() {
  alert=$({ xwininfo -root -tree 2>/dev/null || true; } \
    | awk -v title="\"${alert_title:-Save Preset}\":" '$2 " " $3 == title && ! found { print $1; found = 1 }')
  [[ -n $alert ]]
}

# True once the alert shows its buttons (placed and painted); sets its
# geometry qx qy qw qh.
alert_shows_buttons() {
  read -r qx qy qw qh <<< "$(xwininfo -id "$alert" | awk '/Absolute upper-left X|Absolute upper-left Y|Width:|Height:/ { printf "%s ", $NF }')"
  [[ -n $(alert_buttons) ]]
}

# Waits up to 10 s for the save dialog's "Save Preset" alert (a message or
# the overwrite question), or the alert titled $alert_title, to show its
# buttons; sets alert (its id) and its geometry qx qy qw qh.
wait_for_alert() {
  wait_until 10 "no \"${alert_title:-Save Preset}\" alert opened" alert_shown
  wait_until 10 "the \"Save Preset\" alert shows no button" alert_shows_buttons
}

# The orange buttons of the open alert, as the x of their middles (relative
# to the alert, left to right) along the row 48 pixels above its bottom,
# where the buttons are and their captions are not.
alert_buttons() {
  local probes=() x
  for (( x = 0; x < qw; x += 2 )); do probes+=("$x,$(( qh - 48 ))"); done
  "$x_shot" "$scratch/alert.png" "$qx" "$qy" "$qw" "$qh" "${probes[@]}" | awk '
    function hex(s,   i, v) { v = 0; s = tolower(s); for (i = 1; i <= length(s); ++i) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1; return v }
    { split($1, p, ","); orange = hex(substr($2, 1, 2)) >= 208 && hex(substr($2, 5, 2)) <= 96
      if (orange && start == "") start = p[1]
      if (! orange && start != "") { printf "%d ", (start + last) / 2; start = "" }
      if (orange) last = p[1] }
    END { if (start != "") printf "%d", (start + last) / 2; print "" }'
}

# Presses button $1 (1 is the leftmost) of the open alert.
press_alert_button() {
  local middles
  read -r -a middles <<< "$(alert_buttons)"
  (( ${#middles[@]} >= $1 )) || fail "the alert shows ${#middles[@]} buttons, not $1 or more"
  "$x_click" $(( qx + middles[$1 - 1] )) $(( qy + qh - 48 ))
}

# Waits up to 10 s for the alert to close after a press on its button $1.
wait_for_alert_gone() {
  wait_until 10 "the alert did not close after a press on $1" window_gone "$alert"
}

# Presses the menu item at ($1, $2). A menu takes no click in its first
# quarter second, and sees the button through a timer: the press is held.
# Both pauses pace the hand; what the press does is waited for after it.
press_menu_item() {
  sleep 0.3
  "$x_click" "$1" "$2" down
  sleep 0.15
  "$x_click" "$1" "$2" up
}

no_menu() { [[ -z $(menu_windows) ]]; }

# True when menus are open and placed as at the try before (kept in menus_last).
menus_at_rest() {
  local now
  now=$(menu_windows)
  [[ -n $now && $now == "$menus_last" ]] && return 0
  menus_last=$now
  return 1
}

# Opens the preset menu with a press on the strip's name; sets menu_w, menu_h,
# menu_x, menu_y: the main menu (the leftmost menu window).
open_preset_menu() {
  local x y line=
  wait_until 10 "a menu used before is still open" no_menu
  read -r x y <<< "$(strip_name_point)"
  "$x_click" "$x" "$y"
  # The menu settles its size as it comes up: read it once it is the same on
  # two reads in a row, 0.1 s apart.
  menus_last=
  poll_pause=0.1 wait_until 10 "a press on the strip's name opened no menu that came to rest" menus_at_rest
  line=$(menu_windows | awk '{ split ($2, g, /[x+]/); print g[3], g[1], g[2], g[4] }' | sort -n | head -n1)
  read -r menu_x menu_w menu_h menu_y <<< "$line"
}

# Keeps a picture of the open preset menu as $1 and prints the brightest
# colour of its "Save" item's text (the third item): white while it is
# offered, grey while it is disabled.
shoot_preset_menu() {
  "$x_shot" "$artefacts/$1.png" "$menu_x" "$menu_y" 700 "$menu_h" 20,70,40,18 | awk '{ print $2 }'
}

# True once the submenu of the item $1 pixels into the menu is open: a menu
# right of the menu, its top near the item's; sets sx sy, its top-left corner.
submenu_shown() {
  local line
  line=$(menu_windows | awk -v x="$menu_x" -v y=$(( menu_y + $1 - 20 )) '{ split ($2, g, /[x+]/); if (g[3] > x && g[4] >= y) print g[3], g[4] }' | head -n1)
  [[ -n $line ]] && read -r sx sy <<< "$line"
}

# In the open preset menu, hovers over the submenu item at $1 pixels from the
# menu's top and clicks the item at ($2, $3) of the submenu that opens.
choose_from_submenu() {
  "$x_click" $(( menu_x + 40 )) $(( menu_y + $1 )) move
  wait_until 10 "no submenu opened at $1 pixels into the menu" submenu_shown "$1"
  press_menu_item $(( sx + $2 )) $(( sy + $3 ))
  "$x_click" 1 1 move
}

# Presses "Delete Preset" in the browser's details column (the right side
# column, a fifth of the editor wide, below the header's 41 pixels): the
# first orange run at least 15 pixels high down the line 149 pixels into
# the column, inside that button (70 wide, 146 pixels in) and left of its
# caption.
press_delete_preset() {
  editor_geometry
  local side col_x page_y page_h probes=() y top
  side=$(awk -v w="$ed_w" 'BEGIN { printf "%d", 0.2 * w }')
  col_x=$(( ed_x + ed_w - side )) page_y=$(( ed_y + 41 ))
  page_h=$(awk -v h="$ed_h" 'BEGIN { printf "%d", 0.7 * h - 40 }')
  for (( y = 0; y < page_h; ++y )); do probes+=("149,$y"); done
  top=$("$x_shot" "$artefacts/details.png" "$col_x" "$page_y" "$side" "$page_h" "${probes[@]}" | awk '
    function hex(s,   i, v) { v = 0; s = tolower(s); for (i = 1; i <= length(s); ++i) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1; return v }
    { split($1, p, ","); orange = hex(substr($2, 1, 2)) >= 208 && hex(substr($2, 5, 2)) <= 96
      if (orange) { if (run == 0) start = p[2]; if (++run >= 15 && found == "") found = start } else run = 0 }
    END { print found }')
  [[ -n $top ]] || fail "the details column shows no \"Delete Preset\" (see $artefacts/details.png)"
  "$x_click" $(( col_x + 149 )) $(( page_y + top + 8 ))
  "$x_click" 1 1 move
}

# --- start -------------------------------------------------------------------------
step "start"
install_resources "$staged_resources" > /dev/null
unset DISPLAY
start_private_display "$scratch" 1920x1080 || fail "no X server of our own"
start_app 1
# On a screen 1920 wide the editor starts at 1728 x 768 (the splash goes first).
for _ in $(seq 100); do
  read -r _ _ win_w win_h <<< "$(geometry)"
  (( win_w >= 1728 )) && break
  sleep 0.05
done
measure_chrome_border 1728 768
# The start is over once the splash has gone; the strip's name is then the
# start's preset, pictured once it reads the same twice in a row.
splash=$(png_size "$resources/Images/Splash.png")
wait_until 20 "the splash did not go" splash_gone "$splash"
strip_name_at_rest() {
  shoot_strip_name "$artefacts/strip-start.png"
  cmp -s "$artefacts/strip-start.png" "$scratch/strip-start-last.png" && return 0
  cp "$artefacts/strip-start.png" "$scratch/strip-start-last.png"
  return 1
}
poll_pause=0.1 wait_until 10 "the strip's preset name did not come to rest" strip_name_at_rest
passed "the editor is up"

# --- browser from the strip -----------------------------------------------------------
step "browser from the strip"
browser_shown && fail "the browser page shows before it is asked for"
press_strip_button browse
wait_for_browser yes
shoot browser-open > /dev/null
passed "the strip's browse button shows the browser page"

# --- a preset by double click -----------------------------------------------------------
step "a preset by double click"
# The current preset's row is scrolled into view; two rows below it is another.
read -r x y <<< "$(browser_row_point 2)"
"$x_click" "$x" "$y" double
"$x_click" 1 1 move
wait_for_browser no
wait_for_strip_name strip-double-click strip-start differs
shoot after-double-click > /dev/null
passed "the double-clicked preset is loaded and the page is hidden"

# --- save dialog ------------------------------------------------------------------------
step "save dialog"
mark=$scratch/mark
touch "$mark"
press_strip_button save
wait_for_save_dialog
"$x_shot" "$artefacts/save-dialog-filled.png" "$dx" "$dy" "$dw" "$dh" > /dev/null
# A name that would leave the bank's folder is refused with a message.
before=$(find "$XDG_DATA_HOME" -newer "$mark" | sort)
take_keys_at $(( cx + 170 )) $(( cy + 67 ))           # the name field: its text is selected
"$x_click" type "../Evil"
"$x_click" $(( cx + 455 )) $(( cy + 613 ))          # SAVE
wait_for_alert
"$x_shot" "$artefacts/save-refused.png" "$qx" "$qy" "$qw" "$qh" > /dev/null
(( $(alert_buttons | wc -w) == 1 )) || fail "the message has more than its Ok button"
press_alert_button 1
wait_for_alert_gone Ok
[[ $(find "$XDG_DATA_HOME" -newer "$mark" | sort) == "$before" ]] || fail "a refused name wrote something"
[[ -z $(find "$scratch" -name "Evil*") ]] || fail "a refused name left a file: $(find "$scratch" -name "Evil*")"
take_keys_at $(( cx + 170 )) $(( cy + 67 ))
"$x_click" type "Reed Check"
"$x_shot" "$artefacts/save-dialog-named.png" "$dx" "$dy" "$dw" "$dh" > /dev/null
"$x_click" $(( cx + 455 )) $(( cy + 613 ))          # SAVE
wait_until 10 "no preset file at $user_preset" test -f "$user_preset"
grep -q '<Info Category="User"' "$user_preset" && grep -q '<enginewrapperstate' "$user_preset" || fail "the saved file is not a user preset"
wait_until 10 "the dialog did not close after saving" window_gone "$dialog"
wait_for_strip_name strip-saved strip-double-click differs

# "Save as..." (the menu's fourth item, under two submenus and a separator)
# with the same name asks before replacing the file; Cancel keeps it.
written=$(stat -c %Y.%s "$user_preset")
cp "$user_preset" "$scratch/saved.Velmora"
open_preset_menu
press_menu_item $(( menu_x + 40 )) $(( menu_y + 102 ))
wait_for_save_dialog
"$x_click" $(( cx + 455 )) $(( cy + 613 ))          # SAVE, the name unchanged
wait_for_alert
"$x_shot" "$artefacts/overwrite-question.png" "$qx" "$qy" "$qw" "$qh" > /dev/null
press_alert_button 2
wait_for_alert_gone Cancel
# The dialog is still there: looked for by its title for a few seconds, not
# read once through the id found when it opened (on a loaded machine that one
# read once missed a dialog that was on the screen).
poll_until 5 save_dialog_shown || fail "answering Cancel closed the save dialog"
"$x_click" $(( cx + 545 )) $(( cy + 613 ))          # CANCEL
wait_until 10 "the dialog did not close after Cancel" window_gone "$dialog"
[[ $(stat -c %Y.%s "$user_preset") == "$written" ]] && cmp -s "$user_preset" "$scratch/saved.Velmora" \
  || fail "the file changed although the question was answered Cancel"
passed "\"../Evil\" refused with a message; saved as \"Reed Check\"; saving again under that name asks first"

# --- in the list -------------------------------------------------------------------------
step "in the list"
press_strip_button browse
wait_for_browser yes
read -r x y <<< "$(browser_entry_point 4)"
"$x_click" "$x" "$y"
"$x_click" 1 1 move
# The first row is the saved preset, selected (orange: it is the current
# one); below it there is no row. Read once the first row shows selected.
read -r x0 y0 <<< "$(browser_row_point 0)"
read -r _ y1 <<< "$(browser_row_point 1)"
read -r win_x win_y _ <<< "$(geometry)"
first_row_selected() {
  read -r _ first _ second <<< "$(shoot saved-list "$(( x0 + 200 - win_x )),$(( y0 - win_y ))" "$(( x0 + 200 - win_x )),$(( y1 - win_y ))" | tr '\n' ' ')"
  (( 16#${first:0:2} > 0xd0 && 16#${first:4:2} < 0x60 ))
}
poll_until 10 first_row_selected || fail "the Saved list's first row is not the selected preset (colour $first) within 10 s"
(( 16#${second:0:2} < 0x60 )) || fail "the Saved list has a second row (colour $second)"
press_strip_button browse
wait_for_browser no
passed "the Saved list holds the saved preset alone, selected"

# --- preset menu ---------------------------------------------------------------------------
step "preset menu"
open_preset_menu
offered=$(shoot_preset_menu preset-menu-user-preset)
(( 16#${offered:0:2} > 0xe0 )) || fail "\"Save\" is not offered for the saved user preset (its text is $offered)"
# Factory Presets (the first item): its first entry.
choose_from_submenu 13 60 13
wait_for_strip_name strip-factory strip-saved differs
open_preset_menu
disabled=$(shoot_preset_menu preset-menu-factory-preset)
(( 16#${disabled:0:2} < 16#${offered:0:2} - 0x30 )) || fail "\"Save\" is offered for a factory preset (its text is $disabled, $offered for the user preset)"
# User Presets (the second item): its only entry, the saved preset.
choose_from_submenu 46 60 13
wait_for_strip_name strip-user strip-saved same
passed "the menu offers \"Save\" for the user preset (text $offered) and not for a factory preset ($disabled); its items load presets"

# --- quit --------------------------------------------------------------------------------
step "quit"
press_title_button close
wait_for_exit 1
"$app_state" "$settings" > "$scratch/state.xml" || fail "the settings hold no saved state"
grep -q 'presetName="Reed Check"' "$scratch/state.xml" || fail "the saved state names another preset: $(grep -o 'presetName="[^"]*"' "$scratch/state.xml")"
passed "closed; the state names \"Reed Check\""

# --- a step after a deletion ----------------------------------------------------------------
step "a step after a deletion"
start_app 2
wait_until 20 "the splash did not go" splash_gone "$splash"
wait_for_strip_name strip-restarted strip-user same
# The preset before "Reed Check" (the last of the library), pictured; and back.
press_strip_button previous
wait_for_strip_name strip-before-deleted strip-user differs
press_strip_button next
wait_for_strip_name strip-back strip-user same
# "Reed Check" deleted from the browser's details, the question answered Yes.
press_strip_button browse
wait_for_browser yes
press_delete_preset
alert_title="Delete Preset" wait_for_alert
press_alert_button 1
wait_for_alert_gone Yes
wait_until 10 "the preset file is still there after Yes" test ! -e "$user_preset"
shoot after-delete > /dev/null
press_title_button close
wait_for_exit 2
"$app_state" "$settings" > "$scratch/state-deleted.xml" || fail "the settings hold no saved state"
grep -q 'presetIndex="-1"' "$scratch/state-deleted.xml" || fail "the saved state names a preset: $(grep -o 'presetIndex="[^"]*"' "$scratch/state-deleted.xml")"
# Started again, Previous goes on from the deleted preset's place.
start_app 3
wait_until 20 "the splash did not go" splash_gone "$splash"
press_strip_button previous
wait_for_strip_name strip-after-restart strip-before-deleted same
press_title_button close
wait_for_exit 3
passed "deleted \"Reed Check\", quit and started again: Previous names the preset that stood before it"
