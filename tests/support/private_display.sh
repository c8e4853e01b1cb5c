# Sourced by test scripts that need an X server of their own.

# start_private_display <folder> <width>x<height>
# Starts an Xvfb of its own (24-bit screen of that size, no TCP, no reset when
# its last client leaves, no GLX: nothing here draws with OpenGL, and the
# server's GLX loads a software OpenGL, the greater part of its start's CPU),
# sets xvfb_pid (the caller ends it) and points DISPLAY at it. The server
# chooses a free display number itself and names it in <folder>/display once
# it listens there, so servers started side by side never share a number.
# Waits for that name, not for a fixed time: a loaded machine may take many
# seconds to start the server. Returns 1, with the server's own messages on
# stderr, if the server ends or has not named its display within a minute.
start_private_display() {
  local numbers=$1/display log=$1/xvfb.log
  : > "$numbers"
  Xvfb -displayfd 3 -screen 0 "$2x24" -extension GLX -nolisten tcp -noreset 3> "$numbers" > "$log" 2>&1 &
  xvfb_pid=$!

  if ! wait_for_display_number "$numbers" "$xvfb_pid" 1200; then
    echo "Xvfb did not start:" >&2
    cat "$log" >&2
    return 1
  fi

  export DISPLAY=:$(head -n1 "$numbers")
}

# wait_for_display_number <file> <server pid> <tries>
# pause <seconds>: waits without starting a process (a start takes tens of
# milliseconds on a busy machine, and CPU that the tests beside it need): a
# read that times out on a pipe nothing writes to.
pause() {
  [[ -n ${pause_fd:-} ]] || exec {pause_fd}<> <(:)
  read -r -t "$1" -u "$pause_fd" || true
}

# Waits, in steps of 50 ms (pause), until the X server has written its
# display number into <file>, it has ended, or <tries> steps have passed;
# true when the number is there. The name is complete with its newline (the
# server writes the two apart).
wait_for_display_number() {
  local numbers=$1 pid=$2 tries
  for ((tries = 0; tries < $3; ++tries)); do
    display_number_written "$numbers" && return 0
    kill -0 "$pid" 2> /dev/null || break
    pause 0.05
  done
  display_number_written "$numbers"
}

# True once <file> ($1) holds a whole line; read without starting a process.
display_number_written() { read -r _ < "$1"; }
