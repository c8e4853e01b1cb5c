#!/usr/bin/env bash
# The main window's own title bar, pressed with real pointer events the way a
# user presses it, on two screens: a bare X server (no window manager) and one
# run by a window manager (openbox). On each: the title bar shows the name and
# three grey buttons, a button under the pointer turns amber, maximise fills
# the screen and a second press brings the window back where it was, minimise
# takes the window off the screen as iconic under the window manager and
# leaves it where it is on the bare screen, a quit request then still saves,
# the close button saves and quits, and a window closed maximised starts
# maximised, its first maximise press giving back its earlier bounds, or,
# when those are missing, damaged or as large as the screen, the editor's
# default size, centred; a maximised quit never keeps bounds the first press
# could not show smaller than the screen.
# Pictures of the window are kept in the artefact folder.
# Always starts X servers of its own (a window manager must not run on a
# display other tests share). A sixth argument, bare or openbox, runs that
# screen only. Every process started here is ended by its id.
set -eEuo pipefail

usage="usage: app_window_chrome_test.sh <Velmora> <x_click> <x_shot> <staged-resources> <artefact-folder> [bare|openbox]"
app=${1:?$usage}
x_click=${2:?$usage}
x_shot=${3:?$usage}
resources=${4:?$usage}
artefacts=${5:?$usage}
# One of the two screens when named (CTest runs the two side by side), else both.
screens=${6:-bare openbox}
case $screens in bare | openbox | "bare openbox") ;; *) echo "$usage" >&2; exit 2 ;; esac
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-chrome-XXXXXX")

source "$(dirname "${BASH_SOURCE[0]}")/app_test_env.sh"
set_up_screens_test

setting() { sed -n "s/.*<VALUE name=\"$1\" val=\"\([^\"]*\)\".*/\1/p" "$settings"; }

# Keeps a picture of the window as <screen>-<name>.png and prints the probes'
# colours (see x_shot), relative to the window's top-left corner.
shoot() {
  local name=$1; shift
  look_at_window || true
  read -r win_x win_y win_w win_h <<< "$window_at"
  "$x_shot" "$artefacts/$screen-$name.png" "$win_x" "$win_y" "$win_w" "$win_h" "$@"
}

# The colour a probe printed, by the probe's own text.
probe() {
  local text colour
  while read -r text colour; do
    [[ $text == "$2" ]] && echo "$colour"
  done <<< "$1"
  return 0
}

# Each channel of hex colour $1 within $3 of hex colour $2.
close_to() {
  local a=$1 b=$2 t=$3 i
  for i in 0 2 4; do
    local d=$(( 16#${a:i:2} - 16#${b:i:2} ))
    (( ${d#-} <= t )) || return 1
  done
}

# The window is on the screen before it has painted itself (and a user sees
# it before clicking it): waits until the title bar shows its colour.
# The picture of it is kept once it has.
wait_until_painted() {
  probe_until 2E2E2E 2 30 "$(( win_w / 2 + 150 )),8" || fail "the window did not paint its title bar within 30 s (it shows $colour)"
  shoot painted > /dev/null || fail "no picture of the window"
}

# probe_until <RRGGBB> <tolerance> <seconds> <probe>: waits until the probe
# of the window (see x_shot) shows the colour, each channel within the
# tolerance; sets colour to the probe's last colour. One x_shot watches the
# whole wait.
probe_until() {
  local seen status=0
  seen=$("$x_shot" --until "$1" "$2" "$3" "$window" "$4") || status=$?
  colour=${seen##* }
  return $status
}

# Clicks title-bar button $1 once the program shows that it follows the
# pointer there: the pointer rests on the button until the button turns amber.
# A click sent before that (the window just shown or just resized, its buttons
# not yet placed) can land on nothing and be lost.
# The picture of the lit button is kept.
press_when_lit() {
  press_title_button "$1" move
  local square
  case $1 in close) square=12,13,12,12 ;; minimise) square=32,13,12,12 ;; maximise) square=52,13,12,12 ;; esac
  # The brightest pixel of the button's 12 x 12 square: the amber hover
  # picture has a dark mark in its middle.
  probe_until FFA700 40 20 $square || fail "the $1 button under the pointer is $colour, not amber, after 20 s"
  shoot "hover-$1" > /dev/null
  press_title_button "$1" || fail "could not click the $1 button"
}

# True while the window fills the 1920 x 1080 screen from its top-left corner.
window_at_screen_size() {
  local x y w h
  look_at_window quiet || return 1
  read -r x y w h <<< "$window_at"
  (( x == 0 && y == 0 && w >= 1900 && h >= 1000 ))
}

# True once the window has taken the screen's size and its corner (laying
# the panel out at the new size may take a moment between the two).
window_at_screen_corner() {
  look_at_window quiet || return 1
  read -r max_x max_y max_w max_h <<< "$window_at"
  [[ $max_x -eq 0 && $max_y -eq 0 && $max_w -ge 1900 ]]
}

# True while the window is unmapped.
window_unmapped() { look_at_window quiet && [[ $window_state == IsUnMapped ]]; }

exercise() {
  rm -f "$settings"
  start_app "$screen-1"
  read -r win_x win_y win_w win_h <<< "$(geometry)"

  # The pointer away from the window, then the title bar as it is at rest.
  "$x_click" 1 1 move
  local mid=$(( win_w / 2 ))
  local shot
  # Buttons are probed by the brightest pixel of their 12 x 12 square (the
  # amber hover picture has a dark mark in its middle).
  local close=12,13,12,12 minimise=32,13,12,12 maximise=52,13,12,12
  wait_until_painted
  shot=$(shoot rest "$(( mid + 150 )),8" $close $minimise $maximise "$(( mid - 60 )),6,120,26") || fail "no picture of the window"
  close_to "$(probe "$shot" "$(( mid + 150 )),8")" 2E2E2E 2 || fail "title bar colour $(probe "$shot" "$(( mid + 150 )),8")"
  for b in $close $minimise $maximise; do
    close_to "$(probe "$shot" $b)" 5A5A5A 24 || fail "button at $b is $(probe "$shot" $b), not grey"
  done
  close_to "$(probe "$shot" "$(( mid - 60 )),6,120,26")" A8A8A8 8 \
    || fail "no title text in the title bar (brightest $(probe "$shot" "$(( mid - 60 )),6,120,26"))"

  # Hovering over close shows its amber picture.
  press_title_button close move
  probe_until FFA700 40 10 $close || true
  shot=$(shoot hover-close $close $maximise)
  close_to "$(probe "$shot" $close)" FFA700 40 || fail "close button under the pointer is $(probe "$shot" $close), not amber"
  close_to "$(probe "$shot" $maximise)" 5A5A5A 24 || fail "maximise button away from the pointer is not grey"

  # Maximise fills the screen; a second press restores the window exactly.
  # Each button is pressed, and each size read, once the window has come to
  # rest.
  local before
  wait_until_settled
  before=$(geometry)
  press_when_lit maximise
  # The window takes the screen's size, then its corner; laying the panel
  # out at the new size may take a moment between the two.
  poll_until 10 window_at_screen_corner || true
  wait_until_settled
  read -r max_x max_y max_w max_h <<< "$(geometry)"
  [[ $max_x -eq 0 && $max_y -eq 0 && $max_w -ge 1900 && $max_h -ge 1000 ]] \
    || fail "maximised window is at $(geometry), not filling the screen (before: $before)"
  shoot maximised > /dev/null
  press_when_lit maximise
  poll_until 10 window_is_at "$before" || true
  [[ $(geometry) == "$before" ]] || fail "after maximising twice the window is at $(geometry), not $before"

  if [[ $screen == openbox ]]; then
    # Minimise hands the window to the window manager, which takes it off the
    # screen as iconic (and offers it back in its own way).
    press_title_button minimise || fail "could not click the minimise button"
    poll_until 10 window_unmapped || true
    xwininfo -id "$window" | grep -q 'Map State: IsUnMapped' || fail "the minimised window is still on the screen"
    xprop -id "$window" WM_STATE | grep -q 'Iconic' || fail "the minimised window is not iconic: $(xprop -id "$window" WM_STATE)"
  else
    # Nothing on a bare screen could give a minimised window back: it stays
    # where it is, and the next press (maximise, after the minimise press has
    # been handled) still reaches it.
    press_title_button minimise || fail "could not click the minimise button"
    "$x_click" $(( win_x + 58 )) $(( win_y + 19 )) || fail "could not click the maximise button after minimise"
    poll_until 10 window_at_screen_size \
      || fail "after minimise and maximise the window is at $(geometry 2>/dev/null), $(xwininfo -id "$window" 2>/dev/null | grep 'Map State'): minimise took it away"
    xprop -id "$window" WM_STATE 2>/dev/null | grep -q 'Iconic' && fail "the window is marked iconic on a screen without a window manager"
    press_when_lit maximise
    poll_until 10 window_is_at "$before" || true
    [[ $(geometry) == "$before" ]] || fail "after maximise and back the window is at $(geometry), not $before"
  fi
  kill -0 "$app_pid" 2>/dev/null || fail "the application died when minimised"

  # A quit request while minimised still saves everything.
  kill -TERM "$app_pid"
  wait_for_exit "$screen-1"
  [[ $(setting filterState) =~ ^[0-9]+\..+ ]] || fail "the quit request while minimised saved no state"

  # The close button takes the close path: state and position saved, clean
  # exit; here from a maximised window.
  rm -f "$settings"
  start_app "$screen-2"
  wait_until_painted
  local unmaximised
  unmaximised=$(geometry)
  press_when_lit maximise
  poll_until 10 window_at_screen_size || fail "run $screen-2: the window did not fill the screen"
  press_when_lit close
  wait_for_exit "$screen-2"
  [[ $(setting filterState) =~ ^[0-9]+\..+ ]] || fail "the close button saved no state"
  [[ $(setting windowX) == "$win_x" && $(setting windowY) == "$win_y" ]] || fail "the close button stored no window position"

  # Started again, the window is maximised as it was left: the first press
  # gives back the size and place it had before.
  start_app "$screen-3"
  wait_until_painted
  window_at_screen_size || fail "the window left maximised starts at $(geometry), not filling the screen"
  press_when_lit maximise
  poll_until 10 window_is_at "$unmaximised" || true
  wait_until_settled
  (( win_w < 1900 && win_h < 1000 )) || fail "the first maximise press after the restart left the window at $(geometry), the screen's size"
  [[ $(geometry) == "$unmaximised" ]] || fail "the first maximise press after the restart put the window at $(geometry), not $unmaximised"

  # Maximised again and quit; then started with the kept bounds gone (a
  # settings file from before they were kept; on the bare screen) or damaged
  # (under openbox). The window fills the screen, the first press gives the
  # editor's default size (the size of a fresh start) centred on the screen,
  # the second fills the screen again.
  press_when_lit maximise
  poll_until 10 window_at_screen_size || fail "run $screen-3: the window did not fill the screen again"
  kill -TERM "$app_pid"
  wait_for_exit "$screen-3"
  [[ -n $(setting windowBoundsBeforeMaximise) ]] || fail "the maximised quit kept no bounds to come back to"
  if [[ $screen == bare ]]; then
    sed -i '/<VALUE name="windowBoundsBeforeMaximise"/d' "$settings"
  else
    sed -i 's/\(<VALUE name="windowBoundsBeforeMaximise" val="\)[^"]*"/\11.5 2 3 4"/' "$settings"
  fi
  local fresh_w fresh_h centred
  read -r _ _ fresh_w fresh_h <<< "$unmaximised"
  centred="$(( 960 - fresh_w / 2 )) $(( 540 - fresh_h / 2 )) $fresh_w $fresh_h "
  start_app "$screen-4"
  wait_until_painted
  window_at_screen_size || fail "the window left maximised without its kept bounds starts at $(geometry), not filling the screen"
  press_when_lit maximise
  poll_until 10 window_is_at "$centred" || true
  wait_until_settled
  (( win_w < 1900 && win_h < 1000 )) \
    || fail "without kept bounds ($(setting windowBoundsBeforeMaximise)) the first maximise press left the window at $(geometry), the screen's size"
  [[ $(geometry) == "$centred" ]] \
    || fail "without kept bounds the first maximise press put the window at $(geometry), not at the default size centred ($centred)"
  shoot default-size-without-kept-bounds > /dev/null
  press_when_lit maximise
  poll_until 10 window_at_screen_size || fail "without kept bounds the second maximise press left the window at $(geometry)"
  kill -TERM "$app_pid"
  wait_for_exit "$screen-4"

  kept_bounds_table "$max_x $max_y $max_w $max_h"
}

# Starts the program left maximised with kept bounds $2 and presses maximise
# twice: the first press must visibly make the window smaller, to $3 ("x y w
# h"; "centred" for the default size centred, $centred), the second fill the
# screen again; the maximised quit then keeps what the first press showed
# (set in first_press), never bounds as large as the screen. $1 names the run.
kept_bounds_run() {
  local run=$1 kept=$2 expected=$3
  [[ $expected == centred ]] && expected=${centred% }
  sed -i "s/\(<VALUE name=\"windowBoundsBeforeMaximise\" val=\"\)[^\"]*\"/\1$kept\"/" "$settings"
  [[ $(setting windowBoundsBeforeMaximise) == "$kept" ]] || fail "run $run: could not write the kept bounds $kept"
  start_app "$run"
  wait_until_painted
  window_at_screen_size || fail "run $run: the window left maximised starts at $(geometry), not filling the screen"
  press_when_lit maximise
  poll_until 10 window_is_at "$expected" || true
  wait_until_settled
  first_press=$(geometry)
  shoot "${run#"$screen"-}-first-press" > /dev/null
  (( win_w < 1900 || win_h < 1000 )) \
    || fail "run $run: with kept bounds \"$kept\" the first maximise press left the window at $first_press, filling the screen"
  [[ ${first_press% } == "$expected" ]] \
    || fail "run $run: with kept bounds \"$kept\" the first maximise press put the window at $first_press, not $expected"
  press_when_lit maximise
  poll_until 10 window_at_screen_size \
    || fail "run $run: with kept bounds \"$kept\" the second maximise press left the window at $(geometry)"
  kill -TERM "$app_pid"
  wait_for_exit "$run"
  [[ $(setting windowBoundsBeforeMaximise) == "${first_press% }" ]] \
    || fail "run $run: the maximised quit kept \"$(setting windowBoundsBeforeMaximise)\", not what the first press showed ($first_press)"
}

# True while the window is at "x y w h" $1 (with or without the space
# geometry prints after it).
window_is_at() { look_at_window quiet && [[ $window_at == "${1% } " ]]; }

# Kept bounds that the screen cannot show smaller than itself count as
# missing: as written by a maximised quit on a larger display, beyond any
# display, as large as the screen, and as large as the window maximised here
# ($1). Beside them, usable ones: far off the screen (placed in its far
# corner) and tiny (the editor's smallest size, 900 x 520, in the window's
# frame, at their corner). After the first run the program starts once more:
# what that quit kept works at the next start too.
kept_bounds_table() {
  local i=0 kept expected
  while IFS='|' read -r kept expected; do
    kept_bounds_run "$screen-kept-$(( ++i ))" "$kept" "$expected"
    (( i == 1 )) || continue
    local again=$first_press
    start_app "$screen-kept-again"
    wait_until_painted
    window_at_screen_size || fail "run $screen-kept-again: the window left maximised starts at $(geometry)"
    press_when_lit maximise
    poll_until 10 window_is_at "${again% }" \
      || fail "run $screen-kept-again: after a quit that kept \"$(setting windowBoundsBeforeMaximise)\" the first press put the window at $(geometry), not $again"
    press_when_lit maximise
    poll_until 10 window_at_screen_size || fail "run $screen-kept-again: the second press left the window at $(geometry)"
    kill -TERM "$app_pid"
    wait_for_exit "$screen-kept-again"
  done <<< "100 100 2400 1200|centred
195 188 100000 100000|centred
0 0 1920 1080|centred
$1|centred
50000 50000 1000 600|$(( 1920 - 1000 )) $(( 1080 - 600 )) 1000 600
10 10 5 5|10 10 908 562"
}

for screen in $screens; do
  start_screen "$screen"
  exercise
  stop_screen
done

echo "${screens/ / and }: title and buttons drawn, hover amber, maximise and back, minimise (iconic under openbox, kept on the bare screen), quit and close saved, maximised again after a restart and back, to the default size without kept bounds or with kept bounds as large as the screen; pictures in $artefacts"
