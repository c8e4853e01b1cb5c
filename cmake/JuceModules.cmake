# The one target that compiles JUCE. Every other target links `juce_modules`
# and never a juce:: module target: the modules are INTERFACE libraries whose
# sources would otherwise be compiled again into each consumer.

add_library(juce_modules STATIC)

set(juce_used
  juce::juce_core
  juce::juce_events
  juce::juce_data_structures
  juce::juce_graphics
  juce::juce_gui_basics
  juce::juce_gui_extra
  juce::juce_audio_basics
  juce::juce_audio_devices
  juce::juce_audio_processors
  juce::juce_audio_utils)
# A fuzz build folder builds the fuzz targets and what they run (the
# processor, the preset store, the toolkit's layout and factory, the settings
# file), none of which opens a device, reads or writes an audio file or shows
# the framework's keyboard: its framework stops at the audio processors and
# what they depend on. The modules it has are compiled as in every other
# folder (none of them changes with the others' presence).
if(VELMORA_BUILD_FUZZERS)
  list(REMOVE_ITEM juce_used juce::juce_audio_devices juce::juce_audio_utils)
endif()

target_link_libraries(juce_modules
  PRIVATE
    ${juce_used}
    # Debian builds JUCE against the system libpng/libjpeg; only targets made
    # by juce_add_* get them on their own.
    juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
# Not JUCE's recommended configuration flags: they put -g -O0 after a Debug
# build's own flags, which silently turned the sanitizer builds' -O1 -g1
# (tools/run-sanitizers) into full debug information without optimisation,
# slower to build and to run. The build type's flags
# are CMake's own, which those flags only repeated otherwise.

# One JUCE configuration for every translation unit: these must never differ
# between targets, so they live here and nowhere else.
target_compile_definitions(juce_modules
  PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_JACK=1
    JUCE_JACK_CLIENT_NAME="Velmora"
    JUCE_ALSA=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    # A Debug build sends every failed jassert through juce::Logger, where the
    # test programs turn it into a test failure (tests/support/TestMain.cpp).
    $<$<CONFIG:Debug>:JUCE_LOG_ASSERTIONS=1>
  INTERFACE
    $<TARGET_PROPERTY:juce_modules,COMPILE_DEFINITIONS>)

target_include_directories(juce_modules SYSTEM INTERFACE
  $<TARGET_PROPERTY:juce_modules,INCLUDE_DIRECTORIES>)

# Under UndefinedBehaviorSanitizer a report in the framework's own code can be
# suppressed (tools/sanitizers/ubsan.supp, each entry with its reason) only
# where that check may recover: a check built not to recover ends the program
# even when its report is suppressed. Recovering changes nothing else: the
# sanitizer pass still stops at the first report it does not suppress
# (UBSAN_OPTIONS=halt_on_error=1). The project's own code keeps every check
# unrecoverable.
if(VELMORA_SANITIZE STREQUAL "address" OR VELMORA_BUILD_FUZZERS)
  target_compile_options(juce_modules PRIVATE -fsanitize-recover=pointer-overflow)
endif()

# A sanitizer build's failed framework assertions look for a debugger once per
# program, not once per failure (cmake/JuceAssertionBreak.h says why); each is
# still logged and fails its test as before.
if(VELMORA_SANITIZE)
  target_compile_options(juce_modules PRIVATE "SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/JuceAssertionBreak.h")
endif()
