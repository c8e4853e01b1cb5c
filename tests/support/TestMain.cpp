#include <cstdlib>
#include <iostream>

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "support/TestSandbox.h"
#include "support/XDisplayAtoms.h"

namespace
{
/** JUCE assertions the project trips on purpose, each with its reason; they
    neither fail a test nor print.
    - juce_XmlElement.cpp:66 and :72, "not a valid XML name": the stored
      plug-in state and preset files name the range trees' properties by
      parameter index ("0", "1", ...), which XML would not allow as attribute
      names; JUCE writes and reads them all the same, and files already saved
      depend on them. */
bool isAcceptedAssertion (const juce::String& message)
{
    return message.endsWith ("juce_XmlElement.cpp:66") || message.endsWith ("juce_XmlElement.cpp:72");
}

/** A Debug build logs every failed jassert through juce::Logger (it is built
    with JUCE_LOG_ASSERTIONS). This logger makes such an assertion fail the
    test that was running, whichever thread tripped it, or the whole program
    when no test runs (JUCE's leak detector asserts at exit). Other lines are
    printed as JUCE would print them. */
class AssertionsFailTests final : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        const auto isAssertion = message.startsWith ("JUCE Assertion failure");
        if (isAssertion && isAcceptedAssertion (message))
            return;

        std::cerr << message << std::endl;

        if (! isAssertion)
            return;

        if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
            ADD_FAILURE() << message;
        else
            std::_Exit (EXIT_FAILURE);
    }
};
} // namespace

/** Every test executable starts here: the folders the program writes to are
    moved into a fresh scratch folder before anything reads them, and the JUCE
    message manager is set up on the main thread, which becomes the message
    thread for the tests. No display is needed; with one (Xvfb), tests may
    put real windows on it. */
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Never destroyed: JUCE's leak detector reports after main has returned.
    juce::Logger::setCurrentLogger (new AssertionsFailTests());

    testsupport::TestSandbox sandbox;
    testsupport::XDisplayAtoms atoms;
    juce::ScopedJuceInitialiser_GUI juce;

    return RUN_ALL_TESTS();
}
