#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The browser's and the header strip's pictures, all files below the
    resources folder. A missing or unreadable file gives an empty picture:
    the control still works, it just shows nothing there. Message thread. */
namespace browserpictures
{
/** The folder of the browser's own pictures, below the resources folder. */
inline const juce::String folder { "Images/PresetBrowser/" };

/** The picture at `relativePath` below the resources folder, through the
    framework's image cache (table cells ask for the same few pictures again
    and again), decoded when first drawn: the browser is hidden at the start
    and a mouse-over or pressed look may never show. */
juce::Image load (const juce::String& relativePath);

/** Gives `button` three pictures (normal, mouse over, pressed) the way every
    picture button of the browser is set up: not resized to the picture,
    pictures rescaled with the button, proportions kept unless
    `keepProportions` is false, full opacity and no overlay colour in every
    state, the whole bounds clickable. */
void setPictures (juce::ImageButton& button, const juce::Image& normal, const juce::Image& over,
                  const juce::Image& down, bool keepProportions = true);

/** The same, reading the three pictures by their paths. */
void setPictures (juce::ImageButton& button, const juce::String& normalPath, const juce::String& overPath,
                  const juce::String& downPath, bool keepProportions = true);
}
