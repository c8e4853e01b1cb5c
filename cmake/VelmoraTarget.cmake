# Compiler settings for the project's own code (never for JUCE's sources).
add_library(velmora_warnings INTERFACE)
target_compile_options(velmora_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  -Wno-missing-field-initializers)
if(VELMORA_WERROR)
  target_compile_options(velmora_warnings INTERFACE -Werror)
endif()

# Unity builds. Most of the time a file of ours takes to compile goes to what
# every file repeats: the framework's headers read (or their precompiled form
# loaded) and their inline code compiled again; the file's own code is a
# small part. Compiled in batches, each batch as one file, a target pays that
# once per batch: a fifth of the compile time. A file's names at namespace
# scope (an anonymous namespace's too) then share a scope with the other files
# of its batch, so they must not clash. -DVELMORA_UNITY=OFF compiles each file
# on its own, which also shows a file that only compiles because another file
# of its batch included what it uses.
option(VELMORA_UNITY "Compile each target's files in batches (unity build)" ON)
set(VELMORA_UNITY_BATCH_SIZE 16 CACHE STRING "Files per batch of a unity build (0: a target's files in one batch)")
set(CMAKE_UNITY_BUILD ${VELMORA_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${VELMORA_UNITY_BATCH_SIZE})
if(VELMORA_UNITY)
  # GCC takes the files a batch includes for headers, and warns of a fixture
  # in an anonymous namespace that a test derives from as it would in a header.
  target_compile_options(velmora_warnings INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endif()

# Precompiled JUCE headers. Nearly every file of ours includes a JUCE module
# header, and parsing those (some 190 000 lines) costs more than compiling the
# file itself: one build of them per build folder serves the libraries that
# use much of the framework (tests/ keeps a second one that adds the test
# framework). The two cannot be one: the test files are compiled at another
# optimisation level (tests/CMakeLists.txt), and GCC refuses precompiled
# headers made at -O1 in a file compiled at -O0 (the sanitizer builds); made
# at -O2, it takes them in a file compiled at -O1, but whether that file then
# keeps its own level is unchecked.
# -DVELMORA_PCH=OFF builds without them, which shows a file that does not
# include what it uses.
option(VELMORA_PCH "Precompile the JUCE headers once for the project's code" ON)
if(VELMORA_PCH)
  add_library(velmora_juce_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/Precompiled.cpp)
  target_link_libraries(velmora_juce_pch PRIVATE juce_modules velmora_warnings)
  target_precompile_headers(velmora_juce_pch PRIVATE <juce_audio_utils/juce_audio_utils.h>)
endif()

# velmora_reuse_pch(<target> <target holding the precompiled headers>)
# The target's files start from the other target's precompiled headers; both
# must be compiled with the same options (GCC rejects the headers otherwise,
# which -Werror turns into an error).
function(velmora_reuse_pch target from)
  if(VELMORA_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()

# velmora_library(<name> SOURCES ... [LINKS ...] [NO_PCH])
# A static library of the project's own code, with src/ as its include root.
# NO_PCH: for code that includes little of the framework and would pay more
# for loading them (some 10 s of CPU a file, half of it the kernel mapping in
# 310 MB) than for reading its own headers, or that must include them its own
# way.
function(velmora_library name)
  cmake_parse_arguments(ARG "NO_PCH" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC juce_modules ${ARG_LINKS} PRIVATE velmora_warnings)
  if(NOT ARG_NO_PCH)
    velmora_reuse_pch(${name} velmora_juce_pch)
  endif()
endfunction()
