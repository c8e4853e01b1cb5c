# Sourced by the application tests: the scratch home and the X display they
# run the program in.

source "$(dirname "${BASH_SOURCE[0]}")/../support/private_display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/app_crashes.sh"

# Ends what a test started, each by the id it keeps (the recorder in
# $recorder_pid; the program in $app_pid and a second copy in $other_pid at
# once; a window manager in $wm_pid, the JACK server in $jackd_pid and the X
# server in $xvfb_pid, each waited for), shows where the program crashed if it
# did (report_crashes), and removes the scratch folder. A test sets it as its
# exit trap.
end_started() {
  [[ -n ${recorder_pid:-} ]] && kill "$recorder_pid" 2>/dev/null || true
  local pid
  for pid in ${app_pid:-} ${other_pid:-}; do end_program "$pid"; done
  for pid in ${wm_pid:-} ${jackd_pid:-} ${xvfb_pid:-}; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  done
  report_crashes
  rm -rf "$scratch"
}

# Prints every log of the scratch folder and, when $settings names one, the
# settings file: what a failing test shows.
show_logs() {
  local log
  for log in "$scratch"/*.log; do echo "--- $(basename "$log") ---"; cat "$log"; done
  [[ -f ${settings:-} ]] && { echo "--- settings ---"; cat "$settings"; }
  return 0
}

# poll_until <seconds> <command> [<argument> ...]
# Runs the command until it succeeds (true) or <seconds> (whole seconds) have
# passed on the wall clock (false, after one last try), pausing
# $poll_pause seconds (0.05 unless set) between tries. Bounded by the clock,
# not by a number of tries: on a loaded machine one try (a picture of the
# screen, a look at the window tree) may itself take a good part of a second.
poll_until() {
  local deadline=$(( ${EPOCHREALTIME//[.,]/} + $1 * 1000000 ))
  shift
  until "$@"; do
    (( ${EPOCHREALTIME//[.,]/} < deadline )) || return 1
    pause "${poll_pause:-0.05}"
  done
}

# wait_until <seconds> <what did not happen> <command> [<argument> ...]
# As poll_until, and fails saying what did not happen within the time. The
# caller defines fail.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  poll_until "$seconds" "$@" || fail "$what within $seconds s"
}

# HOME and the XDG folders inside the scratch folder $1, so no user file is
# touched. The runtime folder holds the program's one-per-user lock: with a
# folder of its own, a test never meets another Velmora of the machine.
use_scratch_home() {
  export HOME=$1/home XDG_CONFIG_HOME=$1/home/.config XDG_DATA_HOME=$1/home/.local/share
  export XDG_CACHE_HOME=$1/home/.cache XDG_RUNTIME_DIR=$1/run
  mkdir -p "$HOME"
  mkdir -m 700 -p "$XDG_RUNTIME_DIR"
}

# The skin's pictures where the program looks for them: its library folder
# (in the scratch home) holds a link to the staged resources, $1.
link_skin() {
  mkdir -p "$XDG_DATA_HOME/Halvorn/Velmora"
  ln -s "$1" "$XDG_DATA_HOME/Halvorn/Velmora/Resources"
}

# For a script that runs on several screens, each named in $screen: `fail`
# names the screen and shows the logs, and a failed command names its line
# and the screen, also inside functions (with set -E), but not inside
# command substitutions, whose failures their callers judge.
report_failures_per_screen() {
  trap 'err_status=$?; (( BASH_SUBSHELL )) || echo "FAIL (${screen:-setup}): line $LINENO of ${BASH_SOURCE[0]##*/}: $BASH_COMMAND exited with status $err_status" >&2' ERR
  fail() {
    echo "FAIL (${screen:-setup}): $*"
    show_logs
    exit 1
  }
}

# The set-up of the scripts that start the program on screens of their own
# (see start_screen), after they have set app, x_shot, resources (the staged
# resources), artefacts and scratch: every process ended at exit, a failure
# named with its screen, a scratch home with the settings file's path in
# $settings, the artefact folder, the skin linked, and openbox at hand.
set_up_screens_test() {
  xvfb_pid= wm_pid= app_pid=
  trap end_started EXIT
  report_failures_per_screen
  use_scratch_home "$scratch"
  settings=$XDG_CONFIG_HOME/Velmora/Velmora.1.0.1+128.settings
  mkdir -p "$artefacts"
  link_skin "$resources"
  command -v openbox > /dev/null || { screen=setup; fail "openbox is missing (tools/packages-test.txt lists it)"; }
}

# Uses $DISPLAY when set, else starts a private Xvfb (its id in $xvfb_pid,
# which the caller ends) and points DISPLAY at it. $1 is the scratch folder,
# $2 the screen's size (1920x1080 unless given).
# The server does not reset when its last client leaves: a program started
# right after another one quit would otherwise find no display for a moment.
ensure_display() {
  [[ -n ${DISPLAY:-} ]] && return
  start_private_display "$1" "${2:-1920x1080}" || fail "no X server of our own"
}

# start_screen <bare|openbox> [<width>x<height>]
# A fresh X server of our own, 1920 x 1080 unless a size is given (and, for
# "openbox", that window manager on it, its output in $scratch/openbox.log);
# sets screen to the name (with the size when one is given), and xvfb_pid
# and wm_pid, which stop_screen ends. The caller defines fail.
start_screen() {
  screen=$1${2:+-$2}
  unset DISPLAY
  mkdir -p "$scratch/$screen"
  ensure_display "$scratch/$screen" "${2:-}"
  if [[ $1 == openbox ]]; then
    command -v openbox > /dev/null || fail "openbox is missing (tools/packages-test.txt lists it)"
    openbox --sm-disable > "$scratch/openbox.log" 2>&1 &
    wm_pid=$!
    x_window manager 10 || fail "openbox did not start"
  fi
}

# Ends the window manager and the X server start_screen started.
stop_screen() {
  [[ -n ${wm_pid:-} ]] && { kill "$wm_pid"; wait "$wm_pid" 2>/dev/null || true; wm_pid=; }
  kill "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
}

# Starts a JACK server of our own (dummy backend, $5 Hz, 48000 unless given,
# $3 samples per period, 512 unless given), named $1 so that no JACK server
# the machine runs is touched; its id in $jackd_pid (which the caller ends);
# its output in $2.
# Waits up to 30 s (a loaded machine may take many seconds). JACK keeps the
# servers of the machine in a table of eight places, and refuses a new server
# while all are taken: then the server is started again, under the name of a
# test server left behind in the table (see stale_test_jack_server) when there
# is one, else under $1 until a place frees. The name taken is in
# $JACK_DEFAULT_SERVER. With
# $4 "keep-name" (a program that runs looks for the server under $1) the name
# is never changed: a place a test server left behind is freed for it instead
# (see free_stale_place). The caller defines fail.
start_jack_server() {
  export JACK_DEFAULT_SERVER=$1
  local refused=0 stale keep_name=${4:-} try
  jackd_pid=
  for ((try = 0; try < 600; ++try)); do
    if [[ -z $jackd_pid ]]; then
      jackd --no-realtime -d dummy -r "${5:-48000}" -p "${3:-512}" > "$2" 2>&1 &
      jackd_pid=$!
    fi
    jack_lsp > /dev/null 2>&1 && return
    if ! kill -0 "$jackd_pid" 2>/dev/null; then
      wait "$jackd_pid" 2>/dev/null || true
      jackd_pid=
      # Under a name taken back, another test may have been quicker.
      grep -q 'Too many servers already active' "$2" || [[ $JACK_DEFAULT_SERVER != "$1" ]] || break
      stale=$(stale_test_jack_server)
      if [[ -n $stale && $keep_name == keep-name ]]; then
        free_stale_place "$stale" "$2"
      elif [[ -n $stale ]]; then
        echo "JACK's table of servers is full: taking the place of \"$stale\", a test server that no longer runs"
        export JACK_DEFAULT_SERVER=$stale
      else
        (( refused++ )) || echo "JACK's table of servers is full: starting the server again until a place frees"
        export JACK_DEFAULT_SERVER=$1
      fi
    fi
    pause 0.05
  done
  fail "the JACK server did not start"
}

# Frees the place in JACK's table that the server $1 left behind: a server
# started under its name takes the place back, and, ended, leaves it free
# (another test may take it first). Its output is added to $2.
free_stale_place() {
  local pid try
  JACK_DEFAULT_SERVER=$1 jackd --no-realtime -d dummy -r 48000 -p 512 >> "$2" 2>&1 &
  pid=$!
  for ((try = 0; try < 200; ++try)); do
    JACK_DEFAULT_SERVER=$1 jack_lsp > /dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || break
    pause 0.05
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# The name of a server that a test of ours (named "velmora-...") left in
# JACK's table of servers and that no longer runs (a test killed before it
# could end its server), if any. JACK frees such a place only when a server
# registers under the same name, so the next server started under it takes the
# place back. Reads JACK's table as JACK 2 lays it out: a 24-byte header, then
# eight places of 264 bytes, each its server's process id and then its name as
# "jack-<uid>:<name>:".
stale_test_jack_server() {
  local table=/dev/shm/jack-shm-registry offset text pid
  [[ -r $table ]] || return 0
  while read -r offset text; do
    [[ $text =~ ^jack-[0-9]+:(velmora-[A-Za-z0-9_-]+):$ ]] || continue
    (( offset >= 28 && (offset - 28) % 264 == 0 )) || continue
    pid=$(od -A n -t d4 -j $(( offset - 4 )) -N 4 "$table" 2>/dev/null | tr -d ' ' || true)
    [[ -n $pid && ! -d /proc/$pid ]] || continue
    echo "${BASH_REMATCH[1]}"
    return 0
  done < <(strings -t d -n 8 "$table" 2>/dev/null || true)
}

# True once the program has JACK output ports.
has_output_ports() { jack_lsp 2>/dev/null | grep -q '^Velmora:out_1$'; }

# The id of the program's main window, found by its name (the splash window
# carries the program's class, but no name); empty while there is none, or
# while the window tree changes under xwininfo.
velmora_window() {
  local tree
  tree=$'\n'$(xwininfo -root -tree 2>/dev/null || true)
  [[ $tree =~ $'\n'\ *(0x[0-9a-f]+)\ \"Velmora\": ]] && echo "${BASH_REMATCH[1]}"
  return 0
}

# True once the window with id $1 is gone or no longer shown.
window_gone() { [[ $(xwininfo -id "$1" 2>/dev/null || true) != *IsViewable* ]]; }

# True while no splash window is up: none with the program's class, no name
# and the size "$1" (the splash picture's width and height, as png_size
# prints them).
splash_gone() { [[ $(xwininfo -root -children 2>/dev/null || true) != *"(has no name): (\"Velmora\" \"Velmora\")  ${1/ /x}+"* ]]; }

# Starts "$app" (output in $scratch/app-<run>.log) and waits until its window
# is shown (up to 30 s: a loaded machine may take ten to start the program),
# then until it has come to rest: sets app_pid, window (its id) and win_x,
# win_y, win_w, win_h, and app_start_ms (how long the window took to show,
# which wait_for_exit scales to). The caller defines fail. $1 names the run.
start_app() {
  local status=0 launched=${EPOCHREALTIME//[.,]/}
  window=
  LD_PRELOAD=${app_preload:-${LD_PRELOAD:-}} run_program > "$scratch/app-$1.log" 2>&1 &
  app_pid=$!
  window=$(x_window find Velmora "$app_pid" 30) || status=$?
  app_start_ms=$(( (${EPOCHREALTIME//[.,]/} - launched) / 1000 ))
  (( status != 3 )) || fail "run $1: the application ended before showing its window"
  [[ -n $window ]] || fail "run $1: no window named Velmora appeared"
  wait_until_settled
}

# record <take.wav> <seconds> [<heard-for>]
# Records what the program plays for <seconds> with $jack_record, in the
# background (its id in $recorder_pid, its lines in $scratch/recorder.log),
# saying when it has heard <heard-for> seconds of sound (see jack_record);
# returns once the recorder hears the program. The caller defines fail.
record() {
  local try
  # Emptied here, before the recorder starts: its shell may open (and so
  # empty) the log only after the wait below first reads it, and the last
  # take's lines must not pass for this one's.
  : > "$scratch/recorder.log"
  "$jack_record" Velmora "$1" "$2" ${3:-} > "$scratch/recorder.log" 2>&1 &
  recorder_pid=$!
  for ((try = 0; try < 400; ++try)); do
    grep -q '^recording' "$scratch/recorder.log" && return
    kill -0 "$recorder_pid" 2>/dev/null || fail "the recorder ended: $(cat "$scratch/recorder.log")"
    pause 0.05
  done
  fail "the recorder did not start within 20 s"
}

# Waits for the recorder to end; fails when it failed.
recorded() {
  wait "$recorder_pid" || fail "the recorder failed: $(cat "$scratch/recorder.log")"
  recorder_pid=
}

# How many whole seconds the take being recorded holds so far
# ($recorded_s), from the recorder's "recorded <n> s so far" lines: read
# without starting a process, as a take is polled many times a second.
read_recorded_s() {
  local line
  recorded_s=0
  while IFS= read -r line; do
    [[ $line == "recorded "*" s so far" ]] || continue
    line=${line#recorded }
    recorded_s=${line%% *}
  done < "$scratch/recorder.log"
}

# wait_in_take <seconds> <what> <command> [<argument> ...]
# While record records a take: runs the command (as poll_until) until it
# succeeds (status 0), up to a deadline of <seconds> of the take from now,
# counted by what the recorder got, not by the clock: a busy JACK server
# may run no cycle for seconds (ten have been seen), and the program plays
# nothing meanwhile. Once the take has run on that long without it, says
# "<what> within <seconds> s of recording" (status 1: what was waited for
# did not come). When the clock has run on $take_clock_cap seconds (30
# unless set) before the take got that far, says how little the server
# delivered (status 2: the take is cut short, which proves nothing either
# way).
wait_in_take() {
  local seconds=$1 what=$2 from cap
  shift 2
  read_recorded_s
  # The lines come at whole seconds: the take may hold up to one more than
  # the last said, so the deadline waits for one more.
  from=$recorded_s
  cap=$(( ${EPOCHREALTIME//[.,]/} + ${take_clock_cap:-30} * 1000000 ))
  until "$@"; do
    read_recorded_s
    if (( recorded_s > from + seconds )); then
      "$@" && return 0
      echo "   $what within $seconds s of recording"
      return 1
    fi
    if (( ${EPOCHREALTIME//[.,]/} >= cap )); then
      "$@" && return 0
      echo "   $what, and the JACK server delivered less than $(( recorded_s - from + 1 )) s of recording in ${take_clock_cap:-30} s: the take is cut short"
      return 2
    fi
    pause "${poll_pause:-0.05}"
  done
}

# How often the recorder has heard sound start ($heard) and end ($faded),
# the wall clock (microseconds) of each start (${heard_clocks[<n>]}, from
# 1), and the second of the take at which each sound had ended
# (${faded_at[<n>]}): read from its lines without starting a process, as the
# notes are polled for many times a second.
count_sounds() {
  local line clock
  heard=0 faded=0 heard_clocks=() faded_at=()
  while IFS= read -r line; do
    case $line in
      "heard at "*)
        clock=${line##*(clock }
        heard_clocks[++heard]=${clock%% us)}
        ;;
      "silent again at "*)
        line=${line#silent again at }
        faded_at[++faded]=${line%% s *}
        ;;
    esac
  done < "$scratch/recorder.log"
}
# Whether every sound the take being recorded has heard has faded, once it
# holds at least a second.
quiet_for_a_second() {
  read_recorded_s
  count_sounds
  (( recorded_s >= 1 && heard == faded ))
}

# After a take that failed or proved nothing, the notes it played may still
# sound, or sound only now: a stalled JACK server plays them once it runs
# again. wait_for_quiet records until the program has played a second or
# more with every sound it made faded (counted in recording, as wait_in_take
# counts), so that the next take hears only its own notes. One still
# sounding after 10 s of recording is a note left sounding: that fails.
wait_for_quiet() {
  local waited=0
  record "$scratch/quiet.wav" 60
  wait_in_take 10 "the program still sounded before the next take" quiet_for_a_second || waited=$?
  kill -TERM "$recorder_pid"
  recorded
  (( waited != 1 )) || fail "a note was left sounding after a take"
}

# judge_take <tries> <take> <audio_check arguments...>
# Runs the command <take> (unquoted: a function and its arguments), which
# records a take, then $audio_check on it; while audio_check finds the take
# inconclusive (status 3: the busy machine's lost cycles broke the held note
# everywhere, or fell where a note should have sounded), says so and records
# and judges again, up to <tries> takes. Leaves audio_check's lines in
# $verdict and returns its status; when every take was inconclusive,
# $verdict says the machine was too busy, with the last take's reason, and
# the status is 3. A take after one that was not passed (in this call or an
# earlier one) starts once the program is quiet (wait_for_quiet).
last_take_passed=true
judge_take() {
  local tries=$1 record_take=$2 n status
  shift 2
  for (( n = 1; n <= tries; n++ )); do
    $last_take_passed || wait_for_quiet
    $record_take
    status=0
    verdict=$("$audio_check" "$@") || status=$?
    if (( status == 0 )); then last_take_passed=true; else last_take_passed=false; fi
    (( status == 3 )) || return "$status"
    echo "   take $n of $tries inconclusive: ${verdict//$'\n'/; }"
  done
  verdict="the machine was too busy to judge the take: all $tries takes inconclusive; the last: ${verdict##*INCONCLUSIVE: }"
  return 3
}

# The world of a test that plays the program from MIDI sources of its own,
# after it has set scratch: a scratch home (the settings file's path in
# $settings), the skin of the staged resources $1, an X server of its own and
# the MIDI sources of the library $2 (use_midi_sources), none offered yet.
# The caller defines fail.
use_midi_test_world() {
  use_scratch_home "$scratch"
  settings=$XDG_CONFIG_HOME/Velmora/Velmora.1.0.1+128.settings
  link_skin "$1"
  unset DISPLAY
  ensure_display "$scratch"
  use_midi_sources "$2" "$scratch/midi"
}

# MIDI sources of the test's own (libtest_midi_sources.so; TestMidiSources.cpp
# says how they work). use_midi_sources <library> <folder>: every program
# start_app starts from now on finds the sources of the folder (made here) as
# its MIDI inputs.
use_midi_sources() {
  app_preload=$1
  export TEST_MIDI_SOURCES=$2
  mkdir -p "$2"
  : > "$2/.events"
}

# offer_midi_source / withdraw_midi_source <name>: the source comes / goes.
offer_midi_source() { : >> "$TEST_MIDI_SOURCES/$1"; }
withdraw_midi_source() { rm -f "$TEST_MIDI_SOURCES/$1"; }

# play_midi <name> <byte> ...: the source plays the bytes, given in hex
# ("90 3c 64"), all at once.
play_midi() {
  local source=$1
  shift
  printf "$(printf '\\x%s' "$@")" >> "$TEST_MIDI_SOURCES/$source"
}

# midi_source_seen <count> <open|close> <name>: true once the program has
# begun (open) or stopped (close) listening to the source at least <count>
# times.
midi_source_seen() { (( $(grep -cxF "$2 $3" "$TEST_MIDI_SOURCES/.events" || true) >= $1 )); }

# write_audio_setup <settings-file> <device set-up XML>: a settings file that
# holds only that "audioSetup".
write_audio_setup() {
  local setup=$2
  setup=${setup//&/\&amp;} setup=${setup//</\&lt;} setup=${setup//>/\&gt;} setup=${setup//\"/\&quot;}
  mkdir -p "$(dirname "$1")"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="audioSetup" val="%s"/>\n</PROPERTIES>\n' "$setup" > "$1"
}

# Waits for the program, just asked to quit, to end, and fails unless it
# ended with status 0 and without reporting a problem. $1 names the run.
# A quit may take 10 s; on a machine so loaded that the program took more
# than 3 s to show its window (app_start_ms, from start_app), three times
# that start, up to 60 s: a program that never ends fails either way. How
# long the quit took is printed, with how long the program's threads stood
# waiting for a core meanwhile (the machine's share of the time).
wait_for_exit() {
  local asked=${EPOCHREALTIME//[.,]/} limit_s=10 took_ms
  (( ${app_start_ms:-0} <= 3333 )) || limit_s=$(( app_start_ms * 3 / 1000 ))
  (( limit_s <= 60 )) || limit_s=60
  quit_waited_ns=0 quit_waited_from=
  poll_until "$limit_s" app_has_ended || true
  took_ms=$(( (${EPOCHREALTIME//[.,]/} - asked) / 1000 ))
  kill -0 "$app_pid" 2>/dev/null && fail "run $1: the application did not quit within $limit_s s (its threads waited $(( quit_waited_ns / 1000000 )) ms for a core meanwhile); its threads now:"$'\n'"$(app_threads)"
  echo "run $1: quit in $took_ms ms (its threads waited at least $(( quit_waited_ns / 1000000 )) ms for a core meanwhile; $limit_s s allowed)"
  status=0
  wait "$app_pid" || status=$?
  app_pid=
  [[ $status -eq 0 ]] || fail "run $1: exit code $status"
  if grep -Eq 'Leaked objects|JUCE Assertion|Segmentation|AddressSanitizer' "$scratch/app-$1.log"; then
    fail "run $1: the application reported a problem"
  fi
}

# True once the program $app_pid has ended. Until then keeps in
# quit_waited_ns how long its threads have stood waiting for a core in all
# (as the kernel's scheduler counts it) since the first look after
# quit_waited_from was emptied, read without starting a process: what a busy
# machine keeps from a program that quits.
app_has_ended() {
  local task ran waited sum=0
  for task in /proc/"$app_pid"/task/*/schedstat; do
    { read -r ran waited _ < "$task"; } 2>/dev/null && sum=$(( sum + waited ))
  done
  kill -0 "$app_pid" 2>/dev/null || return 0
  [[ -n ${quit_waited_from:-} ]] || quit_waited_from=$sum
  (( sum < quit_waited_from )) || quit_waited_ns=$(( sum - quit_waited_from ))
  return 1
}

# The threads of the program $app_pid as the kernel sees them, one line
# each: name, state (R running or waiting for a core, S or D asleep, T
# stopped) and the kernel function it sleeps in: where a quit that does not
# end waits.
app_threads() {
  local task name stat where
  for task in /proc/"$app_pid"/task/*; do
    name= stat= where=
    { read -r name < "$task/comm"; read -r stat < "$task/stat"; read -r where < "$task/wchan"; } 2>/dev/null || true
    [[ -n $stat ]] || continue
    stat=${stat##*) }
    echo "  $name: ${stat%% *} ${where:-}"
  done
}

# look_at_window [quiet]: one look at the window $window, with one process
# (xwininfo) and no other: sets window_at to its absolute x, y, width and
# height as geometry prints them ("x y w h ") and window_state to its map
# state (IsViewable, IsUnMapped, ...). False, both empty, while the window is
# gone (xwininfo says why on stderr unless "quiet" is given).
look_at_window() {
  local seen
  window_at= window_state=
  if [[ ${1:-} == quiet ]]; then
    seen=$(xwininfo -id "$window" 2>/dev/null) || return 1
  else
    seen=$(xwininfo -id "$window") || return 1
  fi
  [[ $seen =~ Absolute\ upper-left\ X:\ +(-?[0-9]+).*Absolute\ upper-left\ Y:\ +(-?[0-9]+).*Width:\ +([0-9]+).*Height:\ +([0-9]+).*Map\ State:\ +([A-Za-z]+) ]] \
    || return 1
  window_at="${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]} "
  window_state=${BASH_REMATCH[5]}
}

# The window's absolute x, y, width and height, on one line.
geometry() { look_at_window && echo "$window_at"; }

# Waits until the window is on the screen and has come to rest: viewable, with
# the same geometry on five reads in a row, 0.1 s apart. A window just shown,
# maximised or restored is still being placed and sized (by the program, its
# editor and a window manager, in several steps); a click sent then lands
# beside its button, and a size read then is none the window keeps. Sets
# win_x, win_y, win_w and win_h, and window_at and window_state as the last
# look saw them (see look_at_window). Fails after 20 s. The caller defines
# fail.
wait_until_settled() {
  local seen
  seen=$(x_window settle "$window" 20) || fail "the window did not come to rest within 20 s (last seen: $seen)"
  read -r win_x win_y win_w win_h <<< "$seen"
  window_at="$seen " window_state=IsViewable
}

# x_window <find|settle|manager> ...: one wait on the program's window (or on
# a window manager) in one process
# (XWindow.cpp says how), the tool CTest names in VELMORA_X_WINDOW.
x_window() { "${VELMORA_X_WINDOW:?the tests are run by CTest, which names x_window}" "$@"; }

# Clicks a title-bar button of the window (close, minimise or maximise) with
# $x_click, at the button's centre, once the window has come to rest: the
# buttons are 12 x 12 at y 13, from x 12 on, 20 pixels apart. With a second
# argument "move", only hovers over it.
press_title_button() {
  local x
  case $1 in close) x=18 ;; minimise) x=38 ;; maximise) x=58 ;; *) return 2 ;; esac
  wait_until_settled
  "$x_click" $(( win_x + x )) $(( win_y + 19 )) ${2:-}
}

# take_keys_at <x> <y> [move]
# A click at the point (or, with "move", the pointer only resting there) on
# what a user types into next, with $x_click, and a wait until the X server
# gives the keys to the window there. The program asks the server for them
# while it handles the click, in its own time, and a key the server takes
# before that goes to whichever window had them.
take_keys_at() {
  "$x_click" "$1" "$2" ${3:-}
  wait_until 10 "the window at $1,$2 never took the keys" "$x_click" "$1" "$2" has-keys
}

# True when the program "$app" is built with the class $1: a part of the
# editor that is linked into the program only once the editor uses it. Looks
# for the class's name as the compiler writes it into its type information
# and symbols: its length, then the name.
program_has() { LC_ALL=C grep -qa "${#1}$1" "$app"; }
