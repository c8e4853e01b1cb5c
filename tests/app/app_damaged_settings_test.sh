#!/usr/bin/env bash
# The program started with a settings file that holds one damaged value and
# nothing else, one value of the file after the other:
#   - its window shows;
#   - when the damage is in the saved sound, the terminal says in one line
#     that it could not restore it, and otherwise says nothing of it;
#   - the file stays byte for byte as it was while the program runs;
#   - a quit request saves, and the sound saved then is the default preset.
# Without a sound device (a JACK server name nobody serves). On an X server of
# its own; every process started here is ended by its id.
set -euo pipefail

usage="usage: app_damaged_settings_test.sh <Velmora> <app_state> <staged-resources>"
app=${1:?$usage}
app_state=${2:?$usage}
resources=${3:?$usage}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-damaged-settings-XXXXXX")
xvfb_pid=
app_pid=

source "$(dirname "${BASH_SOURCE[0]}")/app_test_env.sh"
trap end_started EXIT

fail() {
  echo "FAIL ($case_name): $*"
  show_logs
  exit 1
}

use_scratch_home "$scratch"
settings=$XDG_CONFIG_HOME/Velmora/Velmora.1.0.1+128.settings
mkdir -p "$(dirname "$settings")"
link_skin "$resources"
export JACK_DEFAULT_SERVER=velmora-damaged-settings-no-server-$$

unset DISPLAY
ensure_display "$scratch"

# name | key | value as it stands in the file (XML-escaped) | what the terminal says about the sound
# | "element" when the value is an XML document kept as the value's element
cases=(
  "negative byte count|filterState|-18238.VMjLgTyQ|could not restore"
  "device set-up not XML|audioSetup|not &lt; xml|"
  "muting no number|shouldMuteInput|loud|"
  "window left edge no number|windowX|left|"
  "window top edge far off|windowY|99999999999999999999|"
  # Read as one line of XML at the start.
  "device set-up mixing text and elements|audioSetup|<DEVICESETUP>text<A><B/></A></DEVICESETUP>||element"
  # A set-up that cannot be opened is kept as it was read and written back at the quit.
  "gone device mixing text and elements|audioSetup|&lt;DEVICESETUP deviceType=&quot;JACK&quot; audioOutputDeviceName=&quot;gone&quot;&gt;text&lt;A&gt;&lt;B/&gt;&lt;/A&gt;&lt;/DEVICESETUP&gt;|"
)

run=0
for entry in "${cases[@]}"; do
  IFS='|' read -r case_name key value said form <<< "$entry"
  run=$(( run + 1 ))
  if [[ $form == element ]]; then
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="%s">%s</VALUE>\n</PROPERTIES>\n' \
      "$key" "$value" > "$settings"
  else
    printf '<?xml version="1.0" encoding="UTF-8"?>\n\n<PROPERTIES>\n  <VALUE name="%s" val="%s"/>\n</PROPERTIES>\n' \
      "$key" "$value" > "$settings"
  fi
  cp "$settings" "$scratch/written"

  start_app "$run"
  if [[ -n $said ]]; then
    grep -q "$said" "$scratch/app-$run.log" || fail "the terminal does not say that the saved sound was not restored"
    [[ $(grep -c "$said" "$scratch/app-$run.log") -eq 1 ]] || fail "more than one line about the saved sound"
  else
    grep -q "could not restore" "$scratch/app-$run.log" && fail "the terminal speaks of a sound that was not damaged"
  fi
  cmp -s "$settings" "$scratch/written" || fail "the settings file changed while the program ran"

  kill -TERM "$app_pid"
  wait_for_exit "$run"

  preset=$("$app_state" "$settings" | sed -n 's/.*<PresetInfo [^>]*presetName="\([^"]*\)".*/\1/p')
  [[ $preset == "HN - Quillon" ]] || fail "the sound saved at the quit is \"$preset\", not the default preset"
  echo "$case_name: window shown, file kept while running, default preset saved at the quit"
done
