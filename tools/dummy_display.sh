# Sourced by tools/measure-velmora. Not meant to be run itself.

source "$(dirname "${BASH_SOURCE[0]}")/../tests/support/private_display.sh"

# start_dummy_display <folder>
# Starts an X server of its own with the dummy video driver on a 1920 x 1080
# screen at 60 Hz (the timings of a common 1080p monitor, whose rate reads
# 60.00), no TCP, no reset when its last client leaves; its configuration and
# log go into <folder>. The root window announces the whole screen as the work
# area, as a desktop does (see below). The server chooses a free display number itself. Sets
# xorg_pid (the caller ends it) and points DISPLAY at it. Returns 1, with the
# server ended and DISPLAY unset, when it cannot start here (not root, not
# installed) or its screen does not report 60 Hz.
start_dummy_display() {
  local config=$1/xorg.conf numbers=$1/xorg-display log=$1/xorg.log
  [[ $(id -u) -eq 0 ]] && command -v Xorg > /dev/null && command -v xrandr > /dev/null || return 1
  cat > "$config" << 'CONF'
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 65536
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 30.0-80.0
  VertRefresh 50.0-75.0
  Modeline "1920x1080_60" 148.50 1920 2008 2052 2200 1080 1084 1089 1125 +hsync +vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1920x1080_60"
  EndSubSection
EndSection
CONF
  : > "$numbers"
  Xorg -displayfd 3 -config "$config" -noreset -nolisten tcp -logfile "$log" 3> "$numbers" > /dev/null 2>&1 &
  xorg_pid=$!
  if wait_for_display_number "$numbers" "$xorg_pid" 600; then
    export DISPLAY=:$(head -n1 "$numbers")
    # JUCE reads the screens (and so their refresh rates) through XRandR only
    # where the root window carries the work area, which a desktop's window
    # manager always announces; with none it falls back to Xinerama, which
    # gives no rate, and repaints at 100 Hz. Announce the whole screen.
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA 0,0,1920,1080 &&
      [[ $(refresh_rate) == 60.00 ]] && return 0
  fi
  echo "the dummy X server did not start with a 60 Hz screen (see $log); using Xvfb" >&2
  kill "$xorg_pid" 2> /dev/null && wait "$xorg_pid" 2> /dev/null || true
  xorg_pid=
  unset DISPLAY
  return 1
}

# The refresh rate of the current mode of $DISPLAY's screen, as xrandr reads
# it (the mode marked with a star), for example 60.00.
refresh_rate() {
  xrandr --current 2> /dev/null | awk '/\*/ { for (i = 2; i <= NF; ++i) if ($i ~ /\*/) { sub(/[*+]+$/, "", $i); print $i; exit } }'
}
