#include "EditorTestSupport.h"

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // The framework's message thread and desktop, without any window: the components under test
    // are never put on a screen, so no display is needed.
    const juce::ScopedJuceInitialiser_GUI framework;

    const auto result = RUN_ALL_TESTS();

    // Objects that the framework deletes from a timer (such as an editor's splash screen
    // placeholder) go before the framework shuts down.
    EditorTestSupport::runMessageLoopFor (20);

    return result;
}
