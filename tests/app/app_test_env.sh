# Sourced by the application tests: the scratch home and the X display they
# run the program in.

# HOME and the XDG folders inside the scratch folder $1, so no user file is
# touched. The runtime folder holds the program's one-per-user lock: with a
# folder of its own, a test never meets another Velmora of the machine.
use_scratch_home() {
  export HOME=$1/home XDG_CONFIG_HOME=$1/home/.config XDG_DATA_HOME=$1/home/.local/share
  export XDG_CACHE_HOME=$1/home/.cache XDG_RUNTIME_DIR=$1/run
  mkdir -p "$HOME"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
}

# Uses $DISPLAY when set, else starts a private Xvfb (its id in $xvfb_pid,
# which the caller ends) and points DISPLAY at it. $1 is the scratch folder.
ensure_display() {
  [[ -n ${DISPLAY:-} ]] && return
  exec 3> "$1/display"
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s $1/display ]] && break; sleep 0.05; done
  export DISPLAY=:$(head -n1 "$1/display")
}
