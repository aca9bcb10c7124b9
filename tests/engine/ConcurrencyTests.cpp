/*
 * Runs four threads against one processor at once: one renders audio blocks through the rig, while
 * the others set and read the multiplier parameter, save state and load state. A StartLine holds
 * all four until each has arrived, so their loops overlap instead of running one after another.
 * Each thread only counts what it finds wrong, in atomic counters. The test checks those counters
 * after every thread has joined, together with the processor's final multiplier index and pulse
 * rate setting. Loaded state comes from 78 prepared chunks that pair each of the three accepted
 * settings with each of the 26 indices.
 */
#include "TransportRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

namespace
{
    /** Holds every thread until all of them are ready, so that their loops overlap. */
    class StartLine
    {
    public:
        // The count must equal the number of threads that will call arriveAndWait; if fewer
        // arrive, the ones already waiting spin forever.
        explicit StartLine (int numThreads) : waiting (numThreads) {}

        void arriveAndWait()
        {
            // Each arrival takes one off the count, then yields until the last arrival brings it
            // to zero; nothing sets the count back, so an object serves one start only.
            --waiting;

            while (waiting.load() > 0)
                std::this_thread::yield();
        }

    private:
        std::atomic<int> waiting;
    };

    // Builds a state chunk in the binary XML form that getXmlFromBinary reads, which is also the
    // form the saver thread expects from getStateInformation.
    juce::MemoryBlock chunkFor (juce::uint32 setting, juce::uint32 index)
    {
        juce::XmlElement xml ("Tikko");
        xml.setAttribute ("ppqn", static_cast<int> (setting));
        xml.setAttribute ("multiplier", static_cast<int> (index));
        xml.setAttribute ("version", "1.0");

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        return block;
    }

    bool isButtonSetting (int setting)
    {
        // Only 1, 8 and 24 are accepted, the same three settings the chunks are built with.
        return setting == 1 || setting == 8 || setting == 24;
    }

    // The index-based parameter calls below are deprecated in the framework; this silences those
    // warnings until the matching end macro.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

    TEST (Concurrency, ParameterAndStateCallsRacingTheAudioThread)
    {
        constexpr int numBlocks = 3000;
        constexpr int numCalls = 2000;

        TransportRig rig;
        auto& processor = rig.processor;

        std::vector<juce::MemoryBlock> chunks;

        // 3 settings times 26 indices give 78 chunks.
        for (const auto setting : { 1u, 8u, 24u })
            for (juce::uint32 index = 0; index < 26; ++index)
                chunks.push_back (chunkFor (setting, index));

        StartLine startLine (4);
        // Atomic because each is bumped on its own thread; they are read only after the joins.
        std::atomic<int> badSamples { 0 }, badIndices { 0 }, badTexts { 0 }, badStates { 0 };

        std::thread audio ([&]
        {
            juce::AudioBuffer<float> buffer (2, 64);
            startLine.arriveAndWait();

            for (int block = 0; block < numBlocks; ++block)
            {
                // A jump back now and then, so that reset pulses start as well.
                if (block % 500 == 499)
                    rig.locate (0);

                // Cleared first so any sample the processor leaves untouched reads 0 and is
                // counted, instead of passing on a value left from the previous block.
                buffer.clear();
                rig.process (buffer);
                rig.timeInSamples += 64;
                // 64 samples at 44100 per second times 2.0 beats per second moves the position
                // about 0.0029 per block.
                rig.ppqPosition += 64.0 / 44100.0 * 2.0;

                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < 64; ++i)
                        if (const auto v = buffer.getSample (channel, i); v != 1.0f && v != -1.0f)
                            ++badSamples;
            }
        });

        std::thread parameter ([&]
        {
            // Nine values cycled by call number, including out-of-range, NaN and infinite ones;
            // whatever is set, the read-back value must stay in [0, 1) and the index below 26.
            const float values[] { 0.0f, 0.5f, 0.999f, 1.0f, -0.02f, -0.05f, 0.3f,
                                   std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() };
            startLine.arriveAndWait();

            for (int call = 0; call < numCalls; ++call)
            {
                processor.setParameter (0, values[static_cast<size_t> (call) % std::size (values)]);

                const auto value = processor.getParameter (0);

                if (! (value >= 0.0f && value < 1.0f) || processor.multiplierIndex.load() >= 26)
                    ++badIndices;

                if (processor.getParameterText (0).isEmpty())
                    ++badTexts;
            }
        });

        std::thread saver ([&]
        {
            juce::MemoryBlock block;
            startLine.arriveAndWait();

            for (int call = 0; call < numCalls; ++call)
            {
                processor.getStateInformation (block);
                const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));

                // A missing ppqn attribute reads as 0 and a missing multiplier as -1, so either
                // counts as a bad state.
                if (xml == nullptr
                    || ! isButtonSetting (xml->getIntAttribute ("ppqn"))
                    || ! juce::isPositiveAndBelow (xml->getIntAttribute ("multiplier", -1), 26))
                    ++badStates;
            }
        });

        std::thread loader ([&]
        {
            startLine.arriveAndWait();

            for (int call = 0; call < numCalls; ++call)
            {
                // 7 shares no factor with 78, so stepping by 7 visits every chunk once in each run
                // of 78 calls; call 12 picks chunk 84 % 78 = 6.
                const auto& chunk = chunks[static_cast<size_t> (call * 7) % chunks.size()];
                processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
            }
        });

        for (auto* thread : { &audio, &parameter, &saver, &loader })
            thread->join();

        EXPECT_EQ (badSamples.load(), 0);
        EXPECT_EQ (badIndices.load(), 0);
        EXPECT_EQ (badTexts.load(), 0);
        EXPECT_EQ (badStates.load(), 0);
        EXPECT_LT (processor.multiplierIndex.load(), 26u);
        EXPECT_TRUE (isButtonSetting (static_cast<int> (processor.pulseRateSetting.load())));
    }

    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}
