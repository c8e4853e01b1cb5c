#!/usr/bin/env bash
# The main window's frame, dragged with real pointer events at a hand's pace
# (a 1-pixel move every 8 to 20 ms), on a bare X server and under a window
# manager (openbox): the top edge out, then on past the top of the screen,
# the left edge out and back in, the top edge in past the smallest size (a
# quicker hand: 6 pixels a move), then the bottom and the right edge and the
# corner. At every step of each drag the
# dragged edge lies between where it started and where the pointer has taken
# it (it may trail the pointer, never run ahead of it or the other way), the
# opposite edge stays where it was and the title bar stays on the screen;
# at rest the dragged edge is where the pointer took it, within the window's
# size limits. Pictures of the screen with the top edge dragged to its top
# and of the window after the drags are kept in the artefact folder.
# Always starts X servers of its own (a window manager must not run on a
# display other tests share). Every process started here is ended by its id.
set -eEuo pipefail

usage="usage: app_window_edges_test.sh <Velmora> <x_drag> <x_shot> <staged-resources> <artefact-folder>"
app=${1:?$usage}
x_drag=${2:?$usage}
x_shot=${3:?$usage}
resources=${4:?$usage}
artefacts=${5:?$usage}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-edges-XXXXXX")

source "$(dirname "${BASH_SOURCE[0]}")/app_test_env.sh"
set_up_screens_test

# The editor's smallest size, 900 x 520, in the window's frame.
min_w=908
min_h=562

# drag <edges> <dx> <dy> <left> <top> <right> <bottom> [pixels]
# Presses the frame on <edges> ("top", "left", "bottom", "right" or
# "bottom-right", the corner), a pixel inside the window, drags it by (dx, dy)
# with x_drag (a pixel a move, or as many as given) and lets go; the window
# must then come to rest with the edges given (the dragged ones where the
# pointer took them, within the limits; x_drag waits up to 5 s for them).
# Every step of the drag is judged as the top of this file says.
drag() {
  local edges=$1 dx=$2 dy=$3 want="$4 $5 $6 $7" px py
  read -r win_x win_y win_w win_h <<< "$(geometry)"
  local from="$win_x $win_y $(( win_x + win_w )) $(( win_y + win_h ))"
  case $edges in
    top) px=$(( win_x + win_w / 2 )) py=$(( win_y + 1 )) ;;
    left) px=$(( win_x + 1 )) py=$(( win_y + win_h / 2 )) ;;
    bottom) px=$(( win_x + win_w / 2 )) py=$(( win_y + win_h - 2 )) ;;
    right) px=$(( win_x + win_w - 2 )) py=$(( win_y + win_h / 2 )) ;;
    bottom-right) px=$(( win_x + win_w - 2 )) py=$(( win_y + win_h - 2 )) ;;
  esac

  local steps rest
  steps=$("$x_drag" "$window" "$px" "$py" "$dx" "$dy" "${8:-1}" $want) \
    || fail "$edges edge by ($dx, $dy): the window went away or did not come to rest: $(tail -n 1 <<< "$steps")"
  rest=$(tail -n 1 <<< "$steps" | cut -d' ' -f3-)
  echo "$screen: $edges edge by ($dx, $dy): $from -> $rest"

  # Each step: the pointer, then the window's left, top, right and bottom.
  # An edge dragged lies between where it started and where the pointer
  # has taken it (as far as the edge goes at rest); every other edge stays.
  local wrong
  wrong=$(awk -v edges="$edges" -v from="$from" -v want="$want" '
    function between(v, a, b) { return (a <= b) ? (v >= a && v <= b) : (v >= b && v <= a) }
    function toward(start, end, moved) { v = start + moved; return between(v, start, end) ? v : end }
    function wrong(text) { print text; exit }
    BEGIN { split(from, f, " "); split(want, w, " "); split("left top right bottom", name, " ") }
    NR == 1 { x0 = $1; y0 = $2 }
    {
      step = NR - 1
      for (i = 1; i <= 4; ++i) {
        e = $(i + 2)
        if (! index(edges, name[i])) {
          if (e != f[i]) wrong(sprintf("step %d: the %s edge moved from %d to %d", step, name[i], f[i], e))
          continue
        }
        pointer = toward(f[i], w[i], (i % 2 == 1) ? $1 - x0 : $2 - y0)
        if (! between(e, f[i], pointer))
          wrong(sprintf("step %d: the %s edge at %d, pointer at %d,%d: not between %d and %d", step, name[i], e, $1, $2, f[i], pointer))
      }
      if ($4 < 0) wrong(sprintf("step %d: the title bar is above the screen (top %d)", step, $4))
    }' <<< "$steps")
  [[ -z $wrong ]] || fail "$edges edge by ($dx, $dy) from $from: $wrong"
  [[ $rest == "$want" ]] || fail "$edges edge by ($dx, $dy) from $from came to rest at $rest, not $want"
}

exercise() {
  rm -f "$settings"
  start_app "$screen"
  local l=$win_x t=$win_y r=$(( win_x + win_w )) b=$(( win_y + win_h ))
  (( t >= 120 && l >= 90 )) || fail "the window opened at $(geometry), too near the screen's corner for the drags"

  drag top 0 -100 $l $(( t - 100 )) $r $b
  # Past the top of the screen (the pointer stops there): the title bar stays on it.
  drag top 0 $(( 88 - t )) $l 0 $r $b
  "$x_shot" "$artefacts/$screen-top-edge-at-the-top-of-the-screen.png" 0 0 1920 1080 > /dev/null
  drag left -40 0 $(( l - 40 )) 0 $r $b
  drag left 40 0 $l 0 $r $b
  # In, and on past the smallest size (a quicker hand): the edge stops where the size does.
  drag top 0 $(( b - min_h + 4 )) $l $(( b - min_h )) $r $b 6
  drag bottom 0 20 $l $(( b - min_h )) $r $(( b + 20 ))
  drag right -20 0 $l $(( b - min_h )) $(( r - 20 )) $(( b + 20 ))
  drag bottom-right 20 -20 $l $(( b - min_h )) $r $b

  read -r win_x win_y win_w win_h <<< "$(geometry)"
  "$x_shot" "$artefacts/$screen-after-the-drags.png" "$win_x" "$win_y" "$win_w" "$win_h" > /dev/null
  kill -TERM "$app_pid"
  wait_for_exit "$screen"
}

for screen in bare openbox; do
  start_screen "$screen"
  exercise
  stop_screen
done

echo "bare screen and openbox: the top and left edges follow the pointer out, in, to the smallest size and to the top of the screen, the bottom and right edges and the corner too, the opposite edges stay; pictures in $artefacts"
