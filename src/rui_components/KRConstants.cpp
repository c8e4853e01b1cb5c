/*
 * Defines the picture-path constants. Both placeholders are the same text, so one substitution
 * picks either the "100" or the "200" folder.
 */
#include "rui_components/KRConstants.h"

namespace rui_components
{
const juce::String KRConstants::ASSETS_1X_FOLDER_PLACEHOLDER { "_x_" };
const juce::String KRConstants::ASSETS_1X_FOLDER_VALUE { "100" };
const juce::String KRConstants::ASSETS_2X_FOLDER_PLACEHOLDER { "_x_" };
const juce::String KRConstants::ASSETS_2X_FOLDER_VALUE { "200" };

int KRConstants::ziBrowserRadioGrpID = 400;
}
