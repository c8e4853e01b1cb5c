#!/usr/bin/env bash
# Where the real program's window starts, its frame included, on bare X
# servers of 1920 x 1080, 1280 x 720 and 2560 x 1440 and under a window
# manager (openbox) on 1920 x 1080 and 1280 x 720: with no kept position it is centred; a
# position kept half past the right and bottom edges (the window dragged
# there before a quit, or a smaller screen since) puts it against those edges,
# one kept half past the left and top edges against those; every start lies
# wholly on the screen. A size kept on one screen and started on another
# (kept maximised, dragged out larger than the next screen, on a screen of
# another shape, or smaller) starts as large as fits there, wholly on the
# screen with its resize corner in reach, or no larger when it fits;
# bare and under openbox. A picture of each screen with the window against
# its bottom-right corner, and of each start after a larger size, is kept in
# the artefact folder.
# Always starts X servers of its own. Every process started here is ended by
# its id.
set -eEuo pipefail

usage="usage: app_window_placement_test.sh <Velmora> <x_shot> <x_click> <x_drag> <staged-resources> <artefact-folder>"
app=${1:?$usage}
x_shot=${2:?$usage}
x_click=${3:?$usage}
x_drag=${4:?$usage}
resources=${5:?$usage}
artefacts=${6:?$usage}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-placement-XXXXXX")

source "$(dirname "${BASH_SOURCE[0]}")/app_test_env.sh"
set_up_screens_test

# Keeps only the window position ($1, $2) in the settings, as a quit there did.
keep_position() {
  mkdir -p "$(dirname "$settings")"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="windowX" val="%d"/>\n  <VALUE name="windowY" val="%d"/>\n</PROPERTIES>\n' \
    "$1" "$2" > "$settings"
}

# Starts the program (run $1) and fails unless its window lies wholly on the
# screen (W x H) at ($2, $3); "centre" for $2 asks for it centred.
starts_at() {
  start_app "$screen-$1"
  local where="$win_x,$win_y ${win_w}x$win_h"
  (( win_x >= 0 && win_y >= 0 && win_x + win_w <= W && win_y + win_h <= H )) \
    || fail "run $1: the window at $where lies past the edge of the ${W}x$H screen"
  if [[ $2 == centre ]]; then
    (( win_x + win_w / 2 == W / 2 && win_y + win_h / 2 == H / 2 )) \
      || fail "run $1: the window at $where is not centred on the ${W}x$H screen"
  else
    (( win_x == $2 && win_y == $3 )) || fail "run $1: the window at $where, not at $2,$3"
  fi
  echo "   ok: $screen, $1: $where"
}

quit() {
  kill -TERM "$app_pid"
  wait_for_exit "$screen-$1"
}

place() {
  read -r W H <<< "${1/x/ }"

  rm -f "$settings"
  starts_at first centre
  local w=$win_w h=$win_h
  quit first

  keep_position $(( W - w / 2 )) $(( H - h / 2 ))
  starts_at right-bottom $(( W - w )) $(( H - h ))
  "$x_shot" "$artefacts/$screen-against-the-bottom-right.png" 0 0 "$W" "$H" > /dev/null
  quit right-bottom

  keep_position $(( -w / 2 )) $(( -h / 2 ))
  starts_at left-top 0 0
  quit left-top
}

for size in 1920x1080 1280x720 2560x1440; do
  start_screen bare "$size"
  place "$size"
  stop_screen
done

for size in 1920x1080 1280x720; do
  start_screen openbox "$size"
  place "$size"
  stop_screen
done

# kept <bare|openbox> <screen kept on> <maximised|dragged|as-first> <screen started on>
# The program started on the first screen with no settings, its size kept
# there (maximised with the title-bar button, the corner dragged out to the
# screen's bottom-right, or as it first opens), and quit; then started on the
# second: wholly on it, as large as fits when the kept size does not, and no
# larger than kept when it does (the editor may choose its own size there).
kept() {
  local wm=$1 from=$2 how=$3 to=$4
  read -r W H <<< "${from/x/ }"
  start_screen "$wm" "$from"
  rm -f "$settings"
  start_app "$screen-kept"
  case $how in
    maximised)
      # The pointer rests on the button first: a click before the program
      # follows it there may be lost, and then it is sent again.
      press_title_button maximise move
      for _ in 1 2 3; do
        pause 1
        press_title_button maximise
        for _ in $(seq 50); do
          look_at_window || true
          read -r _ _ w _ <<< "$window_at"
          (( w != win_w )) && break 2
          pause 0.1
        done
      done
      wait_until_settled
      (( win_w >= W - 2 )) || fail "the maximise button left the window at $(geometry) on the ${W}x$H screen" ;;
    dragged)
      "$x_drag" "$window" $(( win_x + win_w - 2 )) $(( win_y + win_h - 2 )) \
        $(( W - 9 - win_x - win_w )) $(( H - 86 - win_y - win_h )) 24 > /dev/null \
        || fail "the corner drag did not come to rest"
      wait_until_settled ;;
  esac
  local kept_w=$win_w kept_h=$win_h
  quit kept
  stop_screen

  read -r W H <<< "${to/x/ }"
  start_screen "$wm" "$to"
  start_app "$screen-after-$how-on-$from"
  local where="$win_x,$win_y ${win_w}x$win_h"
  (( win_x >= 0 && win_y >= 0 && win_x + win_w <= W && win_y + win_h <= H )) \
    || fail "kept ${kept_w}x$kept_h ($how on $from): the window at $where lies past the edge of the ${W}x$H screen"
  if (( kept_w <= W && kept_h <= H )); then
    (( win_w <= kept_w && win_h <= kept_h )) \
      || fail "kept ${kept_w}x$kept_h ($how on $from), which fits: the window started larger, at $where"
  else
    (( win_w >= W - 2 || win_h >= H - 2 )) \
      || fail "kept ${kept_w}x$kept_h ($how on $from): the window at $where is not as large as fits on the ${W}x$H screen"
    "$x_shot" "$artefacts/$screen-after-${kept_w}x$kept_h-$how-on-$from.png" 0 0 "$W" "$H" > /dev/null
  fi
  echo "   ok: $screen, kept ${kept_w}x$kept_h ($how on $from): $where"
  quit "after-$how-on-$from"
  stop_screen
}

for wm in bare openbox; do
  kept "$wm" 1920x1080 maximised 1280x720
  kept "$wm" 2560x1440 dragged 1280x720
  kept "$wm" 1920x1080 maximised 1024x1280
  kept "$wm" 1280x720 as-first 2560x1440
done

echo "bare screens of 1920x1080, 1280x720 and 2560x1440 and openbox at 1920x1080 and 1280x720: the first window centred, kept ones against the edges, every one wholly on the screen; sizes kept maximised, dragged larger, on another shape and smaller started as large as fits, bare and under openbox; pictures in $artefacts"
