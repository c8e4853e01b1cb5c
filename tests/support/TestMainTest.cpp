#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>
#include <juce_core/juce_core.h>

#include <thread>

// The test programs' main turns a failed jassert into a test failure in the
// Debug builds the sanitizer pass makes; jassert is compiled out elsewhere.

TEST (TestMain, AFailedJassertFailsTheRunningTestFromAnyThread)
{
#if JUCE_DEBUG
    const auto assertFromAnotherThread = [] { std::thread ([] { jassertfalse; }).join(); };
    EXPECT_NONFATAL_FAILURE (jassertfalse, "JUCE Assertion failure");
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS (assertFromAnotherThread(), "JUCE Assertion failure");
#else
    GTEST_SKIP() << "jassert is compiled out of this build";
#endif
}

// The framework's own code (built apart from the project's) asserts the same
// way: an element named as XML does not allow fails the test.
TEST (TestMain, AFailedJassertInTheFrameworkFailsTheRunningTest)
{
#if JUCE_DEBUG
    EXPECT_NONFATAL_FAILURE (juce::XmlElement ("1st"), "juce_XmlElement.cpp");
#else
    GTEST_SKIP() << "jassert is compiled out of this build";
#endif
}

TEST (TestMain, TheStoredFormatsIndexNamedPropertiesAreAccepted)
{
    // A range tree's stored property name, which JUCE asserts on in Debug.
    juce::XmlElement element ("ParamMidiMinsTree");
    element.setAttribute ("0", 1.0);
    EXPECT_EQ (element.getDoubleAttribute ("0"), 1.0);
}
