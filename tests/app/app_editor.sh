# Sourced by the application tests that press the editor's controls: where a
# control of the editor is on the screen, worked out the way the editor lays
# itself out, and the few moves a user makes with them. Needs $window (the
# main window's id, see app_test_env.sh), $x_click, $layout (the skin's layout
# document, GuiLayout.xml) and $resources (the installed resources folder,
# for the pictures' sizes).

# The window's own chrome around the editor: a title bar of 34 pixels above
# it, and a border of $chrome_border pixels on every side (measured by
# measure_chrome_border).
chrome_title_bar=34
chrome_border=0

# Width and height of a PNG file, read from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'; }

# Sets chrome_border from the window and the size the editor is known to
# have ($1 x $2): the window is the editor, the title bar and the border.
measure_chrome_border() {
  read -r win_x win_y win_w win_h <<< "$(geometry)"
  chrome_border=$(( (win_w - $1) / 2 ))
  (( chrome_border >= 0 && win_h == $2 + chrome_title_bar + 2 * chrome_border )) \
    || fail "a ${win_w}x$win_h window does not hold a $1x$2 editor under a $chrome_title_bar-pixel title bar"
}

# Sets ed_x, ed_y (on the screen), ed_w and ed_h: the editor in the window.
editor_geometry() {
  read -r win_x win_y win_w win_h <<< "$(geometry)"
  ed_x=$(( win_x + chrome_border )) ed_y=$(( win_y + chrome_border + chrome_title_bar ))
  ed_w=$(( win_w - 2 * chrome_border )) ed_h=$(( win_h - 2 * chrome_border - chrome_title_bar ))
}

# An attribute ($2) of the layout control named $1 (its first entry).
layout_attribute() {
  grep -m1 "<uiControl name=\"$1\" " "$layout" | sed -n "s/.* $2=\"\([^\"]*\)\".*/\1/p"
}

# The screen position of the point ($1, $2) of the panel's design (the
# background picture's pixels). The panel fills the editor and fits its
# design, centred and unstretched, into the middle 90 % of its width and 80 %
# of its height.
panel_point() {
  local design_w design_h
  read -r design_w design_h <<< "$(png_size "$resources/Images/Background/background.png")"
  editor_geometry
  awk -v W="$ed_w" -v H="$ed_h" -v ex="$ed_x" -v ey="$ed_y" -v x="$1" -v y="$2" -v dw="$design_w" -v dh="$design_h" 'BEGIN {
    aw = 0.9 * W; ah = 0.8 * H; s = aw / dw < ah / dh ? aw / dw : ah / dh
    printf "%d %d\n", ex + 0.05 * W + (aw - dw * s) / 2 + s * x, ey + 0.1 * H + (ah - dh * s) / 2 + s * y }'
}

# The screen position of a point of the layout control $1, at the fractions
# ($2, $3) of its picture's width and height (0.5 0.5: its middle). The
# picture is the first frame of a sequence, a key's own picture, or the "off"
# picture of a button.
control_point() {
  local x y picture w h
  x=$(layout_attribute "$1" x) y=$(layout_attribute "$1" y)
  [[ -n $x ]] || fail "the layout has no control \"$1\""
  picture=$(layout_attribute "$1" offImage)
  if [[ -n $picture ]]; then
    picture=$resources/${picture//_x_/100}
  else
    picture=$resources/$(layout_attribute "$1" image)
    [[ -d $picture/100 ]] || picture=$picture/$1
    # A sequence's first frame, or a key's one picture.
    [[ -f $picture/100/1.png ]] && picture=$picture/100/1.png || picture=$picture/100/$1.png
  fi
  read -r w h <<< "$(png_size "$picture")"
  panel_point "$(awk -v x="$x" -v w="$w" -v f="$2" 'BEGIN { print x + w * f }')" \
              "$(awk -v y="$y" -v h="$h" -v f="$3" 'BEGIN { print y + h * f }')"
}

# The screen position of the point ($1, $2) of a display page's design. A
# page's widgets are placed in the panel's design pixels from the top-left
# corner of the display picture (the layout control "lcdDisplay"), scaled as
# the panel is.
display_point() {
  panel_point $(( $(layout_attribute lcdDisplay x) + $1 )) $(( $(layout_attribute lcdDisplay y) + $2 ))
}

# The screen position where a user presses the on-screen key of MIDI note $1
# (the keyboard runs from note 36, "key1", to 96): a white key low down, a
# black key in its upper half.
key_point() {
  case $(( $1 % 12 )) in
    1 | 3 | 6 | 8 | 10) control_point "key$(( $1 - 35 ))" 0.5 0.4 ;;
    *) control_point "key$(( $1 - 35 ))" 0.5 0.85 ;;
  esac
}

# The middle of a button of the header's preset strip: previous, next, browse,
# save or favourite. The strip lies in the header's top 40 pixels at (6, 6),
# 40 % of the editor wide and 30 high; its buttons are 30 x 30, each
# overlapping its left neighbour by two pixels, with the 39 %-wide name field
# between next and browse.
strip_button_point() {
  editor_geometry
  local strip_w=$(( ed_w * 2 / 5 )) x
  local combo_w
  combo_w=$(awk -v w="$strip_w" 'BEGIN { printf "%d", 0.39 * w }')
  case $1 in
    previous) x=0 ;;
    next) x=28 ;;
    browse) x=$(( 57 + combo_w - 2 )) ;;
    save) x=$(( 57 + combo_w + 26 )) ;;
    favourite) x=$(( 57 + combo_w + 54 )) ;;
    *) return 2 ;;
  esac
  echo "$(( ed_x + 6 + x + 15 )) $(( ed_y + 6 + 15 ))"
}

# The header's toggles are 0.75 x 40 = 30 pixels square, 6 down; the gear's
# left edge lies at 0.998 x (editor width - 31.2), the MIDI-learn toggle 30
# pixels left of it and the macro toggle 30 more. Prints the centre of $1
# (settings, midi or macro).
header_toggle_point() {
  editor_geometry
  local settings_x
  settings_x=$(awk -v w="$ed_w" 'BEGIN { printf "%d", (w - 1.04 * 30) * 0.998 }')
  case $1 in
    settings) echo "$(( ed_x + settings_x + 15 )) $(( ed_y + 21 ))" ;;
    midi) echo "$(( ed_x + settings_x - 30 + 15 )) $(( ed_y + 21 ))" ;;
    macro) echo "$(( ed_x + settings_x - 60 + 15 )) $(( ed_y + 21 ))" ;;
    *) return 2 ;;
  esac
}

# Clicks a button of the header's preset strip (see strip_button_point) and
# moves the pointer away.
press_strip_button() {
  local x y
  read -r x y <<< "$(strip_button_point "$1")"
  "$x_click" "$x" "$y"
  "$x_click" 1 1 move
}

# Opens the preset browser from the strip and finds a preset the way its
# search works, by an option of the preset (a type, genre, style or
# characteristic), not by its name: types $1 into the search box, takes the
# first suggestion of the drop-down, shows the results and clicks row $2 (from
# 1) of the table, which loads that preset; keeps a picture of the results as
# $3 (see shoot) and closes the browser again.
# The browser page lies below the header: 41 pixels down, 70 % of the editor
# high less the header's 40. A fifth of its width is the side panel; the
# search box starts 10 pixels into the middle column, 10 down, half the
# column wide and 24 high; the drop-down's first suggestion lies 21 pixels
# into it and 45 below the box. The Show Results button is 85 x 21, 2 pixels
# right of the Bank button, which ends 173 pixels right of the search box.
find_in_browser() {
  press_strip_button browse
  wait_for_browser yes
  editor_geometry
  local page_y=$(( ed_y + 41 )) side half row_x row_y
  side=$(awk -v w="$ed_w" 'BEGIN { printf "%d", 0.2 * w }')
  half=$(awk -v w="$ed_w" -v s="$side" 'BEGIN { printf "%d", 0.5 * (w - 2 * s) }')
  local box_x=$(( ed_x + side + 10 )) show_x
  show_x=$(( box_x + half + 173 + 2 ))
  read -r row_x row_y <<< "$(browser_row_point $(( $2 - 1 )))"
  # Each step waits for what it shows: the drop-down below the box, the Show
  # Results button, the results in the table, the preset's name in the strip.
  "$x_shot" "$scratch/before-drop-down.png" "$box_x" $(( page_y + 40 )) "$half" 60 > /dev/null
  take_keys_at $(( box_x + half / 2 )) $(( page_y + 22 ))
  "$x_click" type "$1"
  wait_for_area_change "$scratch/before-drop-down.png" "$box_x" $(( page_y + 40 )) "$half" 60 "typing \"$1\""
  "$x_shot" "$scratch/before-show.png" "$show_x" $(( page_y + 10 )) 85 21 > /dev/null
  "$x_click" $(( box_x + 21 )) $(( page_y + 34 + 45 ))
  wait_for_area_change "$scratch/before-show.png" "$show_x" $(( page_y + 10 )) 85 21 "choosing the first suggestion"
  "$x_shot" "$scratch/before-results.png" $(( row_x - 50 )) $(( row_y - 8 )) 300 16 > /dev/null
  "$x_click" $(( show_x + 42 )) $(( page_y + 21 ))
  wait_for_area_change "$scratch/before-results.png" $(( row_x - 50 )) $(( row_y - 8 )) 300 16 "Show Results"
  shoot_strip_name "$artefacts/$3-strip-before.png"
  "$x_click" "$row_x" "$row_y"
  "$x_click" 1 1 move
  wait_for_strip_name "$3-strip" "$3-strip-before" differs
  shoot "$3" > /dev/null
  press_strip_button browse
}

# The middle of the strip's preset name, where a press opens the preset menu
# (see strip_button_point: the name field lies between next and browse).
strip_name_point() {
  editor_geometry
  local strip_w=$(( ed_w * 2 / 5 )) combo_w
  combo_w=$(awk -v w="$strip_w" 'BEGIN { printf "%d", 0.39 * w }')
  echo "$(( ed_x + 6 + 57 + combo_w / 2 )) $(( ed_y + 6 + 15 ))"
}

# Keeps a picture of the strip's preset name as $1: two pictures are equal
# when the strip names the same preset. Only the left three fifths of the
# field, where the text is: its right edge may differ by a shade after a
# partial repaint.
shoot_strip_name() {
  editor_geometry
  local strip_w=$(( ed_w * 2 / 5 )) combo_w
  combo_w=$(awk -v w="$strip_w" 'BEGIN { printf "%d", 0.39 * w }')
  "$x_shot" "$1" $(( ed_x + 6 + 57 + 4 )) $(( ed_y + 6 + 6 )) $(( combo_w * 3 / 5 )) 18 > /dev/null
}

# The browser page (see find_in_browser) lies 41 pixels below the editor's
# top; its side column is a fifth of the editor wide, its entries r =
# 8.5 % of that column high: the heading (r + 10 high) on top, then
# Explore, My Library, Liked, Saved and My Banks, each 5 pixels below the
# one before.

# The screen position of the middle of the browser side column's entry $1
# (1 Explore, 2 My Library, 3 Liked, 4 Saved, 5 My Banks).
browser_entry_point() {
  editor_geometry
  local side r
  side=$(awk -v w="$ed_w" 'BEGIN { printf "%d", 0.2 * w }')
  r=$(awk -v s="$side" 'BEGIN { printf "%d", 0.085 * s }')
  echo "$(( ed_x + 40 + 30 )) $(( ed_y + 41 + $1 * r + 10 + 5 * $1 + r / 2 ))"
}

# Sets tb_side (the width of each side column) and tb_h (the browser
# table's height below the search box) for the editor as it is now.
browser_table_geometry() {
  editor_geometry
  tb_side=$(awk -v w="$ed_w" 'BEGIN { printf "%d", 0.2 * w }')
  tb_h=$(awk -v h="$ed_h" 'BEGIN { printf "%d", (0.7 * h - 40) - 50 + 5 }')
}

# The screen position of the middle of the name cell of the browser table's
# row $1 (0 is the first row below the header).
browser_row_point() {
  browser_table_geometry
  local row
  row=$(awk -v h="$tb_h" 'BEGIN { printf "%d", 0.066 * h }')
  echo "$(( ed_x + tb_side + 60 )) $(( ed_y + 41 + 39 + row * ($1 + 1) + row / 2 ))"
}

# True while the browser page shows: its heading ("PRESETS BROWSER", light
# text) lies where the main view has only its dark background.
browser_shown() {
  editor_geometry
  local colour
  colour=$("$x_shot" - $(( ed_x + 50 )) $(( ed_y + 41 + 5 )) 120 20 0,0,120,20)
  colour=${colour##* }
  (( 16#${colour:0:2} > 0xb0 && 16#${colour:2:2} > 0xb0 && 16#${colour:4:2} > 0xb0 ))
}

browser_hidden() { ! browser_shown; }

# The browser table's area on the screen (x y w h): the middle column below
# the search box (see browser_row_point).
browser_table_area() {
  browser_table_geometry
  echo "$(( ed_x + tb_side )) $(( ed_y + 41 + 39 )) $(( ed_w - 2 * tb_side )) $tb_h"
}

# Waits up to 10 s until the browser page is shown ($1 = yes), with its table
# filled and drawn (at rest), or hidden (no).
wait_for_browser() {
  case $1 in
    yes)
      wait_until 10 "the browser page did not show" browser_shown
      wait_for_area_rest "the browser's table" $(browser_table_area)
      ;;
    no) wait_until 10 "the browser page did not hide" browser_hidden ;;
    *) return 2 ;;
  esac
}

# True when the strip's name, pictured anew as $1, equals picture $2 ($3 =
# same) or differs from it (differs).
strip_name_is() {
  shoot_strip_name "$artefacts/$1.png"
  if cmp -s "$artefacts/$1.png" "$artefacts/$2.png"; then [[ $3 == same ]]; else [[ $3 == differs ]]; fi
}

# Waits up to 10 s until the strip's name, pictured as $1, differs from
# picture $2 (differs) or equals it (same).
wait_for_strip_name() {
  wait_until 10 "the strip's preset name ($1.png) did not become $([[ $3 == same ]] && echo the same as || echo other than) $2.png" \
    strip_name_is "$@"
}

# Waits up to 10 s until the screen area ($2, $3, $4 x $5) has come to rest:
# the same on two reads in a row, 0.1 s apart; keeps it then as the picture
# $6 when given. Fails naming $1, the area. One x_shot watches the whole wait.
wait_for_area_rest() {
  "$x_shot" --rest "${6:--}" 10 "$2" "$3" "$4" "$5" || fail "$1 did not come to rest within 10 s"
}

# Waits up to 10 s until the screen area ($2, $3, $4 x $5) looks other than
# the picture $1 (kept of it before a press) and has come to rest: the same
# on two reads in a row, 0.1 s apart (a list fills and a drop-down closes in
# more than one step). Fails naming $6, what should have changed it. One
# x_shot watches the whole wait.
wait_for_area_change() {
  "$x_shot" --change "$1" - 10 "$2" "$3" "$4" "$5" || fail "$6 changed nothing at $2,$3 ($4 x $5) within 10 s"
}

# The "Save New Preset" dialog's window id, once it is viewable; empty before.
save_dialog_id() {
  local id
  id=$({ xwininfo -root -tree 2>/dev/null || true; } | awk '$2 == "\"Save" && $3 == "New" && ! found { print $1; found = 1 }')
  [[ -n $id ]] && xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && echo "$id"
}
save_dialog_shown() { dialog=$(save_dialog_id); [[ -n $dialog ]]; }

# True when the dialog's place and picture are the same as at the try before
# (kept in $dialog_last and $scratch/dialog-last.png); sets dx dy dw dh.
save_dialog_at_rest() {
  local placed
  placed=$(xwininfo -id "$dialog" | awk '/Absolute upper-left X|Absolute upper-left Y|Width:|Height:/ { printf "%s ", $NF }')
  read -r dx dy dw dh <<< "$placed"
  "$x_shot" "$scratch/dialog-now.png" "$dx" "$dy" "$dw" "$dh" > /dev/null
  [[ $placed == "$dialog_last" ]] && cmp -s "$scratch/dialog-now.png" "$scratch/dialog-last.png" && return 0
  mv "$scratch/dialog-now.png" "$scratch/dialog-last.png"
  dialog_last=$placed
  return 1
}

# Waits up to 10 s for the "Save New Preset" dialog, and then until it has
# come to rest (placed and painted: its place and its picture the same on two
# reads in a row, 0.1 s apart); sets dialog (its id), its geometry dx dy dw
# dh, and cx cy: the top-left corner of its 1000 x 640 content, under the
# dialog's title bar. Fails when it does not come.
wait_for_save_dialog() {
  wait_until 10 "no \"Save New Preset\" dialog opened" save_dialog_shown
  dialog_last=
  rm -f "$scratch/dialog-last.png"
  poll_pause=0.1 wait_until 10 "the \"Save New Preset\" dialog did not come to rest" save_dialog_at_rest
  local border=$(( (dw - 1000) / 2 ))
  cx=$(( dx + border )) cy=$(( dy + dh - border - 640 ))
}

# The pop-up menus on the screen, one line each: id, width x height + x + y.
menu_windows() { xwininfo -root -children 2>/dev/null | awk '$2 == "\"menu\":" { print $1, $(NF - 1) }'; }
