#pragma once

/** The keys of the user settings file: the whole set, compared case-sensitively.
    Nothing else is read from or written to the file. A key a program reads
    may be missing: files written before it existed stay good. */
namespace standalone::settingskeys
{
/** Device manager state, root "DEVICESETUP", one line, no XML header;
    empty when no set-up was chosen explicitly. Written at shut-down. */
inline constexpr const char* audioSetup = "audioSetup";

/** "1"/"0"; absent means muted. Written at shut-down. */
inline constexpr const char* shouldMuteInput = "shouldMuteInput";

/** The processor state as `juce::MemoryBlock::toBase64Encoding` text.
    Written by the close button and by every quit request. */
inline constexpr const char* filterState = "filterState";

/** The main window's top-left corner in desktop coordinates; a missing key
    reads as `noSavedPosition`. Written when the window is deleted. */
inline constexpr const char* windowX = "windowX";
inline constexpr const char* windowY = "windowY";

inline constexpr int noSavedPosition = -100;

/** The bounds the maximise button gives the main window back, as
    "x y width height" in desktop coordinates; there only while the window
    was maximised when it was deleted, so that it starts maximised again.
    Written (or removed) when the window is deleted. */
inline constexpr const char* windowBoundsBeforeMaximise = "windowBoundsBeforeMaximise";
}
