# Sourced first by the tests that drive the synth's editor in the real
# program: the step frame, the test environment, where the editor's controls
# are on the screen, and the project's shared shell helpers. The caller sets
# scratch, artefacts and x_shot before sourcing this (see app_test_steps.sh).
frame_dir=$(dirname "${BASH_SOURCE[0]}")
source "$frame_dir/app_test_steps.sh"
source "$frame_dir/app_test_env.sh"
source "$frame_dir/app_editor.sh"
source "$frame_dir/../../tools/common.sh"

# Ends the test as not run (CTest's skip code, 77) when the program holds no
# synth editor.
require_synth_editor() {
  program_has VelmoraAudioProcessorEditor && return 0
  echo "waiting for the synth editor: not run"
  exit 77
}
