# Shared by the scripts in tools/. Not meant to be run itself.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${VELMORA_BUILD_DIR:-$repo_root/build}

# How many compile jobs, test programs or fuzz targets run at once:
# VELMORA_JOBS when set, else one per core but no more than the memory holds
# (the framework's largest files need up to about 2 GiB each to compile).
build_jobs() {
  if [[ -n ${VELMORA_JOBS:-} ]]; then
    if [[ ! $VELMORA_JOBS =~ ^[1-9][0-9]*$ ]]; then
      echo "error: VELMORA_JOBS must be a whole number of at least 1, not '$VELMORA_JOBS'" >&2
      exit 1
    fi
    echo "$VELMORA_JOBS"
    return
  fi
  local cores memory_jobs
  cores=$(nproc)
  memory_jobs=$(awk '/^MemAvailable:/ { print int($2 / (2 * 1048576)) }' /proc/meminfo)
  ((memory_jobs >= 1)) || memory_jobs=1
  echo $((cores < memory_jobs ? cores : memory_jobs))
}
parallel_jobs=$(build_jobs) || exit 1

# stage <what> <command> [<argument> ...]
# Runs one stage of a script and says how long it took ("== <what>: <n> s");
# a stage that fails stops the script (set -e) with its own message. When
# $VELMORA_STAGE_TIMES names a file, the line is added to it as well: CI
# sums its stages up at its end from there.
stage() {
  local what=$1 started=$SECONDS
  shift
  "$@"
  stage_took "$what" "$started"
}

# stage_took <what> <$SECONDS when it started>: says so, as stage does.
stage_took() {
  local line="$1: $((SECONDS - $2)) s"
  echo "== $line"
  [[ -z ${VELMORA_STAGE_TIMES:-} ]] || echo "$line" >> "$VELMORA_STAGE_TIMES"
}

# Builds beside a test stage. A test stage leaves its cores idle about a
# quarter of the time (tests waiting on real time, on the X server, on the
# last long test alone); the build the next stage needs can take that time.
# start_beside <what> <command> [<argument> ...] runs the command in the
# background at idle priority (SCHED_IDLE: it gets a core only when nothing
# else wants one, so the tests beside it run as they would alone), in a
# process group of its own, its output kept aside. await_beside waits for it,
# shows its output and says, as stage does, how long the run waited for it
# once the tests were done (the stage's figure; the stages' figures still add
# up to the whole run) and how long it ran in all. One at a time; stop_beside
# ends it and every process it started (for a script's exit trap: a failed
# test stage leaves no build running). Nothing run beside may ask anything:
# it reads no input (install packages before, where sudo can ask for a
# password).
beside_pid= beside_what= beside_log= beside_started=
start_beside() {
  beside_what=$1
  shift
  beside_log=$(mktemp "${TMPDIR:-/tmp}/velmora-beside-XXXXXX")
  beside_started=$SECONDS
  set -m
  (
    trap 'echo "$((SECONDS - beside_started))" >"$beside_log.took"' EXIT
    chrt --idle --pid 0 "$BASHPID" >/dev/null || true
    unset VELMORA_STAGE_TIMES # its time is said by await_beside
    "$@"
  ) </dev/null >"$beside_log" 2>&1 &
  beside_pid=$!
  set +m
}

await_beside() {
  local waiting=$SECONDS status=0 took
  wait "$beside_pid" || status=$?
  beside_pid=
  cat "$beside_log"
  took=$(cat "$beside_log.took" 2>/dev/null || echo "?")
  rm -f "$beside_log" "$beside_log.took"
  stage_took "$beside_what (beside the tests before it; $took s in all)" "$waiting"
  return "$status"
}

stop_beside() {
  [[ -z ${beside_pid:-} ]] || kill -TERM -- "-$beside_pid" 2>/dev/null || true
}

# slowest_tests <build folder> [<count>]
# The <count> (10 unless given) slowest tests of the folder's last CTest run,
# with their times, from CTest's own record of it
# (Testing/Temporary/LastTest.log): where the run's time went. When that log
# holds no times (another CTest run in the same folder meanwhile replaces
# it), CTest's record of each test's mean time over the runs it has seen
# (CTestCostData.txt) stands in.
slowest_tests() {
  local records=$1/Testing/Temporary count=${2:-10} times cases_too=
  times=$(awk '/^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); name = $0 }
               /^Test time = / && name != "" { printf "%9.1f s  %s\n", $4, name; name = "" }' \
            "$records/LastTest.log" 2>/dev/null || true)
  if [[ -n $times ]]; then
    cases_too=yes
    echo "== the $count slowest tests in $1"
  else
    times=$(awk 'NF == 3 { printf "%9.1f s  %s\n", $3, $1 }' "$records/CTestCostData.txt" 2>/dev/null || true)
    [[ -n $times ]] || return 0
    echo "== the $count slowest tests in $1 (mean times over the runs CTest has recorded)"
  fi
  sort -rn <<< "$times" | awk -v count="$count" 'NR <= count'
  if [[ -n $cases_too ]]; then
    slowest_cases "$records/LastTest.log" "$count"
  fi
}

# The <count> slowest test cases of the last CTest run, from the test
# programs' own report of each case ("[       OK ] <case> (<ms> ms)"): where
# CTest ran a whole program or a part of one (the sanitizer stages run each
# program in a few parts), its entry names the program, not the test.
slowest_cases() {
  local log=$1 count=$2 times
  times=$(awk 'match($0, /^\[ +(OK|FAILED) +\] .* \([0-9]+ ms\)$/) {
                 name = $0; sub(/^\[ +(OK|FAILED) +\] /, "", name); sub(/ \([0-9]+ ms\)$/, "", name)
                 ms = $0; sub(/^.* \(/, "", ms); sub(/ ms\)$/, "", ms)
                 printf "%9.1f s  %s\n", ms / 1000, name }' "$log" 2>/dev/null || true)
  [[ -n $times ]] || return 0
  echo "== the $count slowest test cases inside those tests"
  sort -rn <<< "$times" | awk -v count="$count" 'NR <= count'
}

# Runs a command as root: directly when we are root, else through sudo.
as_root() {
  if [[ $(id -u) -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "error: installing packages needs root; run this command as root or install sudo" >&2
    exit 1
  fi
}

# The packages of the given lists that are not installed, one per line.
missing_packages() {
  local package
  cat "$@" | sed -e 's/#.*//' | tr -s ' \n' '\n' | sed '/^$/d' | sort -u |
    while read -r package; do
      [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || echo "$package"
    done
}

# Installs the Debian packages listed in the given tools/packages-*.txt files
# that are missing. When every one is installed this needs neither the network
# nor root.
install_packages() {
  local missing
  missing=$(missing_packages "$@")
  if [[ -z $missing ]]; then
    echo "== every package it needs is installed"
    return
  fi
  echo "== installing missing packages: $(echo $missing)"
  apt_get update -qq || return
  apt_get install -y -qq --no-install-recommends $missing >/dev/null || return
}

# How long apt_get waits for another package manager to let go of apt's lock,
# and how often it looks again. A fresh Debian machine often runs its
# first-boot updates just when the set-up starts; they take minutes.
apt_lock_wait_seconds=${apt_lock_wait_seconds:-900}
apt_lock_retry_seconds=${apt_lock_retry_seconds:-5}

# Runs apt-get as root with the given arguments. While another package manager
# holds apt's lock (apt-get then ends with 100 and "Could not get lock") it
# says so and tries again, for at most $apt_lock_wait_seconds; any other
# failure stops at once with apt's own message. apt-get speaks English here
# (LC_ALL=C), so that its lock message is recognised in any locale. The wait
# is said on standard error: callers silence apt-get's standard output.
apt_get() {
  local errors status waited=0
  errors=$(mktemp "${TMPDIR:-/tmp}/velmora-apt-XXXXXX")
  while true; do
    status=0
    as_root env DEBIAN_FRONTEND=noninteractive LC_ALL=C apt-get "$@" 2>"$errors" || status=$?
    if ((status != 100)) || ! grep -q "Could not get lock" "$errors"; then
      cat "$errors" >&2
      rm -f "$errors"
      return "$status"
    fi
    if ((waited >= apt_lock_wait_seconds)); then
      cat "$errors" >&2
      rm -f "$errors"
      echo "error: another package manager still holds apt's lock after ${waited} s;" \
        "run this command again once it has finished" >&2
      return "$status"
    fi
    if ((waited % 60 == 0)); then
      echo "== another package manager is using apt ($(grep -o 'held by process.*' "$errors" | head -n 1 ||
        echo 'its lock is taken')); waiting for it (${waited} of at most ${apt_lock_wait_seconds} s)" >&2
    fi
    sleep "$apt_lock_retry_seconds"
    waited=$((waited + apt_lock_retry_seconds))
  done
}

# The package lists every build needs: the program's own and the ones its
# build-time tools add (fonts and the like).
build_package_lists() {
  local list
  for list in "$repo_root"/tools/packages-run.txt "$repo_root"/tools/packages-build*.txt; do
    [[ -f $list ]] && echo "$list"
  done
}

# Installs what the fuzz build needs: every build's packages and clang's.
install_fuzz_packages() {
  local lists
  mapfile -t lists < <(build_package_lists)
  install_packages "${lists[@]}" "$repo_root/tools/packages-fuzz.txt"
}

# The options every build folder takes from the environment:
# VELMORA_UNITY_BATCH_SIZE, files per batch of the unity build (0: each
# target's files in one batch).
common_build_options=()
if [[ -n ${VELMORA_UNITY_BATCH_SIZE:-} ]]; then
  if [[ ! $VELMORA_UNITY_BATCH_SIZE =~ ^[0-9]+$ ]]; then
    echo "error: VELMORA_UNITY_BATCH_SIZE must be a whole number, not '$VELMORA_UNITY_BATCH_SIZE'" >&2
    exit 1
  fi
  common_build_options+=(-DVELMORA_UNITY_BATCH_SIZE="$VELMORA_UNITY_BATCH_SIZE")
fi

# Configures the build in $build_dir with the given options.
# VELMORA_DEBUG_INFO (for example -g1) replaces the full debug information.
configure() {
  local flags=("${common_build_options[@]}")
  if [[ -n ${VELMORA_DEBUG_INFO:-} ]]; then
    flags+=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 $VELMORA_DEBUG_INFO -DNDEBUG"
            -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $VELMORA_DEBUG_INFO -DNDEBUG")
  fi
  echo "== configuring the build in $build_dir (the first time takes a minute or two)"
  cmake -S "$repo_root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMORA_WERROR="${VELMORA_WERROR:-OFF}" "${flags[@]}" "$@" >/dev/null
}

configure_and_build() {
  configure "$@"
  echo "== building in $build_dir with $parallel_jobs jobs at once (VELMORA_JOBS sets how many)"
  cmake --build "$build_dir" -j"$parallel_jobs"
}

# Puts the built resources (pictures, factory presets; by default those of
# $build_dir) where Velmora looks for them: Halvorn/Velmora/Resources in the
# user's data folder. The end-to-end test installs them the same way.
install_resources() {
  local from=${1:-$build_dir/Resources}
  local resources=${XDG_DATA_HOME:-$HOME/.local/share}/Halvorn/Velmora/Resources
  [[ -d $from ]] || return 0
  echo "== installing resources into $resources"
  mkdir -p "$resources"
  cp -a "$from/." "$resources/"
}

# Runs a command on the test display: a virtual X server (1920 x 1080) that
# lives as long as the command. It must not reset when its last client
# leaves: test programs start and end side by side all the time, and one that
# connects while the server resets loses its connection half-way (a test
# program was seen to die of SIGPIPE that way). $display_options, when set,
# adds options of the server's own.
on_test_display() {
  xvfb-run -a -s "-screen 0 1920x1080x24 -noreset ${display_options:-}" "$@"
}
