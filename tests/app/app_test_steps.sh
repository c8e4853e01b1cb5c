# The frame of a test that runs the program in named steps: the ids of the
# processes it starts (each ended by its id at exit), the scratch folder
# removed at exit, and how a step says it passed or why it failed.
# The caller sets scratch, artefacts and x_shot before sourcing this.
xvfb_pid= jackd_pid= app_pid= recorder_pid=
step_name=setup
ran=()

source "$(dirname "${BASH_SOURCE[0]}")/app_test_env.sh"
trap end_started EXIT
# Also inside functions (-E), so that no failure ends the run unexplained;
# not in command substitutions, whose failures their callers judge.
trap 'err_status=$?; (( BASH_SUBSHELL )) || echo "FAIL in step \"$step_name\": line $LINENO of ${BASH_SOURCE[0]##*/}: $BASH_COMMAND exited with status $err_status" >&2' ERR

# Says why the step failed, on the error output (a failure inside a function
# whose output is captured or thrown away must still be seen), with a
# picture of the screen and the end of every log.
fail() {
  {
    echo "FAIL in step \"$step_name\": $*"
    [[ -n ${DISPLAY:-} ]] && "$x_shot" "$artefacts/failed.png" 0 0 1920 1080 > /dev/null 2>&1 || true
    for log in "$scratch"/*.log; do echo "--- $(basename "$log"), its end ---"; tail -n 20 "$log"; done
  } >&2
  exit 1
}

step() { step_name=$1; echo "== $1"; }
passed() { echo "   ok: $*"; ran+=("$step_name"); }
