// The framework's X window system is declared only with its X headers, whose
// macros would clash with the test framework's names: kept apart here.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "FrameworkPaints.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace editortest
{
int paintsAwaitingCompletion (void* nativeWindow)
{
    return juce::XWindowSystem::getInstance()->getNumPaintsPendingForWindow ((::Window) nativeWindow);
}

void syncFrameworkRequests()
{
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xSync (juce::XWindowSystem::getInstance()->getDisplay(), False);
}
} // namespace editortest
