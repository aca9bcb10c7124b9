/*
 * Checks the processor's multiplier table against a literal list of 26 factor and text pairs, from
 * 1/64 up to 128, with entry 7 as the factor 1. Factors are compared with exact equality, so each
 * literal must be the very double the table holds. Other tests check the state of a newly built
 * processor (both indices at 7, pulse rate setting 1, host neither playing nor looping) and that
 * the factors strictly ascend. They also check that initialiseMultipliers rebuilds the same table
 * and resets the current index.
 */
#include "TikkoAudioProcessor.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    struct ExpectedEntry
    {
        double factor;
        const char* text;
    };

    // Entry 5 is the double nearest to one third, written out in full.
    const ExpectedEntry expectedTable[] {
        { 0.015625, "1/64" }, { 0.03125, "1/32" }, { 0.0625, "1/16" }, { 0.125, "1/8" }, { 0.25, "1/4" },
        { 0.333333333333333314829616256247390992939472198486328125, "1/3" },
        { 0.5, "1/2" }, { 1.0, "1" }, { 2.0, "2" }, { 3.0, "3" }, { 4.0, "4" }, { 5.0, "5" }, { 6.0, "6" },
        { 7.0, "7" }, { 8.0, "8" }, { 9.0, "9" }, { 10.0, "10" }, { 11.0, "11" }, { 12.0, "12" },
        { 13.0, "13" }, { 14.0, "14" }, { 15.0, "15" }, { 16.0, "16" }, { 32.0, "32" }, { 64.0, "64" },
        { 128.0, "128" },
    };

    void expectTheTable (const TikkoAudioProcessor& processor)
    {
        // ASSERT stops the test on a size mismatch before the loop reads entries that might not
        // exist.
        ASSERT_EQ (processor.multipliers.size(), std::size (expectedTable));

        for (size_t i = 0; i < std::size (expectedTable); ++i)
        {
            // Tags any failure inside the loop with the entry number, since all 26 checks share
            // the same lines.
            SCOPED_TRACE ("entry " + std::to_string (i));
            EXPECT_EQ (processor.multipliers[i].factor, expectedTable[i].factor);
            EXPECT_EQ (processor.multipliers[i].text, expectedTable[i].text);
        }
    }

    TEST (MultiplierTable, NewProcessorHoldsTheTwentySixEntriesWithEntry7Current)
    {
        TikkoAudioProcessor processor;
        expectTheTable (processor);

        EXPECT_EQ (processor.defaultMultiplierIndex, 7u);
        EXPECT_EQ (processor.multiplierIndex.load(), 7u);
        EXPECT_EQ (processor.pulseRateSetting.load(), 1u);
        EXPECT_FALSE (processor.hostPlaying.load());
        EXPECT_FALSE (processor.hostLooping.load());
    }

    TEST (MultiplierTable, OneThirdIsTheDoubleThatDivisionGives)
    {
        TikkoAudioProcessor processor;
        ASSERT_EQ (processor.multipliers.size(), 26u);

        const auto third = 1.0 / 3.0;
        EXPECT_EQ (processor.multipliers[5].factor, third);
        EXPECT_EQ (processor.multipliers[5].text, "1/3");
    }

    TEST (MultiplierTable, FactorsAscendAndOnlyEntry7IsOne)
    {
        TikkoAudioProcessor processor;
        ASSERT_EQ (processor.multipliers.size(), 26u);

        for (size_t i = 0; i < processor.multipliers.size(); ++i)
        {
            SCOPED_TRACE ("entry " + std::to_string (i));
            // Compares two booleans, so entry 7 must equal 1.0 and every other entry must not;
            // together with the ascending check, no factor repeats.
            EXPECT_EQ (processor.multipliers[i].factor == 1.0, i == 7);

            if (i > 0)
            {
                EXPECT_LT (processor.multipliers[i - 1].factor, processor.multipliers[i].factor);
            }
        }
    }

    TEST (MultiplierTable, RebuildingGivesTheSameTableAndResetsBothIndices)
    {
        TikkoAudioProcessor processor;
        // Moved away from 7 first so the reset back to 7 is visible.
        processor.multiplierIndex = 3;

        // Called twice so that a rebuild which appended to the table instead of replacing it would
        // fail the size assertion in expectTheTable.
        processor.initialiseMultipliers();
        processor.initialiseMultipliers();

        expectTheTable (processor);
        EXPECT_EQ (processor.defaultMultiplierIndex, 7u);
        EXPECT_EQ (processor.multiplierIndex.load(), 7u);
    }
}
