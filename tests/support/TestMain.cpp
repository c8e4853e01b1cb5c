#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "support/TestSandbox.h"
#include "support/XDisplayAtoms.h"

/** Every test executable starts here: the folders the program writes to are
    moved into a fresh scratch folder before anything reads them, and the JUCE
    message manager is set up on the main thread, which becomes the message
    thread for the tests. No display is needed; with one (Xvfb), tests may
    put real windows on it. */
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    testsupport::TestSandbox sandbox;
    testsupport::XDisplayAtoms atoms;
    juce::ScopedJuceInitialiser_GUI juce;

    return RUN_ALL_TESTS();
}
