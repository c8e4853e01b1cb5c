#pragma once

#include <juce_core/juce_core.h>

namespace rui_components
{
/** Picture-path constants of the skin toolkit. A button's picture path holds
    a placeholder for its resolution folder: "100" for the 1x set, "200" for
    the 2x set. */
struct KRConstants
{
    static const juce::String ASSETS_1X_FOLDER_PLACEHOLDER;
    static const juce::String ASSETS_1X_FOLDER_VALUE;
    static const juce::String ASSETS_2X_FOLDER_PLACEHOLDER;
    static const juce::String ASSETS_2X_FOLDER_VALUE;

    /** The radio group id the next preset browser page gives its left
        panel's buttons; each page takes it and counts it up by one, so
        two pages never share a group. Message thread only. */
    static int ziBrowserRadioGrpID;
};
}
