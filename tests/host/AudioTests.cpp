// Audio through each wrapper, sample by sample: the clock and the reset pulse while the host
// plays, loops and stops, in blocks of irregular sizes, and each format's special transports.
#include "HostedPluginTest.h"

#include "ExpectedPlugin.h"
#include "JuceVst3Host.h"
#include "Vst2Host.h"

#include <algorithm>

namespace
{
    // Two 4/4 bars at 120 bpm are 8 quarter notes, which is 4 seconds or 176400 samples.
    constexpr int twoBars = 176400;             // 120 bpm, 4/4, 44,100 Hz
    // Half a quarter note: a quarter note at 120 bpm and 44100 Hz lasts 22050 samples.
    constexpr int fourPpqnPeriod = 11025;
    // Half of 11025 is 5512.5, so the high part is rounded up to 5513 samples.
    constexpr int fourPpqnHighSamples = 5513;
    constexpr int pulseSamples = 882;           // 20 ms

    // These sizes add up to 8060 and include a single-sample block and a 7-sample block, so period
    // edges and pulse ends fall inside blocks and across block boundaries.
    const std::vector<int> irregularBlocks { 512, 1, 333, 4096, 1000, 64, 2047, 7 };

    /** The "4 ppqn" clock at multiplier "1" from a period that begins at sample 0. */
    float fourPpqnClockAt (int samplesSincePeriodStart)
    {
        // For example, sample 5512 is high, 5513 is low, and 11025 starts the next period high.
        return samplesSincePeriodStart % fourPpqnPeriod < fourPpqnHighSamples ? 1.0f : -1.0f;
    }

    float pulseAt (int samplesSincePulseStart)
    {
        // The reset output is high for the first 882 samples after a pulse starts and low from
        // sample 882 on.
        return samplesSincePulseStart < pulseSamples ? 1.0f : -1.0f;
    }
}

class HostedAudio : public HostedPluginTest {};

TEST_P (HostedAudio, FourPpqnClockOverTwoBarsInIrregularBlocks)
{
    // Over two bars pulseAt allows exactly one reset pulse, the one at sample 0.
    const auto rendering = render (*plugin, reference, transport, twoBars, irregularBlocks);

    for (int i = 0; i < twoBars; ++i)
    {
        ASSERT_EQ (rendering.clock[static_cast<size_t> (i)], fourPpqnClockAt (i)) << "clock at sample " << i;
        ASSERT_EQ (rendering.reset[static_cast<size_t> (i)], pulseAt (i)) << "reset at sample " << i;
    }

    EXPECT_EQ (findFirstMismatch (rendering), -1) << describeMismatch (rendering);
}

TEST_P (HostedAudio, JumpBackAtTheLoopEndGivesAPulseAndANewPeriod)
{
    // 30000 is not on a period boundary: 30000 % 11025 is 7950.
    constexpr int loopStart = 30000, loopEnd = 100000, afterJump = 30000;
    transport.setLoop (loopStart, loopEnd);

    const auto rendering = render (*plugin, reference, transport, loopEnd + afterJump, irregularBlocks);

    for (int i = 0; i < loopEnd; ++i)
    {
        ASSERT_EQ (rendering.clock[static_cast<size_t> (i)], fourPpqnClockAt (i)) << "clock at sample " << i;
        ASSERT_EQ (rendering.reset[static_cast<size_t> (i)], pulseAt (i)) << "reset at sample " << i;
    }

    // The samples after the jump are checked against the helpers from 0 again. The loop start's
    // place in the period (7950 samples in) is therefore not carried over: the jump itself starts
    // a new period and a new pulse.
    for (int i = 0; i < afterJump; ++i)
    {
        const auto index = static_cast<size_t> (loopEnd + i);
        ASSERT_EQ (rendering.clock[index], fourPpqnClockAt (i)) << "clock " << i << " samples after the jump";
        ASSERT_EQ (rendering.reset[index], pulseAt (i)) << "reset " << i << " samples after the jump";
    }

    EXPECT_EQ (findFirstMismatch (rendering), -1) << describeMismatch (rendering);
}

TEST_P (HostedAudio, EverySettingFollowsTheClockRules)
{
    struct Setting
    {
        std::uint32_t pulseRate;
        int multiplierIndex;
    };

    // Covers both ends of the multiplier table (index 0 "1/64", index 25 "128"), a fraction that
    // doesn't divide evenly (5, "1/3"), and each pulse rate the cases use.
    for (const auto setting : { Setting { 8, 7 }, Setting { 24, 7 }, Setting { 1, 0 }, Setting { 24, 5 },
                                Setting { 8, 22 }, Setting { 24, 25 } })
    {
        SCOPED_TRACE ("setting " + std::to_string (setting.pulseRate) + ", multiplier " + std::to_string (setting.multiplierIndex));

        std::string error;
        // A new instance and a new transport for each setting keep one setting's phase from
        // carrying over into the next.
        auto fresh = PluginUnderTest::create (GetParam(), error);
        ASSERT_NE (fresh, nullptr) << error;
        fresh->restoreSettings (setting.pulseRate, setting.multiplierIndex);

        ReferenceClock expected;
        expected.setSettings (setting.pulseRate, setting.multiplierIndex);
        SimulatedTransport fromStart;

        const auto rendering = render (*fresh, expected, fromStart, 50000, irregularBlocks);
        EXPECT_EQ (findFirstMismatch (rendering), -1) << describeMismatch (rendering);
    }
}

TIKKO_INSTANTIATE_FOR_EVERY_HOST (HostedAudio);

//==============================================================================
class HostedStop : public HostedPluginTest {};

TEST_P (HostedStop, StoppedHostGetsSilenceAndTheClockCarriesOnAfterwards)
{
    // Runs the clock 20000 samples in before the stop.
    render (*plugin, reference, transport, 20000, irregularBlocks);

    transport.state.playing = false;
    const auto stopped = render (*plugin, reference, transport, 10000, irregularBlocks);

    // Exact zeros on both channels, not the low level of -1.
    for (size_t i = 0; i < stopped.clock.size(); ++i)
    {
        ASSERT_EQ (stopped.clock[i], 0.0f) << "clock at stopped sample " << i;
        ASSERT_EQ (stopped.reset[i], 0.0f) << "reset at stopped sample " << i;
    }

    // Starting again from the same place neither restarts the period nor gives a pulse.
    transport.state.playing = true;
    const auto restarted = render (*plugin, reference, transport, 30000, irregularBlocks);

    // The expected clock picks up at sample 20000. 20000 % 11025 is 8975, past 5513, so the
    // restarted clock begins low.
    for (int i = 0; i < 30000; ++i)
        ASSERT_EQ (restarted.clock[static_cast<size_t> (i)], fourPpqnClockAt (20000 + i)) << "clock at restarted sample " << i;

    EXPECT_EQ (findFirstMismatch (restarted), -1) << describeMismatch (restarted);
}

// The VST 3 wrapper hands the processor buffers it hasn't cleared, so the silence on these paths
// is the processor's own.
TIKKO_INSTANTIATE_FOR_EVERY_HOST (HostedStop);

//==============================================================================
TEST (Vst2Audio, HostWithoutTimeInfoGetsSilence)
{
    ASSERT_NE (getSharedVst2Module().getEntryPoint(), nullptr) << getSharedVst2Module().getError();
    Vst2Instance instance (getSharedVst2Module());
    ASSERT_NE (instance.getEffect(), nullptr);
    instance.start (44100.0, 1024);
    instance.givesTimeInfo = false;

    // Filled with 0.375, a value the plug-in writes as neither silence nor a clock level, so any
    // sample left untouched fails the comparison.
    std::vector<float> clock (1024, 0.375f), reset (clock);
    instance.process (TransportState {}, clock.data(), reset.data(), 1024);

    // Shows the plug-in asked for the time info, and the silence is its answer to getting none.
    EXPECT_GT (instance.getTimeRequestCount(), 0);
    EXPECT_EQ (clock, std::vector<float> (1024, 0.0f));
    EXPECT_EQ (reset, std::vector<float> (1024, 0.0f));
}

TEST (Vst2Audio, BypassIsAcknowledgedAndSilencesTheOutputWhileTheHostPlays)
{
    ASSERT_NE (getSharedVst2Module().getEntryPoint(), nullptr) << getSharedVst2Module().getError();
    Vst2Instance instance (getSharedVst2Module());
    ASSERT_NE (instance.getEffect(), nullptr);
    instance.start (44100.0, 1024);

    // The processor has no input to pass through, so the framework's bypass leaves silence.
    SimulatedTransport transport;
    // The second argument 1 turns bypass on, and the expected return value of 1 is the
    // acknowledgement.
    ASSERT_EQ (instance.dispatch (Vst2Abi::effSetBypass, 0, 1), 1);

    std::vector<float> clock (1024, 0.375f), reset (clock);
    instance.process (transport.state, clock.data(), reset.data(), 1024);
    transport.advance (1024);

    EXPECT_EQ (clock, std::vector<float> (1024, 0.0f));
    EXPECT_EQ (reset, std::vector<float> (1024, 0.0f));

    ASSERT_EQ (instance.dispatch (Vst2Abi::effSetBypass, 0, 0), 1);
    instance.process (transport.state, clock.data(), reset.data(), 1024);

    // After bypass is turned off, every sample must have been written as a clock level again. None
    // may still hold the 0.375 fill or silence.
    const auto isLevel = [] (float sample) { return sample == 1.0f || sample == -1.0f; };
    EXPECT_TRUE (std::all_of (clock.begin(), clock.end(), isLevel));
    EXPECT_TRUE (std::all_of (reset.begin(), reset.end(), isLevel));
}

//==============================================================================
class Vst3PreRoll : public HostedPluginTest {};

TEST_P (Vst3PreRoll, EachBlockBeforeZeroStartsANewPeriodWithAPulse)
{
    // The wrapper reports a negative project time as 0, so each block restarts the timeline.
    constexpr int blockSize = 8000;
    // Four blocks of 8000 start at -32000, so each block still begins before zero, as the
    // assertion in the loop checks.
    transport.moveTo (-4 * blockSize);

    for (int block = 0; block < 4; ++block)
    {
        ASSERT_LT (transport.state.ppqPosition, 0.0);

        std::vector<float> clock (blockSize, 0.375f), reset (clock);
        plugin->process (transport.state, clock.data(), reset.data(), blockSize);
        transport.advance (blockSize);

        for (int i = 0; i < blockSize; ++i)
        {
            // Every block is checked against a period and a pulse that begin at its own first
            // sample.
            ASSERT_EQ (clock[static_cast<size_t> (i)], fourPpqnClockAt (i)) << "clock at sample " << i << " of block " << block;
            ASSERT_EQ (reset[static_cast<size_t> (i)], pulseAt (i)) << "reset at sample " << i << " of block " << block;
        }
    }
}

// Only the two VST 3 paths run this suite, since the negative-time handling belongs to that
// wrapper.
INSTANTIATE_TEST_SUITE_P (Vst3Hosts, Vst3PreRoll,
                          testing::Values (HostPath::vst3JuceHosting, HostPath::vst3Raw), hostPathName);
