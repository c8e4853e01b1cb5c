#include "standalone_plugin/KRStandaloneFilterApp.h"

START_JUCE_APPLICATION (KRStandaloneFilterApp)
