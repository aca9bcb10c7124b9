/*
 * Checks the processor's clock and reset outputs in TransportRig against exact sample counts.
 * Rendered signals are split into periods with completePeriods and into runs of one level with
 * runLength, then compared with tables of expected period starts, halves and reset-pulse lengths.
 * Parameterised suites cover pulse-rate settings against block patterns, time-signature
 * denominators, jumps back, missing play-head fields, setting changes mid-period, idle blocks and
 * extreme timelines. Other tests check 48 kHz rounding against an independent model, pre-roll,
 * tempo zero, empty blocks and channel use. Many tests run two rigs with the same history and
 * require identical output, showing that an interruption left the clock state untouched.
 */
#include "SignalAnalysis.h"
#include "TransportRig.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <tuple>

using SignalAnalysis::completePeriods;
using SignalAnalysis::runLength;

namespace
{
    // Single sizes from 1 to 4096 plus one mixed list, so a result that depends on where blocks
    // begin shows as a mismatch between patterns.
    const std::vector<std::vector<int>> blockPatterns { { 1 }, { 7 }, { 64 }, { 512 }, { 4096 }, { 1, 7, 64, 512, 4096 } };
    const std::vector<int> mixedBlocks { 1, 7, 64, 512, 4096 };

    // 20 ms at 44,100 Hz: 0.02 × 44,100 = 882 samples.
    constexpr size_t resetPulseAt44100 = 882;

    // { 1, 7 } gives "blocks_1_7", used in test names and traces; only letters, digits and
    // underscores appear, as test names require.
    std::string describe (const std::vector<int>& blockSizes)
    {
        std::string text;

        for (auto size : blockSizes)
            text += "_" + std::to_string (size);

        return "blocks" + text;
    }

    /** The level of every sample from `from` on, for a signal that should be +1.0 for
        `highCount` samples and -1.0 after. */
    void expectPulse (const std::vector<float>& signal, size_t from, size_t highCount)
    {
        // Asserted first so the indexing below stays inside the signal; at least one sample must
        // follow the high run.
        ASSERT_LT (from + highCount, signal.size());
        EXPECT_EQ (signal[from], 1.0f);
        EXPECT_EQ (runLength (signal, from), highCount);
        EXPECT_EQ (signal[from + highCount], -1.0f);
        // The low run must reach the end of the signal, so no second pulse starts.
        EXPECT_EQ (runLength (signal, from + highCount), signal.size() - from - highCount);
    }

    //==============================================================================
    struct WorkedFigure
    {
        juce::uint32 pulseRateSetting;
        // Samples per full period; high takes the odd sample when it is odd, as 11,025 splits into
        // 5,513 and 5,512.
        size_t periodLength;
        size_t high;
        size_t low;
        // periodsInBar × periodLength gives barLength: 64 × 1,379 = 88,256, which is 56 samples
        // past the true bar of 88,200.
        size_t periodsInBar;
        size_t barLength;
    };

    // 120 bpm in 4/4 at 44,100 Hz: a bar is 88,200 samples. Only setting 1 divides it evenly;
    // the others round their periods up to whole samples and fall behind the bar.
    const WorkedFigure workedFigures[] {
        { 1, 11025, 5513, 5512, 8, 88200 },
        { 8, 1379, 690, 689, 64, 88256 },
        { 24, 460, 230, 230, 192, 88320 },
    };

    class WorkedFigures : public testing::TestWithParam<std::tuple<WorkedFigure, std::vector<int>>>
    {
    };

    TEST_P (WorkedFigures, PeriodsAndFirstResetPulseFromPositionZero)
    {
        const auto& [figure, blockSizes] = GetParam();

        TransportRig rig;
        rig.processor.pulseRateSetting = figure.pulseRateSetting;
        // Two bars, one more period and 10 spare samples, so at least 2 × periodsInBar + 1 periods
        // complete; setting 1 renders 2 × 88,200 + 11,025 + 10 = 187,435 samples.
        const auto numSamples = static_cast<int> (2 * figure.barLength + figure.periodLength + 10);
        const auto signal = rig.render (numSamples, blockSizes);

        const auto periods = completePeriods (signal.clock);
        ASSERT_GE (periods.size(), 2 * figure.periodsInBar + 1);

        for (size_t i = 0; i < periods.size(); ++i)
        {
            SCOPED_TRACE ("period " + std::to_string (i));
            // Periods keep their rounded-up length and are never pulled back to the bar, so period
            // i starts at exactly i × periodLength.
            EXPECT_EQ (periods[i].start, i * figure.periodLength);
            EXPECT_EQ (periods[i].high, figure.high);
            EXPECT_EQ (periods[i].low, figure.low);
        }

        // Whole bars: the period after a bar's worth of periods starts where the figures say.
        EXPECT_EQ (periods[figure.periodsInBar].start, figure.barLength);
        // At setting 24 this start is 2 × 88,320 = 176,640, against 176,400 for two true bars.
        EXPECT_EQ (periods[2 * figure.periodsInBar].start, 2 * figure.barLength);

        // A first start at position zero opens with 20 ms of reset pulse.
        expectPulse (signal.reset, 0, resetPulseAt44100);

        // The rig is not looping by default, so the looping lamp must stay off.
        EXPECT_TRUE (rig.processor.hostPlaying.load());
        EXPECT_FALSE (rig.processor.hostLooping.load());
    }

    INSTANTIATE_TEST_SUITE_P (At44100,
                              WorkedFigures,
                              testing::Combine (testing::ValuesIn (workedFigures), testing::ValuesIn (blockPatterns)),
                              [] (const auto& testInfo)
                              {
                                  // Names such as "setting8_blocks_1_7_64_512_4096".
                                  return "setting" + std::to_string (std::get<0> (testInfo.param).pulseRateSetting)
                                       + "_" + describe (std::get<1> (testInfo.param));
                              });

    //==============================================================================
    struct DenominatorFigure
    {
        juce::AudioPlayHead::TimeSignature timeSignature;
        size_t periodLength;
        size_t high;
        size_t low;
    };

    // 120 bpm at 44,100 Hz with setting 1 and multiplier "1": the pulse count per beat follows
    // the denominator, so x/8 halves the period of x/4 and x/2 doubles it. Each numerator differs
    // from its denominator, so a clock that read the numerator would give other periods.
    const DenominatorFigure denominatorFigures[] {
        { { 3, 8 }, 5513, 2757, 2756 },
        { { 7, 8 }, 5513, 2757, 2756 },
        { { 3, 4 }, 11025, 5513, 5512 },
        { { 6, 2 }, 22050, 11025, 11025 },
        { { 3, 2 }, 22050, 11025, 11025 },
    };

    class DenominatorFigures : public testing::TestWithParam<DenominatorFigure>
    {
    };

    TEST_P (DenominatorFigures, SetThePeriod)
    {
        const auto& figure = GetParam();

        TransportRig rig;
        rig.timeSignature = figure.timeSignature;
        // The table holds only for setting 1 and multiplier "1", so the defaults are checked
        // before anything is rendered.
        ASSERT_EQ (rig.processor.pulseRateSetting.load(), 1u);
        ASSERT_EQ (rig.processor.multipliers[rig.processor.multiplierIndex.load()].text, std::string ("1"));

        // Six periods and 10 spare samples: the seventh period has begun but is not complete, so
        // exactly six are counted.
        const auto signal = rig.render (static_cast<int> (6 * figure.periodLength + 10), mixedBlocks);
        const auto periods = completePeriods (signal.clock);
        ASSERT_EQ (periods.size(), 6u);

        for (size_t i = 0; i < periods.size(); ++i)
        {
            SCOPED_TRACE ("period " + std::to_string (i));
            EXPECT_EQ (periods[i].start, i * figure.periodLength);
            EXPECT_EQ (periods[i].high, figure.high);
            EXPECT_EQ (periods[i].low, figure.low);
        }
    }

    INSTANTIATE_TEST_SUITE_P (At44100,
                              DenominatorFigures,
                              testing::ValuesIn (denominatorFigures),
                              [] (const auto& testInfo)
                              {
                                  // Names such as "3_8".
                                  return std::to_string (testInfo.param.timeSignature.numerator) + "_"
                                       + std::to_string (testInfo.param.timeSignature.denominator);
                              });

    //==============================================================================
    /** A sample's time in whole nanoseconds as the clock defines it: the position as a double,
        times the microseconds per sample, times 1000, truncated. */
    juce::int64 sampleTimeNs (juce::int64 position, double sampleRate)
    {
        // At 48,000 Hz a sample lasts 20.833… µs, so sample 1 maps to 20,833 ns after truncation.
        return static_cast<juce::int64> ((static_cast<double> (position) * (1000000.0 / sampleRate)) * 1000.0);
    }

    TEST (ClockAt48000, NearlyEveryPeriodIsOneSampleLongerThanNominal)
    {
        constexpr double sampleRate = 48000.0;
        // One minute is 2,880,000 samples.
        constexpr size_t oneMinute = 60 * 48000;

        // 96 level changes per quarter note at 120 bpm: a full period of 1e9 / 96 ns, exactly 500
        // samples of 62,500 / 3 ns. Spans between truncated sample times are whole nanoseconds,
        // so a period needs a span of at least 10,416,667 ns.
        constexpr juce::int64 shortestSpanNs = 10416667;

        TransportRig rig (sampleRate);
        rig.processor.pulseRateSetting = 24;
        // 2,000 spare samples let the periods that end near the one-minute mark complete.
        const auto signal = rig.render (static_cast<int> (oneMinute + 2000), mixedBlocks);

        std::map<size_t, int> periodsByLength;
        size_t nextStart = 0;

        for (const auto& period : completePeriods (signal.clock))
        {
            // The periods follow each other without gaps, from the first sample on.
            ASSERT_EQ (period.start, nextStart);
            nextStart = period.start + period.length();

            // Periods that end past one minute are left out, matching the model's walk, which
            // stops at sample 2,880,000.
            if (nextStart > oneMinute)
                break;

            ++periodsByLength[period.length()];

            // 501 samples split into 251 high and 250 low, with the odd sample in the high half.
            if (period.length() == 501)
            {
                EXPECT_EQ (period.high, 251u);
                EXPECT_EQ (period.low, 250u);
            }

            // Each period is the fewest whole samples whose span reaches the full period.
            const auto start = static_cast<juce::int64> (period.start);
            const auto length = static_cast<juce::int64> (period.length());
            EXPECT_GE (sampleTimeNs (start + length, sampleRate) - sampleTimeNs (start, sampleRate), shortestSpanNs)
                << "period at " << period.start;
            // One sample fewer must fall short, so the period is the shortest length that reaches
            // the span.
            EXPECT_LT (sampleTimeNs (start + length - 1, sampleRate) - sampleTimeNs (start, sampleRate), shortestSpanNs)
                << "period at " << period.start;
        }

        // Independently of the output: walk the period boundaries from the sample times alone.
        std::map<size_t, int> modelPeriodsByLength;
        juce::int64 modelStart = 0;

        for (juce::int64 n = 1; n <= static_cast<juce::int64> (oneMinute); ++n)
        {
            // Greedy walk: a period closes at the first sample whose span from the period start
            // reaches the shortest span.
            if (sampleTimeNs (n, sampleRate) - sampleTimeNs (modelStart, sampleRate) >= shortestSpanNs)
            {
                ++modelPeriodsByLength[static_cast<size_t> (n - modelStart)];
                modelStart = n;
            }
        }

        EXPECT_EQ (periodsByLength, modelPeriodsByLength);

        // 24 × 500 + 5,724 × 501 = 2,879,724 samples in 5,748 periods, where the nominal length of
        // 500 would give 5,760.
        const std::map<size_t, int> expected { { 500, 24 }, { 501, 5724 } };
        EXPECT_EQ (periodsByLength, expected);
    }

    //==============================================================================
    struct JumpBack
    {
        juce::int64 from;
        juce::int64 to;
        bool looping;
        // Level of the first sample after the jump, and the bounds within which that first run's
        // length must fall.
        float firstClockLevel;
        size_t shortestFirstRun;
        size_t longestFirstRun;
    };

    class JumpsBack : public testing::TestWithParam<JumpBack>
    {
    };

    TEST_P (JumpsBack, StartAResetPulseAndRestartTheClockWhenBeforeItsPeriod)
    {
        const auto jump = GetParam();

        TransportRig rig;
        // Plays up to the jump's start with alternating block sizes before the position is moved.
        rig.render (static_cast<int> (jump.from), { 4096, 7 });
        ASSERT_FALSE (rig.processor.hostLooping.load());

        rig.looping = jump.looping;
        rig.locate (jump.to);
        const auto signal = rig.render (30000, { 64, 7, 512 });

        // Every reset pulse lasts 20 ms, wherever it starts.
        expectPulse (signal.reset, 0, resetPulseAt44100);

        // For 9,000 to 8,000 the running period began at 0 and its high half ended at 5,513, so
        // the clock is low at 8,000 and stays low for 11,025 − 8,000 = 3,025 samples.
        EXPECT_EQ (signal.clock[0], jump.firstClockLevel);
        const auto firstRun = runLength (signal.clock, 0);
        EXPECT_GE (firstRun, jump.shortestFirstRun);
        EXPECT_LE (firstRun, jump.longestFirstRun);

        EXPECT_TRUE (rig.processor.hostPlaying.load());
        EXPECT_EQ (rig.processor.hostLooping.load(), jump.looping);
    }

    // A jump to before the running period's start begins a new period: half of 11,025 samples
    // at +1.0, rounded either way. A jump back that stays within the running period (which
    // began at 0 and lasts until 11,025) only starts a reset pulse; the clock runs on.
    INSTANTIATE_TEST_SUITE_P (At44100,
                              JumpsBack,
                              testing::Values (JumpBack { 100000, 44100, true, 1.0f, 5513, 5513 },
                                               JumpBack { 100000, 0, false, 1.0f, 5513, 5513 },
                                               JumpBack { 60000, 12345, true, 1.0f, 5512, 5513 },
                                               JumpBack { 1000000, 500003, false, 1.0f, 5512, 5513 },
                                               JumpBack { 9000, 8000, true, -1.0f, 11025 - 8000, 11025 - 8000 }),
                              [] (const auto& testInfo)
                              {
                                  // Names such as "From100000To44100".
                                  return "From" + std::to_string (testInfo.param.from) + "To" + std::to_string (testInfo.param.to);
                              });

    TEST (ClockAt44100, JumpToBar1AfterPlayingStartsPeriodOnTheSample)
    {
        TransportRig rig;
        rig.render (100000, { 4096 });
        // 44,100 is exactly four periods of 11,025, so the new period begins on the block's first
        // sample.
        rig.locate (44100);
        const auto signal = rig.render (30000, { 512 });

        const auto periods = completePeriods (signal.clock);
        ASSERT_GE (periods.size(), 2u);
        EXPECT_EQ (periods[0].start, 0u);
        EXPECT_EQ (periods[0].high, 5513u);
        EXPECT_EQ (periods[0].low, 5512u);
        EXPECT_EQ (periods[1].start, 11025u);
    }

    TEST (ClockAt44100, ResetPulseOnlyWhenPositionMovesBelowTheLastBlock)
    {
        struct Case
        {
            double ppqChange;
            bool pulse;
        };

        // Same position, a hair lower, a hair higher, and four quarter notes back; only a lower
        // quarter-note position starts a pulse.
        for (const auto& c : { Case { 0.0, false }, Case { -1.0e-9, true }, Case { 1.0e-9, false }, Case { -4.0, true } })
        {
            SCOPED_TRACE (c.ppqChange);

            TransportRig rig;
            // 19,968 is 39 blocks of 512, so the saved values are those of the block handed over
            // last.
            rig.render (19968, { 512 });
            const auto lastBlockTime = rig.timeInSamples;
            const auto lastBlockPpq = rig.ppqPosition;
            rig.render (512, { 512 });

            // A host that hands over the last block's position again, or one just next to it.
            rig.timeInSamples = lastBlockTime;
            // Only the quarter-note position varies; the sample position is the same in all four
            // cases.
            rig.ppqPosition = lastBlockPpq + c.ppqChange;
            const auto signal = rig.render (2000, { 512 });

            if (c.pulse)
            {
                expectPulse (signal.reset, 0, resetPulseAt44100);
            }
            else
            {
                EXPECT_EQ (runLength (signal.reset, 0), signal.reset.size());
            }

            // 2,000 samples outlast the 882-sample pulse, so the signal must end low whether or
            // not a pulse started.
            EXPECT_EQ (signal.reset.back(), -1.0f);
        }
    }

    TEST (ClockAt44100, FirstStartAtBar5StartsAPeriodAndNoResetPulse)
    {
        for (const auto& blockSizes : blockPatterns)
        {
            SCOPED_TRACE (describe (blockSizes));

            TransportRig fresh;
            // 352,800 samples are four bars of 88,200 at 120 bpm in 4/4, so the quarter-note
            // position is 16.
            fresh.locate (352800);
            ASSERT_EQ (fresh.ppqPosition, 16.0);
            const auto signal = fresh.render (30000, blockSizes);

            const auto periods = completePeriods (signal.clock);
            ASSERT_GE (periods.size(), 2u);
            EXPECT_EQ (periods[0].start, 0u);
            EXPECT_EQ (periods[0].high, 5513u);
            EXPECT_EQ (periods[0].low, 5512u);
            EXPECT_EQ (periods[1].start, 11025u);

            EXPECT_EQ (signal.reset[0], -1.0f);
            // Unlike a first start at position zero, no reset pulse is given.
            EXPECT_EQ (runLength (signal.reset, 0), signal.reset.size());
        }
    }

    TEST (ClockAt44100, TempoZeroHoldsClockHighWhileResetWorks)
    {
        TransportRig rig;
        rig.bpm = 0.0;
        const auto signal = rig.render (50000, mixedBlocks);

        EXPECT_EQ (signal.clock[0], 1.0f);
        // The clock stays high for the whole render: with no tempo there is no period to end.
        EXPECT_EQ (runLength (signal.clock, 0), signal.clock.size());
        expectPulse (signal.reset, 0, resetPulseAt44100);
    }

    //==============================================================================
    /** Fields that a host may leave out, each against the value that stands in for it. */
    struct MissingField
    {
        const char* name;
        std::function<void (juce::AudioPlayHead::PositionInfo&)> leaveOut;
        // The value the processor is expected to use in place of the missing one.
        std::function<void (juce::AudioPlayHead::PositionInfo&)> standIn;
    };

    class MissingFields : public testing::TestWithParam<MissingField>
    {
    };

    TEST_P (MissingFields, BehaveLikeTheirStandIn)
    {
        const auto& field = GetParam();

        TransportRig withoutField, withStandIn, unchanged;

        // All three rigs share the same history in 6/8, so any later difference comes from the
        // field alone.
        for (auto* rig : { &withoutField, &withStandIn, &unchanged })
        {
            rig->timeSignature = { 6, 8 };
            rig->render (100000, { 4096 });
        }

        withoutField.adjustPosition = field.leaveOut;
        withStandIn.adjustPosition = field.standIn;

        const auto missing = withoutField.render (30000, mixedBlocks);
        const auto standIn = withStandIn.render (30000, mixedBlocks);
        const auto normal = unchanged.render (30000, mixedBlocks);

        EXPECT_EQ (missing.clock, standIn.clock);
        EXPECT_EQ (missing.reset, standIn.reset);

        // The stand-in makes a difference, so the comparison above says something.
        EXPECT_TRUE (normal.clock != standIn.clock || normal.reset != standIn.reset);
    }

    using Position = juce::AudioPlayHead::PositionInfo;

    INSTANTIATE_TEST_SUITE_P (PlayHead,
                              MissingFields,
                              testing::Values (
                                  MissingField { "Tempo",
                                                 [] (Position& p) { p.setBpm ({}); },
                                                 [] (Position& p) { p.setBpm (0.0); } },
                                  MissingField { "TimeSignature",
                                                 [] (Position& p) { p.setTimeSignature ({}); },
                                                 [] (Position& p) { p.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 }); } },
                                  MissingField { "PpqPosition",
                                                 [] (Position& p) { p.setPpqPosition ({}); },
                                                 [] (Position& p) { p.setPpqPosition (0.0); } },
                                  MissingField { "TimeInSamples",
                                                 [] (Position& p) { p.setTimeInSamples ({}); },
                                                 [] (Position& p) { p.setTimeInSamples (juce::int64 { 0 }); } }),
                              [] (const auto& testInfo) { return std::string (testInfo.param.name); });

    //==============================================================================
    TEST (ClockAt44100, BlockWithoutSamplesOnlySetsTheLamps)
    {
        TransportRig withEmptyBlock, without;

        for (auto* rig : { &withEmptyBlock, &without })
            rig->render (10000, { 512 });

        // An empty block at a far later position: if it counted as played, the next block
        // would lie before it and start a reset pulse.
        const auto savedPpq = withEmptyBlock.ppqPosition;
        // A position 1,000 quarter notes on, far beyond anything played.
        withEmptyBlock.ppqPosition = 1000.0;
        withEmptyBlock.looping = true;
        juce::AudioBuffer<float> empty (2, 0);
        withEmptyBlock.process (empty);

        EXPECT_TRUE (withEmptyBlock.processor.hostPlaying.load());
        // The empty block still updates both lamps from the position it reports.
        EXPECT_TRUE (withEmptyBlock.processor.hostLooping.load());

        withEmptyBlock.ppqPosition = savedPpq;
        withEmptyBlock.looping = false;

        const auto a = withEmptyBlock.render (20000, mixedBlocks);
        const auto b = without.render (20000, mixedBlocks);
        EXPECT_EQ (a.clock, b.clock);
        EXPECT_EQ (a.reset, b.reset);
        // The continuation has no reset pulse, so the empty block's far position was never taken
        // as played.
        EXPECT_EQ (runLength (a.reset, 0), a.reset.size());
    }

    TEST (ClockAt44100, OneChannelGetsTheClockAndFurtherChannelsAreLeftAlone)
    {
        TransportRig mono, stereo;

        const auto one = mono.render (30000, mixedBlocks, 1);
        const auto two = stereo.render (30000, mixedBlocks, 2);

        // With one channel there is nowhere for the reset output to go, and the clock matches the
        // stereo rig's.
        EXPECT_TRUE (one.reset.empty());
        EXPECT_EQ (one.clock, two.clock);

        TransportRig rig;
        juce::AudioBuffer<float> buffer (3, 1000);

        for (int channel = 0; channel < 3; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.25f, 1000);

        rig.process (buffer);

        // Channel 0 holds the clock and channel 1 the reset pulse of a first start at position
        // zero; both begin high.
        EXPECT_EQ (buffer.getSample (0, 0), 1.0f);
        EXPECT_EQ (buffer.getSample (1, 0), 1.0f);

        // A third channel keeps the 0.25 it was filled with.
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ (buffer.getSample (2, i), 0.25f) << i;
    }

    //==============================================================================
    struct SettingChange
    {
        const char* name;
        juce::uint32 pulseRateSetting;
        juce::uint32 multiplierIndex;
        std::vector<size_t> runs; // lengths of the first runs of equal samples, from +1.0 on
    };

    class SettingChanges : public testing::TestWithParam<SettingChange>
    {
    };

    TEST_P (SettingChanges, ApplyFromTheNextBlockAndKeepThePeriodStart)
    {
        const auto& change = GetParam();

        for (const auto& blockSizes : blockPatterns)
        {
            SCOPED_TRACE (describe (blockSizes));

            TransportRig rig;
            auto signal = rig.render (3000, blockSizes);

            // Changed between blocks after 3,000 samples, so the new values apply from the next
            // block on.
            rig.processor.pulseRateSetting = change.pulseRateSetting;
            rig.processor.multiplierIndex = change.multiplierIndex;
            const auto after = rig.render (30000, blockSizes);
            signal.clock.insert (signal.clock.end(), after.clock.begin(), after.clock.end());

            EXPECT_EQ (signal.clock[0], 1.0f);
            size_t position = 0;

            for (auto expectedRun : change.runs)
            {
                EXPECT_EQ (runLength (signal.clock, position), expectedRun) << "run at " << position;
                position += expectedRun;
            }
        }
    }

    // The change comes at sample 3000, 68 ms into the first period of 250 ms at "1" and "4 ppqn".
    INSTANTIATE_TEST_SUITE_P (At3000,
                              SettingChanges,
                              testing::Values (
                                  // 31.25 ms periods: 68 ms have passed, so a new one starts at 3000.
                                  SettingChange { "To32ppqn", 8, 7, { 3000 + 690, 689, 690, 689 } },
                                  // "1/2": the running period stretches to 500 ms from its start.
                                  SettingChange { "ToHalf", 1, 6, { 11025, 11025 } },
                                  // "2": 68 ms is past the new half period but within the new full
                                  // period of 125 ms, so the level drops at once and the period
                                  // ends 125 ms after its start.
                                  SettingChange { "ToDouble", 1, 8, { 3000, 2513, 2757, 2756 } }),
                              [] (const auto& testInfo) { return std::string (testInfo.param.name); });

    //==============================================================================
    TEST (ClockAt44100, PreRollRestartsEveryBlockAtTimeZero)
    {
        // During pre-roll a VST 3 host reports sample position 0 for every block, with a
        // quarter-note position that rises towards zero.
        for (const auto playedBefore : { false, true })
        {
            SCOPED_TRACE (playedBefore ? "after playing" : "fresh");

            TransportRig rig;
            // Setting 24 gives 460-sample periods at 120 bpm, split 230 high and 230 low.
            rig.processor.pulseRateSetting = 24;

            if (playedBefore)
                rig.render (100000, { 4096 });

            // 88,200 samples before zero are one bar of 4/4 at 120 bpm, so the quarter-note
            // position starts at −4 and rises with each block.
            rig.locate (-88200);
            // Every block reports sample position 0, whatever the rig's own count says.
            rig.adjustPosition = [] (Position& p) { p.setTimeInSamples (juce::int64 { 0 }); };

            constexpr size_t blockSize = 1024;
            const auto signal = rig.render (4 * blockSize, { static_cast<int> (blockSize) });

            for (size_t block = 0; block < 4; ++block)
            {
                SCOPED_TRACE ("block at " + std::to_string (block * blockSize));

                // Periods of 460 samples and a 20 ms pulse, both from the block's first sample.
                for (size_t i = 0; i < blockSize; ++i)
                {
                    // Both signals restart on each block's first sample: i % 460 places the clock
                    // and i < 882 places the pulse.
                    ASSERT_EQ (signal.clock[block * blockSize + i], i % 460 < 230 ? 1.0f : -1.0f) << i;
                    ASSERT_EQ (signal.reset[block * blockSize + i], i < resetPulseAt44100 ? 1.0f : -1.0f) << i;
                }
            }
        }
    }

    //==============================================================================
    enum class IdleCause
    {
        noPlayHead,
        noPosition,
        notPlaying
    };

    class IdleBlocks : public testing::TestWithParam<IdleCause>
    {
    };

    TEST_P (IdleBlocks, SilenceTheOutputsClearTheLampsAndKeepTheClockState)
    {
        const auto cause = GetParam();
        TransportRig idled, uninterrupted;

        for (auto* rig : { &idled, &uninterrupted })
        {
            rig->looping = true;
            rig->render (30000, { 512 });
        }

        ASSERT_TRUE (idled.processor.hostPlaying.load());
        ASSERT_TRUE (idled.processor.hostLooping.load());

        // An idle block that reports an earlier position: it must not count as played.
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.25f, 256);

        const auto savedPpq = idled.ppqPosition;
        // Position 0 lies before everything played so far; were this block counted as played, the
        // next one would start a reset pulse.
        idled.ppqPosition = 0.0;

        switch (cause)
        {
            case IdleCause::noPlayHead:
                idled.processor.setPlayHead (nullptr);
                idled.processor.processBlock (buffer, midi);
                idled.processor.setPlayHead (&idled.playHead);
                break;

            case IdleCause::noPosition:
                idled.playHead.position = {};
                idled.processor.processBlock (buffer, midi);
                break;

            case IdleCause::notPlaying:
                idled.playing = false;
                idled.process (buffer);
                idled.playing = true;
                break;
        }

        // A host's buffers may still hold the last block's samples; the host must hear silence.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ (buffer.getSample (channel, i), 0.0f) << channel << ", " << i;

        EXPECT_FALSE (idled.processor.hostPlaying.load());
        EXPECT_FALSE (idled.processor.hostLooping.load());

        idled.ppqPosition = savedPpq;
        // With the old position restored, the idled rig must continue exactly as the uninterrupted
        // one.
        const auto a = idled.render (30000, mixedBlocks);
        const auto b = uninterrupted.render (30000, mixedBlocks);
        EXPECT_EQ (a.clock, b.clock);
        EXPECT_EQ (a.reset, b.reset);
        EXPECT_TRUE (idled.processor.hostPlaying.load());
        // The first played block after the idle one turns both lamps back on.
        EXPECT_TRUE (idled.processor.hostLooping.load());
    }

    INSTANTIATE_TEST_SUITE_P (Processor,
                              IdleBlocks,
                              testing::Values (IdleCause::noPlayHead, IdleCause::noPosition, IdleCause::notPlaying),
                              [] (const auto& testInfo)
                              {
                                  switch (testInfo.param)
                                  {
                                      case IdleCause::noPlayHead:  return std::string ("NoPlayHead");
                                      case IdleCause::noPosition:  return std::string ("NoPosition");
                                      case IdleCause::notPlaying:  return std::string ("NotPlaying");
                                  }

                                  return std::string();
                              });

    TEST (ClockAt44100, StopMoveBackAndStartGivesAResetPulse)
    {
        TransportRig rig;
        rig.render (100000, { 4096 });

        rig.playing = false;
        rig.locate (22050);
        // These blocks are not playing, so they do not count as played.
        rig.render (4096, { 512 });

        rig.playing = true;
        rig.locate (22050);
        // Starting at 22,050, below the last played position near 100,000, gives a reset pulse.
        const auto signal = rig.render (5000, { 512 });
        expectPulse (signal.reset, 0, resetPulseAt44100);
    }

    TEST (ClockAt44100, PrepareAndReleaseKeepTheClockState)
    {
        TransportRig restarted, uninterrupted;

        for (auto* rig : { &restarted, &uninterrupted })
        {
            rig->looping = true;
            rig->render (100000, { 512 });
        }

        // Two rounds of release and prepare must neither clear the lamps nor touch the clock
        // state.
        restarted.processor.releaseResources();
        restarted.processor.prepareToPlay (44100.0, 512);
        restarted.processor.releaseResources();
        restarted.processor.prepareToPlay (44100.0, 512);

        EXPECT_TRUE (restarted.processor.hostPlaying.load());
        EXPECT_TRUE (restarted.processor.hostLooping.load());

        for (auto* rig : { &restarted, &uninterrupted })
        {
            rig->looping = false;
            // Both rigs jump back from 100,000 to 50,000, so both start a reset pulse.
            rig->locate (50000);
        }

        const auto a = restarted.render (20000, mixedBlocks);
        const auto b = uninterrupted.render (20000, mixedBlocks);
        expectPulse (a.reset, 0, resetPulseAt44100);
        EXPECT_EQ (a.clock, b.clock);
        EXPECT_EQ (a.reset, b.reset);
    }

    //==============================================================================
    struct ExtremePosition
    {
        const char* name;
        double sampleRate;
        juce::int64 start;
    };

    class ExtremePositions : public testing::TestWithParam<ExtremePosition>
    {
    };

    TEST_P (ExtremePositions, GiveOnlyClockLevels)
    {
        const auto& extreme = GetParam();

        TransportRig rig (extreme.sampleRate);
        rig.locate (extreme.start);

        // Some of these rates give no usable quarter-note position; keep it a number.
        rig.ppqPosition = 1.0;

        for (const auto setting : { 1u, 24u })
        {
            rig.processor.pulseRateSetting = setting;
            const auto signal = rig.render (3000, mixedBlocks);

            // Whatever the timeline, each sample must be exactly +1.0 or −1.0.
            EXPECT_TRUE (SignalAnalysis::holdsOnlyPlusAndMinusOne (signal.clock));
            EXPECT_TRUE (SignalAnalysis::holdsOnlyPlusAndMinusOne (signal.reset));
            EXPECT_TRUE (rig.processor.hostPlaying.load());
        }

        // Back to an ordinary timeline: the position is lower, so a pulse starts.
        rig.setSampleRate (44100.0);
        rig.locate (0);
        // −1.0 is below the 1.0 played so far, so a reset pulse must start.
        rig.ppqPosition = -1.0;
        const auto signal = rig.render (2000, { 512 });
        EXPECT_TRUE (SignalAnalysis::holdsOnlyPlusAndMinusOne (signal.clock));
        expectPulse (signal.reset, 0, resetPulseAt44100);
    }

    // Starts near the ends of the 64-bit range, to reach the processor's overflow paths.
    constexpr auto int64Max = std::numeric_limits<juce::int64>::max();
    constexpr auto int64Min = std::numeric_limits<juce::int64>::min();

    INSTANTIATE_TEST_SUITE_P (Timeline,
                              ExtremePositions,
                              testing::Values (
                                  // Nanosecond times far beyond 2^64, and the position wrapping to the negative end.
                                  ExtremePosition { "WrapPastInt64Max", 44100.0, int64Max - 1000 },
                                  ExtremePosition { "AtInt64Min", 44100.0, int64Min },
                                  // Nanosecond times between 2^63 and 2^64.
                                  ExtremePosition { "TimesAbove2To63", 6.0e8, int64Max - 1000 },
                                  ExtremePosition { "TimesAcross2To64", 5.0e8, int64Max - 1000 },
                                  // A tiny sample rate: huge times from modest positions.
                                  ExtremePosition { "TinySampleRate", 1.0e-3, 10000000000 },
                                  // No sample rate: infinite times, and not a number at position 0.
                                  ExtremePosition { "ZeroSampleRate", 0.0, 0 },
                                  ExtremePosition { "NegativeSampleRate", -44100.0, 1000 },
                                  ExtremePosition { "NegativePositions", 44100.0, -1000000 }),
                              [] (const auto& testInfo) { return std::string (testInfo.param.name); });
}
