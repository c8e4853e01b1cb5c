# Sourced by app_test_env.sh: where the program crashed, shown in the test's
# output. Every start of the program goes through run_program, which lets it
# leave a core dump in the scratch folder (its working folder there; the
# kernel's core_pattern on the test machines is "core": a file in the crashed
# program's working folder), and end_started calls report_crashes, which
# prints the backtraces of every thread of each dump found, so that a rare
# crash in CI says where it happened.

# run_program [<argument> ...]
# Becomes "$app" (with its arguments) in the scratch folder, with core dumps
# allowed. Run it in the background ("run_program ... &", or as the last
# command of a subshell of its own): it replaces the shell that runs it, so
# $! is the program's id.
run_program() {
  local program=$app
  [[ $program == /* ]] || program=$PWD/$program
  ulimit -c unlimited
  cd "$scratch" || exit 1
  exec "$program" "$@"
}

# end_program <id>: kills the program by its id; one that is writing a core
# dump (it crashed just now) is first left to finish it, for up to 60 s.
end_program() {
  local try
  for ((try = 0; try < 600; ++try)); do
    grep -q '^CoreDumping:[[:space:]]*1' "/proc/$1/status" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$1" 2>/dev/null || true
}

# Prints the backtraces of every thread of each core dump the program left in
# the scratch folder.
report_crashes() {
  local core
  for core in "$scratch"/core "$scratch"/core.*; do
    [[ -f $core ]] || continue
    echo "--- the program crashed: its threads at the crash ($(basename "$core")) ---"
    if command -v gdb > /dev/null; then
      timeout 300 gdb -batch -ex 'thread apply all bt' "$app" "$core" 2>&1 || true
    else
      echo "gdb is missing (tools/packages-test.txt lists it)"
    fi
  done
}
