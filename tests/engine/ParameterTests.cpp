/*
 * Exercises the processor's single multiplier parameter through the index-based calls. It covers
 * which table entry a normalised value selects, the value reported for each entry, the name, text
 * and step queries, the notification listeners get, and that separate processors keep separate
 * settings. The expected values match a mapping where a value v selects entry v × 26 truncated
 * toward zero. Any result outside 0 to 25, any non-finite value and any parameter index other than
 * 0 leave the current entry as it was. In the other direction, getParameter reports the current
 * entry divided by 26.
 */
#include "TikkoAudioProcessor.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

// The processor's single parameter goes through the framework's index-based parameter calls,
// which the framework keeps as deprecated.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
    // Differs from the default 7 and from the 0, 13 and 25 that the selecting cases expect, so a
    // case that leaves the index alone can be told apart from one that selects.
    constexpr juce::uint32 startIndex = 11;

    // One table-driven case: name becomes the test name suffix, parameterIndex and value go to
    // setParameter, and expectedIndex is the entry that should be current afterwards.
    struct ParameterChange
    {
        const char* name;
        int parameterIndex;
        float value;
        juce::uint32 expectedIndex;
    };

    class ParameterChanges : public testing::TestWithParam<ParameterChange>
    {
    };

    TEST_P (ParameterChanges, SelectAnEntryOrLeaveTheIndex)
    {
        const auto& change = GetParam();

        TikkoAudioProcessor processor;
        // Each case starts from a new processor at startIndex, so no case depends on another's
        // outcome.
        processor.multiplierIndex = startIndex;
        processor.setParameter (change.parameterIndex, change.value);

        EXPECT_EQ (processor.multiplierIndex.load(), change.expectedIndex);
    }

    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<float>::infinity();

    // Worked examples: 0.5 × 26 = 13 and 0.999 × 26 ≈ 25.97 truncate to 13 and 25; -0.02 × 26 =
    // -0.52 truncates to 0. But -0.05 × 26 = -1.3 truncates to -1, and 1.0 gives 26, both out of
    // range. The lambda turns each name into the test name, so names must stay unique and made
    // only of letters, digits or underscores.
    INSTANTIATE_TEST_SUITE_P (Multiplier,
                              ParameterChanges,
                              testing::Values (
                                  ParameterChange { "Zero", 0, 0.0f, 0 },
                                  ParameterChange { "Half", 0, 0.5f, 13 },
                                  ParameterChange { "JustBelowOne", 0, 0.999f, 25 },
                                  ParameterChange { "OneSelectsNothing", 0, 1.0f, startIndex },
                                  ParameterChange { "SlightlyNegativeTruncatesToZero", 0, -0.02f, 0 },
                                  ParameterChange { "NegativeBeyondOneStep", 0, -0.05f, startIndex },
                                  ParameterChange { "AboveOne", 0, 1.5f, startIndex },
                                  ParameterChange { "NaN", 0, nan, startIndex },
                                  ParameterChange { "PlusInfinity", 0, infinity, startIndex },
                                  ParameterChange { "MinusInfinity", 0, -infinity, startIndex },
                                  ParameterChange { "HugeValue", 0, 1.0e30f, startIndex },
                                  ParameterChange { "OtherParameter", 1, 0.5f, startIndex },
                                  ParameterChange { "NegativeParameter", -1, 0.0f, startIndex },
                                  ParameterChange { "FarParameter", 1000, 0.999f, startIndex }),
                              [] (const auto& testInfo) { return std::string (testInfo.param.name); });

    TEST (MultiplierParameter, EveryIndexValueSelectsItsIndexAgain)
    {
        TikkoAudioProcessor processor;

        for (juce::uint32 index = 0; index < 26; ++index)
        {
            processor.multiplierIndex = index;
            const auto value = processor.getParameter (0);
            // Holds for every entry, since the largest value is 25/26.
            EXPECT_LT (value, 1.0f);

            // Moving the index 13 places away first, 3 to 16 for example, means the set must
            // actually change it back rather than pass by leaving it alone.
            processor.multiplierIndex = (index + 13) % 26;
            processor.setParameter (0, value);
            EXPECT_EQ (processor.multiplierIndex.load(), index) << "value " << value;
        }
    }

    TEST (MultiplierParameter, ValuesOfNotableIndices)
    {
        TikkoAudioProcessor processor;

        // 0.269230783f is the float for entry 7 of 26, matching the 7.0f / 26.0f checked below.
        EXPECT_EQ (processor.getParameter (0), 0.269230783f);
        EXPECT_EQ (processor.getParameterDefaultValue (0), 0.269230783f);
        EXPECT_EQ (processor.getParameterDefaultValue (0), 7.0f / 26.0f);

        // 13/26 is exactly 0.5, and 25/26 gives 0.961538434f.
        const std::vector<std::pair<juce::uint32, float>> values { { 0, 0.0f }, { 13, 0.5f }, { 25, 0.961538434f } };

        for (const auto& [index, value] : values)
        {
            processor.multiplierIndex = index;
            EXPECT_EQ (processor.getParameter (0), value) << index;

            // The default doesn't follow the current entry.
            EXPECT_EQ (processor.getParameterDefaultValue (0), 0.269230783f);
        }
    }

    TEST (MultiplierParameter, QueriesAnswerForTheMultiplierWhateverTheIndex)
    {
        TikkoAudioProcessor processor;

        // Indices 1, -1 and 99 answer the same as 0, even though setParameter ignores every index
        // but 0.
        for (const auto index : { 0, 1, -1, 99 })
        {
            SCOPED_TRACE (index);
            EXPECT_EQ (processor.getParameterText (index), "1");
            EXPECT_EQ (processor.getParameterName (index), "Multiplier");
            EXPECT_EQ (processor.getParameterNumSteps (index), 26);
            EXPECT_EQ (processor.getParameter (index), 0.269230783f);
        }

        // 0.999 selects entry 25, whose text is 128.
        processor.setParameter (0, 0.999f);

        for (const auto index : { 0, 3 })
            EXPECT_EQ (processor.getParameterText (index), "128") << index;

        // 5/26 is what getParameter reports for entry 5, so setting it selects one third again.
        processor.setParameter (0, 5.0f / 26.0f);
        EXPECT_EQ (processor.getParameterText (0), "1/3");
    }

    //==============================================================================
    class RecordingListener final : public juce::AudioProcessorListener
    {
    public:
        // Records each parameter notification as index and value, in arrival order.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override
        {
            changes.emplace_back (parameterIndex, newValue);
        }

        // Other processor notifications are ignored, so only parameter changes are recorded.
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        std::vector<std::pair<int, float>> changes;
    };

    TEST (MultiplierParameter, HostIsToldTheValueEvenWhenItSelectsNothing)
    {
        TikkoAudioProcessor processor;
        RecordingListener listener;
        processor.addListener (&listener);

        // 1.0 selects no entry, so the index stays at the default 7, yet the listener still
        // receives the 1.0 that was passed.
        processor.setParameterNotifyingHost (0, 1.0f);
        EXPECT_EQ (processor.multiplierIndex.load(), 7u);

        processor.setParameterNotifyingHost (0, 0.5f);
        EXPECT_EQ (processor.multiplierIndex.load(), 13u);

        // Removed before the end of scope because the listener, declared later, is destroyed
        // before the processor.
        processor.removeListener (&listener);

        const std::vector<std::pair<int, float>> expected { { 0, 1.0f }, { 0, 0.5f } };
        EXPECT_EQ (listener.changes, expected);
    }

    TEST (MultiplierParameter, InstancesDoNotShareTheParameter)
    {
        TikkoAudioProcessor first, second;
        // Only first changes; second must keep the default entry and its text.
        first.setParameter (0, 0.0f);

        EXPECT_EQ (first.multiplierIndex.load(), 0u);
        EXPECT_EQ (second.multiplierIndex.load(), 7u);
        EXPECT_EQ (second.getParameterText (0), "1");
    }
}

// Ends the deprecation-warning suppression opened above the namespace.
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
