// Compiled only to make the precompiled JUCE headers (cmake/VelmoraTarget.cmake).
